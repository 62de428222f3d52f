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
    // Every statement passes here and most name none of the tables: a table is looked for only where it is named,
    // by a case-blind search of the text as it stands (the replacements add "SS_" and nothing else the later checks
    // look for).
    auto nombra = [&](QStringView nombre) { return vb::ContainsText(sql, nombre); };
    auto sinPrefijo = [&](const QString& t) { return nombra(u"@ADMIN_") ? QuitaPrefijoAdmin(t) : t; };
    if (esAdmin) return sinPrefijo(sql);
    if (nombra(u"MV_ASIENTOS") && !confidencialidad) return sinPrefijo(sql);

    QString t = sql;
    if (nombra(u"MA_CUENTAS")) {
        t = Redirige(t, QStringLiteral("MA_CUENTAS"), QStringLiteral("SS_MA_CUENTAS"), true);
        if (nombra(u"@ADMIN_")) {
            // One exemption anywhere keeps the chart of accounts itself throughout the statement.
            t = ReemplazaTodo(t, QStringLiteral("@Admin_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"));
            t = ReemplazaTodo(t, QStringLiteral("SS_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"));
        }
    }
    static const char16_t* const kRedirigidas[][2] = {{u"V_TA_DEPOSITO", u"SS_V_TA_DEPOSITO"},
                                                      {u"MV_ASIENTOS", u"SS_MV_ASIENTOS"},
                                                      {u"V_TA_FAMILIAS", u"SS_V_TA_FAMILIAS"},
                                                      {u"V_TA_CAJAS", u"SS_V_TA_CAJAS"},
                                                      {u"AC_CUENTASDIARIO", u"SS_AC_CUENTASDIARIO"},
                                                      {u"AC_CUENTASDIARIO_CCOSTO", u"SS_AC_CUENTAS_DIARIO_CCOSTO"}};
    for (const auto& r : kRedirigidas)
        if (nombra(r[0])) t = Redirige(t, QString::fromUtf16(r[0]), QString::fromUtf16(r[1]), false);
    return sinPrefijo(t);
}
