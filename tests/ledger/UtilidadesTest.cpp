// Utility methods: the month's last day, the check digit, the next fixed-asset codes and the account tests.
#include "LedgerTest.h"

#include "platform/ado/Recordset.h"

using UtilidadesTest = LedgerTest;

namespace {

// Both methods answer unusable input with 0 instead of an error, so callers have to treat 0 as "no
// result".
TEST_F(UtilidadesTest, LastDayOfAMonthAndCheckDigit) {
    Lbc_Asiento a;
    // The years cover the leap rule: 2024 gives 29 days, and 2100 gives 28 because a century is a
    // leap year only when divisible by 400. Months 0, 13, empty or not numeric give 0.
    struct Dia {
        const char* mes;
        const char* anio;
        int dia;
    } dias[] = {{"02", "2024", 29}, {"04", "2024", 30}, {"12", "2023", 31}, {"02", "2023", 28}, {"2", "2100", 28},
                {"13", "2024", 0},  {"0", "2024", 0},   {"", "2024", 0},    {"x", "2024", 0}};
    for (const Dia& d : dias) EXPECT_EQ(a.UltimoDiaMes(d.mes, d.anio), d.dia) << d.mes << "/" << d.anio;

    // The expected digits fix the present results, and some have two figures. The number 123 and
    // the text "123" must agree, while empty and Null both give 0.
    struct Dv {
        vb::Variant cuenta;
        int dv;
    } dvs[] = {{vb::Variant("123"), 38},     {vb::Variant("11111"), 25}, {vb::Variant("1234567"), 15},
               {vb::Variant("9999"), 21},    {vb::Variant(""), 0},       {vb::Variant("1.1.01"), 23},
               {vb::Variant(int32_t(123)), 38}, {vb::Variant::null(), 0}};
    for (const Dv& d : dvs) EXPECT_EQ(a.CalculoDV(d.cuenta), d.dv) << vb::CStr(d.cuenta).toStdString();
}

// The next code is the last one plus one, written without leading zeros: after '00012' comes 13,
// and an empty table starts at 1.
TEST_F(UtilidadesTest, NextFixedAssetCodeAndEvent) {
    Lbc_Asiento a;
    EXPECT_EQ(a.UltimoIDBienDeUso(), "3");
    ejecuta("INSERT INTO MA_BIENES (CODIGO) VALUES ('00012')");
    EXPECT_EQ(a.UltimoIDBienDeUso(), "13");
    ejecuta("INSERT INTO MA_BIENES (CODIGO) VALUES ('41')");
    EXPECT_EQ(a.UltimoIDBienDeUso(), "42");
    ejecuta("DELETE FROM MA_BIENES");
    EXPECT_EQ(a.UltimoIDBienDeUso(), "1");

    // Asset 12 has an event 4, so its next is 5. The code is compared as a number, since "1" and
    // "00001" agree. A text that is not wholly a number gives 1: were "1 OR 1=1" read as asset 1,
    // the answer would be 2.
    ejecuta("INSERT INTO MA_BIENES_novedades (CODIGO, ID) VALUES (12, 4)");
    struct Caso {
        const char* codigo;
        const char* siguiente;
    } casos[] = {{"1", "2"}, {"00001", "2"}, {" 12 ", "5"}, {"2", "1"}, {"abc", "1"}, {"1 OR 1=1", "1"}};
    for (const Caso& c : casos) EXPECT_EQ(a.UltimoIDNovedadBienDeUso(c.codigo), c.siguiente) << c.codigo;
    EXPECT_TRUE(op.prompts().isEmpty());

    // Dropping the table makes the query fail, so this part has to come after the other checks on
    // assets.
    ejecuta("DROP TABLE MA_BIENES");
    // The two answers are used in the order they are queued, one for each box the failure brings
    // up.
    op.answer(ui::vbAbort);  // the data layer's box
    op.answer(ui::vbAbort);  // the routine's: leave with what it has
    // After a failure the result is empty, not "1", so an error cannot be mistaken for an empty
    // table.
    EXPECT_EQ(a.UltimoIDBienDeUso(), "");
    EXPECT_TRUE(op.prompts().last().title.contains("UltimoIdBienDeUso"));
}

// Covers the lookup of additional data, which works on a recordset lent by the caller, and the
// account lookup, which reports through optional pointers.
TEST_F(UtilidadesTest, AccountTests) {
    ejecuta("INSERT INTO MA_CUENTASADIC (CODIGO) VALUES ('111001')");
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO, BLOQUEO) VALUES ('111099', 'Bloqueada', 0, 1)");
    // The closing and blocking flags are Null here. ExisteCuentas must read that as neither closed
    // nor blocked, unlike the blocked account 111099 above.
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO, DADA_DE_BAJA, BLOQUEO, BIENES, AJUSTE) "
            "VALUES ('141001', 'Rodados', 0, NULL, NULL, 1, 1)");
    Lbc_Asiento a;
    ado::Recordset rs;
    // The recordset is handed over already open on other rows. The method has to cope with that
    // and leave it closed, State 0, whether or not it finds the account.
    gDB().AbrirRecordset("SELECT * FROM MA_CUENTAS", rs);
    EXPECT_TRUE(a.ExisteDatosAdicionales(" 111001 ", rs));
    EXPECT_EQ(rs.State(), 0);
    EXPECT_FALSE(a.ExisteDatosAdicionales("111002", rs));
    EXPECT_EQ(rs.State(), 0);

    // The starting letters act as markers: if they are still there after a failed lookup, the
    // method has not written to its outputs.
    vb::Variant tipo("t"), nombre("n"), bienes("b"), ajuste("a");
    EXPECT_FALSE(a.ExisteCuentas("111099", &tipo, &nombre, &bienes, &ajuste));
    EXPECT_FALSE(a.ExisteCuentas("999", &tipo, &nombre, &bienes, &ajuste));
    EXPECT_EQ(QStringList({vb::CStr(tipo), vb::CStr(nombre), vb::CStr(bienes), vb::CStr(ajuste)}).join('|'), "t|n|b|a");
    EXPECT_TRUE(a.ExisteCuentas("141001", &tipo, &nombre, &bienes, &ajuste)) << "Null flags are neither";
    EXPECT_EQ(QStringList({vb::CStr(tipo), vb::CStr(nombre), vb::CStr(bienes), vb::CStr(ajuste)}).join('|'),
              "0|Rodados|1|1");
    EXPECT_TRUE(a.ExisteCuentas("111001"));
    EXPECT_FALSE(a.ExisteCuentas("1' OR '1'='1"));
    EXPECT_TRUE(op.prompts().isEmpty());
}

}  // namespace
