// Fiscal years: construction from the setting, the year's state and its messages, ranges, the previous year, the
// last day, lines outside a range and the operator's dates.
#include "LedgerTest.h"

#include "platform/vb/Error.h"

using EjerciciosTest = LedgerTest;

namespace {

TEST_F(EjerciciosTest, ConstructionReadsTheYearSettingAndTheAdjustmentEntryOfThatYear) {
    GrabaCfg("PERIODO", "3");
    ejecuta("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, TIPO_REG, FECHA, ESAJUSTE, "
            "AJUSTE_HASTA) VALUES (3, 12, 77, 1, '', '20261231', 1, '20261130')");
    ejecuta("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, TIPO_REG, FECHA, ESAJUSTE) "
            "VALUES (4, 12, 78, 1, '', '20261230', 1)");
    // The year is read when the object is built, so the setting has to be stored first, and each
    // later year in this test needs a new object.
    Lbc_Asiento a;
    QString fecha = "x", periodo = "x";
    vb::Variant nro;
    // Returns the entry's date, the limit of the adjustment and the entry number through its
    // arguments. The stored 20261231 comes back as 31/12/2026. The "x" placed in both texts
    // beforehand shows that they are really written.
    a.UltimoAjuste(fecha, periodo, nro);
    EXPECT_EQ(fecha, "31/12/2026");
    EXPECT_EQ(periodo, "30/11/2026");
    EXPECT_EQ(vb::CLng(nro), 77);

    // Year 4's adjustment has no limit: read as empty instead of failing.
    GrabaCfg("PERIODO", "4");
    Lbc_Asiento b;
    b.UltimoAjuste(fecha, periodo, nro);
    EXPECT_EQ(fecha, "30/12/2026");
    EXPECT_EQ(periodo, "");
    GrabaCfg("PERIODO", "5");
    Lbc_Asiento c;
    // Year 5 has no adjustment entry: the date is emptied, replacing the one left by year 4, and
    // the number reads as 0.
    c.UltimoAjuste(fecha, periodo, nro);
    EXPECT_EQ(fecha, "");
    EXPECT_EQ(vb::CLng(nro), 0);

    GrabaCfg("PERIODO", QString(), QString(), false, "DATOS", true, true);
    // A missing year setting stops the construction, and so does one that is not a number, so no
    // object exists without a valid year.
    EXPECT_THROW(Lbc_Asiento(), vb::Error);
    GrabaCfg("PERIODO", "dos mil");
    EXPECT_THROW(Lbc_Asiento(), vb::Error);
}

TEST_F(EjerciciosTest, StateOfTheCurrentYearAndItsMessages) {
    // The flags are text because they are pasted into the insert, which lets a case store NULL as
    // well as 0 or 1. Closing and cancellation each refuse the year, with a message for every
    // combination.
    struct Caso {
        const char* cerrado;
        const char* cancelacion;
        const char* anteriorCerrado;
        bool respuesta;
        const char* mensaje;
    } casos[] = {
        {"0", "0", "1", true, "sin tocar"},
        {"1", "1", "1", false,
         "El Periodo tiene realizado el Cierre y la Cancelacion de saldos de cuentas de resultados"},
        {"1", "0", "1", false, "El Periodo tiene realizado el Cierre de libros contables "},
        {"0", "1", "1", false, "El Periodo tiene realizada la Cancelacion de saldos de cuentas de resultados"},
        {"0", "0", "0", false, "El Periodo anterior (2025) no tiene realizado el cierre"},
        {"0", "0", "NULL", true, "sin tocar"},  // a previous year with no flag counts as closed
    };
    ejerciciosConNulos();
    for (const Caso& c : casos) {
        ejecuta("DELETE FROM MV_EJERCICIOS");
        // 2024 is left open on purpose: if any earlier open year counted, the cases expecting yes
        // would fail.
        ejercicio(2024, "20240101", "20241231", "0");  // only the year just before counts
        ejercicio(2025, "20250101", "20251231", c.anteriorCerrado);
        ejercicio(2026, "20260101", "20261231", c.cerrado, c.cancelacion);
        Lbc_Asiento a;
        QString mensaje = "sin tocar";
        vb::Variant cierre, cancelacion, noCreado;
        EXPECT_EQ(a.ValidaEstadoPeriodoActual(mensaje, &cierre, &cancelacion, &noCreado), c.respuesta) << c.mensaje;
        EXPECT_EQ(mensaje, c.mensaje);
        // Both flags are returned for refused years too, so a caller can tell which of the two
        // operations was done.
        EXPECT_EQ(vb::CBool(cierre), QString(c.cerrado) == "1");
        EXPECT_EQ(vb::CBool(cancelacion), QString(c.cancelacion) == "1");
        // When years exist this output is left as an empty Variant rather than set to false.
        EXPECT_TRUE(noCreado.isEmpty());
    }
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(EjerciciosTest, AGivenYearStaysTheCurrentOneAndFirstOrUnknownYearsAreOpen) {
    Lbc_Asiento a;
    QString mensaje;
    // 2025 is open: 2026 may not be posted; 2024 is the first year.
    EXPECT_FALSE(a.ValidaEstadoPeriodoActual(mensaje));
    EXPECT_EQ(mensaje, "El Periodo anterior (2025) no tiene realizado el cierre");
    // 2025 is accepted because the year before it, 2024, is closed. The null pointers skip the
    // outputs that the caller does not want.
    EXPECT_TRUE(a.ValidaEstadoPeriodoActual(mensaje, nullptr, nullptr, nullptr, "2025"));
    ejecuta("UPDATE MV_EJERCICIOS SET CERRADO = 0 WHERE PERIODO = 2024");
    mensaje = "antes";
    EXPECT_FALSE(a.ValidaEstadoPeriodoActual(mensaje, nullptr, nullptr, nullptr, "2025"));
    EXPECT_EQ(mensaje, "El Periodo anterior (2024) no tiene realizado el cierre");
    // The year given last stays: an empty period asks for 2025 again.
    ejecuta("UPDATE MV_EJERCICIOS SET CERRADO = 1 WHERE PERIODO = 2024");
    // The same call without a year was refused at the start of the test, when it meant 2026.
    // Passing a year therefore changes the object for later calls, and code that shares one must
    // allow for it.
    EXPECT_TRUE(a.ValidaEstadoPeriodoActual(mensaje));
    mensaje = "sin tocar";
    // Year 7 has no row and no year below it, so nothing can refuse it and the message is left
    // alone.
    EXPECT_TRUE(a.ValidaEstadoPeriodoActual(mensaje, nullptr, nullptr, nullptr, "7"));
    EXPECT_EQ(mensaje, "sin tocar");
    EXPECT_FALSE(a.ValidaEstadoPeriodoActual(mensaje, nullptr, nullptr, nullptr, "2024"));
    EXPECT_EQ(mensaje, "El Periodo tiene realizado el Cierre de libros contables ");

    ejecuta("DELETE FROM MV_EJERCICIOS");
    vb::Variant noCreado;
    // With an empty table the refusal has its own message, and the last output becomes true so
    // that the caller can tell this from a closed year.
    EXPECT_FALSE(a.ValidaEstadoPeriodoActual(mensaje, nullptr, nullptr, &noCreado));
    EXPECT_EQ(mensaje, "No se han creado Ejercicios!!!\rPara crear un Ejercicio debe hacerlo desde la configuración "
                       "del sistema");
    EXPECT_TRUE(vb::CBool(noCreado));
    // 30/12/1899 at midnight is day zero of the OLE date type, the value of a date never set.
    // Callers get it instead of an error when there are no years.
    EXPECT_EQ(a.FechaHastaUltimoPeriodo(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(EjerciciosTest, RangeOfAYearAndTheLastDay) {
    Lbc_Asiento a;
    QString desde = "x", hasta = "x";
    // Without a year argument the range is that of the object's current year, here 2026.
    a.EjercicioRango(desde, hasta);
    EXPECT_EQ(desde + " " + hasta, "01/01/2026 31/12/2026");
    a.EjercicioRango(desde, hasta, vb::Variant("2024"));
    EXPECT_EQ(desde + " " + hasta, "01/01/2024 31/12/2024");
    EXPECT_EQ(a.FechaHastaUltimoPeriodo(), QDateTime(QDate(2026, 12, 31), QTime(0, 0)));

    op.answer(ui::vbOK, "No se han creado Ejercicios!!!");
    a.EjercicioRango(desde, hasta, vb::Variant(int32_t(1999)));
    // The two texts still held the dates of 2024, so finding them empty shows that an unknown year
    // clears them after its message.
    EXPECT_EQ(desde + "|" + hasta, "|");
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(EjerciciosTest, ANewRangeMayNotOverlapAnotherYear) {
    ejecuta("DELETE FROM MV_EJERCICIOS");
    // The years run from July to June, so a calendar year such as 2024 starts inside year 2 and
    // ends after it.
    ejercicio(1, "20220701", "20230630", "1");
    ejercicio(2, "20230701", "20240630");
    Lbc_Asiento a;
    // Ranges include both limits: year 2 ends on 30/06/2024, so a new one may start on 01/07/2024
    // but not a day earlier. The optional year is the one being edited; only its own row is
    // ignored, which is why 01/01/2022 to 31/12/2024 still fails because of year 1.
    struct Caso {
        const char* desde;
        const char* hasta;
        std::optional<vb::Variant> periodo;
        bool respuesta;
    } casos[] = {
        {"01/01/2024", "31/12/2024", std::nullopt, false},
        {"01/01/2024", "31/12/2024", vb::Variant("2"), true},     // the year being edited is passed over
        {"01/07/2024", "30/06/2025", std::nullopt, true},         // touches no year
        {"30/06/2024", "30/06/2025", std::nullopt, false},        // the last day belongs to year 2
        {"01/01/2022", "31/12/2024", std::nullopt, false},        // encloses year 1 (and ends inside year 2)
        {"01/01/2022", "31/12/2024", vb::Variant("2"), false},    // encloses year 1 whole: refused now
        {"01/08/2023", "01/09/2023", std::nullopt, false},        // both dates inside one year
    };
    for (const Caso& c : casos)
        EXPECT_EQ(a.ValidaRangoFechaEjercicio(c.desde, c.hasta, c.periodo), c.respuesta) << c.desde << " " << c.hasta;
    // A text that is not a date raises an error; it is not reported as an overlap, so callers must
    // check the dates first or catch it.
    EXPECT_THROW(a.ValidaRangoFechaEjercicio("no", "31/12/2024"), vb::Error);
    ejecuta("DELETE FROM MV_EJERCICIOS");
    EXPECT_TRUE(a.ValidaRangoFechaEjercicio("01/01/2024", "31/12/2024"));
}

TEST_F(EjerciciosTest, ARangeWrittenBackwardsIsRefusedWithAMessage) {
    // Years 2024 to 2026: neither limit of 31/12/2027 .. 01/01/2023 lies inside one, yet it spans them all.
    Lbc_Asiento a;
    const QString aviso = "La Fecha Desde no puede ser posterior a la Fecha Hasta!!";
    op.answer(ui::vbOK, aviso).answer(ui::vbOK, aviso);
    EXPECT_FALSE(a.ValidaRangoFechaEjercicio("31/12/2027", "01/01/2023"));
    // The order of the dates is checked for a year being edited as well, with the same message.
    EXPECT_FALSE(a.ValidaRangoFechaEjercicio("31/12/2027", "01/01/2023", vb::Variant("2025")));
    EXPECT_EQ(op.pending(), 0);
    // Written forwards it encloses every year: refused by the years, without a message. A single day is a range.
    EXPECT_FALSE(a.ValidaRangoFechaEjercicio("01/01/2023", "31/12/2027"));
    EXPECT_TRUE(a.ValidaRangoFechaEjercicio("01/01/2028", "01/01/2028"));
    // Only the two backward ranges showed a box. An overlap just returns false, and telling the
    // operator is left to the caller.
    EXPECT_EQ(op.prompts().size(), 2);
    // With no year at all, backwards is still refused.
    ejecuta("DELETE FROM MV_EJERCICIOS");
    op.answer(ui::vbOK, aviso);
    EXPECT_FALSE(a.ValidaRangoFechaEjercicio("31/12/2027", "01/01/2023"));
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(EjerciciosTest, PreviousYearIsTheHighestBelowWithEitherFlag) {
    ejerciciosConNulos();
    // The three flags at the end are closed, cancelled and Cierre. Year 2 has only the first and
    // year 3 only the last, so each is shown to be enough by itself.
    ejercicio(1, "20220101", "20221231", "0", "0", "0");
    ejercicio(2, "20230101", "20231231", "1", "0", "0");
    ejercicio(3, "20240101", "20241231", "0", "0", "1");
    ejercicio(4, "20250101", "20251231", "NULL", "0", "NULL");
    ejercicio(5, "20260101", "20261231", "0", "0", "0");
    GrabaCfg("PERIODO", "4");
    Lbc_Asiento a;
    // The year is passed by pointer because the method can write to it, as the "-1" case shows.
    QString e = "3";
    EXPECT_TRUE(a.EjercicioAnteriorCerrado(&e));  // year 2 only; year 1 open does not count
    e = "4";
    EXPECT_TRUE(a.EjercicioAnteriorCerrado(&e));  // year 3 closed by Cierre
    e = "5";
    // This differs from ValidaEstadoPeriodoActual, where a previous year with a NULL flag lets the
    // current one through. The two checks can't be swapped for one another.
    EXPECT_FALSE(a.EjercicioAnteriorCerrado(&e)) << "Null flags read as not closed";
    e = "1";
    EXPECT_TRUE(a.EjercicioAnteriorCerrado(&e)) << "no earlier year";
    e = "-1";
    EXPECT_TRUE(a.EjercicioAnteriorCerrado(&e));
    // "-1" stands for the current year and is replaced by it, here the 4 from the setting. The
    // answer is then that of year 3, as it is when no pointer is passed.
    EXPECT_EQ(e, "4");
    EXPECT_TRUE(a.EjercicioAnteriorCerrado());
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(EjerciciosTest, LinesOutsideARangeCountTheBoundaryDays) {
    Lbc_Asiento a;
    Linea l;
    l.periodo = 2024;
    l.fecha = "20240615";
    linea(l);
    // The line of 15/06/2024 lies well inside the range. It stays stored through the cases below
    // without affecting them.
    EXPECT_FALSE(a.ExistenMovFueraPeriodo("2024", "01/01/2024", "31/12/2024"));
    // Only days strictly between the limits count as inside: 02/01/2024 does, while 01/01/2024 and
    // 31/12/2024 are already reported as outside.
    struct Caso {
        const char* fecha;
        bool fuera;
    } casos[] = {{"20240101", true}, {"20241231", true}, {"20250110", true}, {"20240102", false}};
    for (const Caso& c : casos) {
        // Removes the line of the case before. Otherwise the one dated 20250110 would still be
        // there and make 02/01/2024 look outside.
        ejecuta("DELETE FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] = 2");
        l.asiento = 2;
        l.fecha = c.fecha;
        linea(l);
        EXPECT_EQ(a.ExistenMovFueraPeriodo("2024", "01/01/2024", "31/12/2024"), c.fuera) << c.fecha;
    }
    // No line belongs to year 2023, so there is nothing to report, although the stored lines of
    // 2024 fall outside these dates.
    EXPECT_FALSE(a.ExistenMovFueraPeriodo("2023", "01/01/2023", "31/12/2023"));
    EXPECT_TRUE(op.prompts().isEmpty()) << "the statement runs on the engine: no error box";

    op.answer(ui::vbAbort, "Type mismatch");
    // A limit that is not a date shows an error box and gives false, the same answer as "no lines
    // outside", so the result alone does not tell a failure from a good range.
    EXPECT_FALSE(a.ExistenMovFueraPeriodo("2024", "no es fecha", "31/12/2024"));
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_TRUE(op.prompts()[0].title.contains("ExistenMovFueraPeriodo")) << op.prompts()[0].title.toStdString();
}

TEST_F(EjerciciosTest, OperatorDatesAgainstTheOperativeRange) {
    // Both limits belong to the operative range: 01/01/2025 and 31/12/2026 are accepted, and the
    // days just before and after are refused.
    GrabaCfg("FECHAOPERDESDE", "01/01/2025");
    GrabaCfg("FECHAOPERHASTA", "31/12/2026");
    Lbc_Asiento a;
    struct Caso {
        const char* campo;
        bool error;
        const char* mensaje;
    } casos[] = {
        {" ", true, "Debe ingresar una fecha"},
        {"31/02/2026", true, "La fecha ingresada no es correcta!!"},
        {"abc", true, "La fecha ingresada no es correcta!!"},
        {"31/12/2024", true, "La fecha ingresada No es una Fecha Operativa posible!"},
        {"01/01/2027", true, "La fecha ingresada No es una Fecha Operativa posible!"},
        {"01/01/2025", false, ""},
        {"31/12/2026", false, ""},
    };
    for (const Caso& c : casos) {
        QString mensaje;
        // Reset in each pass because the method only ever raises the flag; one refused date would
        // otherwise mark the valid ones after it.
        bool error = false;
        // The returned text is empty for good and bad dates alike, so callers have to look at the
        // flag and the message.
        EXPECT_TRUE(a.FechaValidada(c.campo, mensaje, error).isEmpty());
        EXPECT_EQ(error, c.error) << c.campo;
        EXPECT_EQ(mensaje, c.mensaje);
    }
    // A flag already set is never cleared, and the range is then not read.
    QString mensaje;
    bool error = true;
    // An unreadable upper limit shows whether the range is consulted: with the flag already up the
    // call ends quietly, and with it down the same date raises an error. The object was built
    // before this change, so the limits are read at each check.
    GrabaCfg("FECHAOPERHASTA", "no es fecha");
    a.FechaValidada("15/06/2026", mensaje, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(mensaje, "");
    error = false;
    EXPECT_THROW(a.FechaValidada("15/06/2026", mensaje, error), vb::Error);
}

}  // namespace
