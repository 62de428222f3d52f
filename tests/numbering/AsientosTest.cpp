// Journal-entry numbers within month, period and subdiary, the subdiary of a type, and the operative dates.
#include "NumeracionTest.h"

#include "data/Configuracion.h"
#include "numbering/Asientos.h"

using AsientosTest = NumeracionTest;

namespace {

QDateTime dia(int d, int m, int a) { return QDateTime(QDate(a, m, d), QTime(0, 0)); }

void lineaCCosto(int mes, int asiento, int periodo, const QString& tipoReg) {
    gDB().gCnn.Execute(QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (MES_OPERATIVO, [NUMERO ASIENTO], PERIODO, TIPO_REG, "
                                      "CCOSTO) VALUES (%1, %2, %3, '%4', 'V  1')")
                           .arg(mes)
                           .arg(asiento)
                           .arg(periodo)
                           .arg(tipoReg));
}

}  // namespace

TEST_F(AsientosTest, OperativeDateRange) {
    GrabaCfg("FECHAOPERDESDE", "01/01/2024");
    GrabaCfg("FECHAOPERHASTA", "31/12/2024");
    EXPECT_TRUE(FechaOperativaValida(dia(1, 1, 2024)));
    EXPECT_TRUE(FechaOperativaValida(dia(31, 12, 2024)));
    EXPECT_FALSE(FechaOperativaValida(dia(1, 1, 2025)));
    EXPECT_FALSE(FechaOperativaValida(dia(31, 12, 2023)));
    EXPECT_TRUE(op.prompts().isEmpty());

    // A missing upper bound is announced and refuses every date; a missing lower bound lets earlier dates pass.
    GrabaCfg("FECHAOPERHASTA", QString(), QString(), false, "DATOS", true, true);
    op.answer(ui::vbOK, "Verifique la configuración FECHA HASTA en Fechas Operativas Posibles");
    EXPECT_FALSE(FechaOperativaValida(dia(1, 6, 2024)));
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_EQ(op.prompts()[0].title, "AVISO AL OPERADOR");
    EXPECT_EQ(op.prompts()[0].buttons, ui::vbCritical);
    GrabaCfg("FECHAOPERHASTA", "31/12/2024");
    GrabaCfg("FECHAOPERDESDE", "no es fecha");
    op.answer(ui::vbOK, "Verifique la configuración FECHA DESDE en Fechas Operativas Posibles");
    EXPECT_TRUE(FechaOperativaValida(dia(1, 1, 1990)));
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(AsientosTest, DemoCompanyDatesAndSubdiary) {
    EXPECT_TRUE(FechaOperativaValida(dia(14, 12, 2026)));
    EXPECT_EQ(ObtieneTipoRegCont("CJA"), "CAJ");
    EXPECT_EQ(ObtieneTipoRegCont("FC"), "    ");
    // A subdiary that MA_SUBDIARIOS does not hold counts as none.
    ejecuta("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, SUBDIARIO) VALUES ('  FC', 'VEN')");
    EXPECT_EQ(ObtieneTipoRegCont("FC"), "    ");
    ejecuta("INSERT INTO MA_SUBDIARIOS (CODIGO) VALUES ('VEN')");
    EXPECT_EQ(ObtieneTipoRegCont("fc"), "VEN");
}

TEST_F(AsientosTest, NextEntryNumberPerMonthPeriodAndSubdiary) {
    const QString marca = QString(QChar(0xFF)) + "RS";
    EXPECT_EQ(ProximoNumeroAsiento(3, 2), 1);
    for (int n = 1; n <= 7; ++n) lineaAsiento("CJA", "0001", QString::number(n), "X", 3, n, 2, n % 2 ? QString() : marca);
    // Other months, periods and subdiaries do not count.
    lineaAsiento("CJA", "0001", "50", "X", 4, 50, 2);
    lineaAsiento("CJA", "0001", "51", "X", 3, 51, 1);
    lineaAsiento("CJA", "0001", "52", "X", 3, 52, 2, "CAJ");
    EXPECT_EQ(ProximoNumeroAsiento(3, 2), 8);
    EXPECT_EQ(ProximoNumeroAsiento(3, 2, "    "), 8);
    EXPECT_EQ(ProximoNumeroAsiento(3, "2", "CAJ"), 53);

    lineaCCosto(3, 12, 2, QString());
    EXPECT_EQ(ProximoNumeroAsiento(3, 2), 8);    // candidate 8 is free in the cost-centre lines
    lineaCCosto(3, 8, 2, marca);
    EXPECT_EQ(ProximoNumeroAsiento(3, 2), 13);   // 8 is taken there: past their highest
}

TEST_F(AsientosTest, AbandonedErrorGivesNoEntryNumber) {
    ejecuta("DROP TABLE MV_ASIENTOSCCOSTO");
    op.answer(ui::vbAbort);   // the data-access box of the failed query
    op.answer(ui::vbAbort);   // the routine's own box: leave
    EXPECT_EQ(ProximoNumeroAsiento(3, 2026), std::nullopt);
    ASSERT_EQ(op.prompts().size(), 2);
    EXPECT_TRUE(op.prompts()[1].text.contains("ValidaTCRegistraciones") || op.prompts()[1].title.contains("ValidaTCRegistraciones"))
        << op.prompts()[1].text.toStdString();
}

TEST_F(AsientosTest, EntryNumberIsUniquePerMonthPeriodAndSubdiary) {
    lineaAsiento("CJA", "0001", "1", "X", 3, 1, 2026, "CAJ", 1);
    lineaAsiento("CJA", "0001", "1", "X", 3, 1, 2026, "CAJ", 2);   // the entry's second line
    lineaAsiento("CJA", "0001", "2", "X", 3, 1, 2026, "VEN", 1);   // another subdiary
    int32_t afectados = 0;
    gDB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO MV_ASIENTOS (MES_OPERATIVO, [NUMERO ASIENTO], PERIODO, TIPO_REG, "
                                            "SECUENCIA) VALUES (3, 1, 2026, 'CAJ', 1)"),
                             afectados);
    ASSERT_GT(gDB().gCnn.Errors().Count(), 0);
    EXPECT_EQ(gDB().gCnn.Errors()[0].NativeError, 2627);
}
