#include "data/VistasRestringidas.h"

#include "platform/vb/Strings.h"

using namespace Qt::StringLiterals;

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
    // Every statement passes here and most name none of the tables: a table is looked for only where it is named,
    // by a case-blind search of the text as it stands (the replacements add "SS_" and nothing else the later checks
    // look for).
    auto nombra = [&](QLatin1StringView nombre) { return vb::InStr(sql, QString(nombre), vb::vbTextCompare) > 0; };
    auto sinPrefijo = [&](const QString& t) { return nombra("@ADMIN_"_L1) ? QuitaPrefijoAdmin(t) : t; };
    if (esAdmin) return sinPrefijo(sql);
    if (nombra("MV_ASIENTOS"_L1) && !confidencialidad) return sinPrefijo(sql);

    QString t = sql;
    if (nombra("MA_CUENTAS"_L1)) {
        t = Redirige(t, QStringLiteral("MA_CUENTAS"), QStringLiteral("SS_MA_CUENTAS"), true);
        if (nombra("@ADMIN_"_L1)) {
            // One exemption anywhere keeps the chart of accounts itself throughout the statement.
            t = ReemplazaTodo(t, QStringLiteral("@Admin_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"));
            t = ReemplazaTodo(t, QStringLiteral("SS_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"));
        }
    }
    static const char* const kRedirigidas[][2] = {{"V_TA_DEPOSITO", "SS_V_TA_DEPOSITO"},
                                                  {"MV_ASIENTOS", "SS_MV_ASIENTOS"},
                                                  {"V_TA_FAMILIAS", "SS_V_TA_FAMILIAS"},
                                                  {"V_TA_CAJAS", "SS_V_TA_CAJAS"},
                                                  {"AC_CUENTASDIARIO", "SS_AC_CUENTASDIARIO"},
                                                  {"AC_CUENTASDIARIO_CCOSTO", "SS_AC_CUENTAS_DIARIO_CCOSTO"}};
    for (const auto& r : kRedirigidas)
        if (nombra(QLatin1StringView(r[0])))
            t = Redirige(t, QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), false);
    return sinPrefijo(t);
}
