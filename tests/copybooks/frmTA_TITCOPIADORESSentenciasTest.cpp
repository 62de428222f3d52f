// The copy-book titles form's texts: the condition of the accounts outside every title's range in its three
// dialects (golden, the exact blanks), the statements with their literals, the list items and the word search.
#include "copybooks/frmTA_TITCOPIADORESSentencias.h"

#include <gtest/gtest.h>

using namespace copiadores;

TEST(SentenciasCopiadores, AccountsOutsideTheRangesInEachDialect) {
    const QList<QPair<QString, QString>> dos = {{"1000", "1999"}, {"3000", "3999"}};
    const QList<QPair<QString, QString>> uno = {{" 1000", "1999 "}};
    const QList<QPair<QString, QString>> ninguno;
    const struct {
        const QList<QPair<QString, QString>>* rangos;
        Dialecto dialecto;
        const char* esperado;
    } casos[] = {
        {&dos, Dialecto::Sql,
         "(ltrim(codigo)< '1000' OR ltrim(codigo)> '1999')  AND (ltrim(codigo)< '3000' OR ltrim(codigo)> '3999') and "
         "titulo = 0"},
        {&dos, Dialecto::FormulaCuentas,
         "({ma_cuentas.codigo} < '1000' OR {ma_cuentas.codigo} > '1999') AND ({ma_cuentas.codigo} < '3000' OR "
         "{ma_cuentas.codigo} > '3999') and not {ma_cuentas.titulo}"},
        {&dos, Dialecto::FormulaMayores,
         "({Aux_Mayores.CUENTA} < '1000' OR {Aux_Mayores.CUENTA} > '1999') AND ({Aux_Mayores.CUENTA} < '3000' OR "
         "{Aux_Mayores.CUENTA} > '3999')"},
        // One title: one range and no AND; the SQL trims the stored bounds, the formulas keep them as stored.
        {&uno, Dialecto::Sql, "(ltrim(codigo)< '1000' OR ltrim(codigo)> '1999') and titulo = 0"},
        {&uno, Dialecto::FormulaCuentas,
         "({ma_cuentas.codigo} < ' 1000' OR {ma_cuentas.codigo} > '1999 ') and not {ma_cuentas.titulo}"},
        // No title: every account that is no title.
        {&ninguno, Dialecto::Sql, "titulo = 0"},
        {&ninguno, Dialecto::FormulaCuentas, "not {ma_cuentas.titulo}"},
        {&ninguno, Dialecto::FormulaMayores, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado);
        EXPECT_EQ(CondicionCuentasVarias(*c.rangos, c.dialecto), QString::fromLatin1(c.esperado));
    }
    EXPECT_EQ(DialectoDe(true, true), Dialecto::Sql);
    EXPECT_EQ(DialectoDe(false, false), Dialecto::FormulaCuentas);
    EXPECT_EQ(DialectoDe(false, true), Dialecto::FormulaMayores);

    // A stored bound with an apostrophe stays inside its literal.
    EXPECT_EQ(CondicionCuentasVarias({{"1'0", "2"}}, Dialecto::Sql),
              "(ltrim(codigo)< '1''0' OR ltrim(codigo)> '2') and titulo = 0");
}

TEST(SentenciasCopiadores, StatementsItemsAndWords) {
    EXPECT_EQ(SentenciaComprobantes(), QString::fromUtf8("SELECT * FROM VT_TA_CPTE  WHERE (CODIGO <> 'ÿRS') "));
    EXPECT_EQ(SentenciaBorraTitulo("7"), "DELETE FROM TA_TITCOPIADORES WHERE CODIGO='   7'");
    // A typed apostrophe never changes what the DELETE deletes.
    EXPECT_EQ(SentenciaBorraTitulo("1' OR '1'='1"), "DELETE FROM TA_TITCOPIADORES WHERE CODIGO='1'' OR ''1''=''1'");
    EXPECT_EQ(SentenciaPlanillaTitulos("TA_TITCOPIADORES"), "SELECT CODIGO,DESCRIPCION,DESDE,HASTA FROM TA_TITCOPIADORES");
    EXPECT_EQ(SentenciaPlanillaCuentasVarias("titulo = 0"), "select CODIGO,DESCRIPCION,DV from ma_cuentas where titulo = 0");

    EXPECT_EQ(ItemComprobante("Movimiento de caja", "CJA"), "Movimiento de caja /      CJA");
    EXPECT_EQ(CodigoDeItem("Movimiento de caja /      CJA"), " CJA");

    const struct {
        const char* texto;
        const char* palabra;
        bool esperado;
    } palabras[] = {{" CJA, FCA", "FCA", true}, {" CJA, FCA", "cja", true}, {" CJA, FCA", "CJ", false},
                    {" CJA,", "CJA", true},      {"FCA,  ", "X", false},     {"  ", "", false},
                    {"", "CJA", false},          {"RCB", " RCB ", true}};
    for (const auto& p : palabras)
        EXPECT_EQ(ExistePalabra(p.texto, p.palabra, ","), p.esperado) << p.texto << " / " << p.palabra;
}
