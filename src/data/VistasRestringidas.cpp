#include "data/VistasRestringidas.h"

#include "platform/vb/Strings.h"

namespace {

const QString kPrefijo = QStringLiteral("@Admin_");

QString ReemplazaTodo(const QString& texto, const QString& buscar, const QString& nuevo) {
    return vb::Replace(texto, buscar, nuevo, 1, -1, vb::vbTextCompare);
}

// A table name is redirected only where a blank, "(", "," or "{" stands before it and a blank or "." after it;
// "{" only for the chart of accounts.
QString Redirige(QString texto, const QString& tabla, const QString& vista, bool conLlave) {
    static const char* const kMarcas[][2] = {{" ", " "}, {"(", " "}, {" ", "."}, {"(", "."}, {",", "."}, {"{", "."}};
    for (int i = 0; i < (conLlave ? 6 : 5); ++i) {
        const QString antes = QString::fromLatin1(kMarcas[i][0]), despues = QString::fromLatin1(kMarcas[i][1]);
        texto = ReemplazaTodo(texto, antes + tabla + despues, antes + vista + despues);
    }
    return texto;
}

}  // namespace

QString QuitaPrefijoAdmin(const QString& sql) { return ReemplazaTodo(sql, kPrefijo, QString()); }

QString SinonimosRestringidos(const QString& sql, bool esAdmin, bool confidencialidad) {
    if (esAdmin) return QuitaPrefijoAdmin(sql);
    if (vb::InStr(sql, QStringLiteral("MV_ASIENTOS"), vb::vbTextCompare) > 0 && !confidencialidad)
        return QuitaPrefijoAdmin(sql);

    QString t = Redirige(sql, QStringLiteral("MA_CUENTAS"), QStringLiteral("SS_MA_CUENTAS"), true);
    if (vb::InStr(t, QStringLiteral("@admin_"), vb::vbTextCompare) > 0) {
        // One exemption anywhere keeps the chart of accounts itself throughout the statement.
        t = ReemplazaTodo(t, QStringLiteral("@Admin_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"));
        t = ReemplazaTodo(t, QStringLiteral("SS_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"));
    }
    t = Redirige(t, QStringLiteral("V_TA_DEPOSITO"), QStringLiteral("SS_V_TA_DEPOSITO"), false);
    t = Redirige(t, QStringLiteral("MV_ASIENTOS"), QStringLiteral("SS_MV_ASIENTOS"), false);
    t = Redirige(t, QStringLiteral("V_TA_FAMILIAS"), QStringLiteral("SS_V_TA_FAMILIAS"), false);
    t = Redirige(t, QStringLiteral("V_TA_CAJAS"), QStringLiteral("SS_V_TA_CAJAS"), false);
    t = Redirige(t, QStringLiteral("AC_CUENTASDIARIO"), QStringLiteral("SS_AC_CUENTASDIARIO"), false);
    t = Redirige(t, QStringLiteral("AC_CUENTASDIARIO_CCOSTO"), QStringLiteral("SS_AC_CUENTAS_DIARIO_CCOSTO"), false);
    return QuitaPrefijoAdmin(t);
}
