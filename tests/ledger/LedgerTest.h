/*
 * Gives each ledger test a small, known set of books to work on. SetUp empties the journal and the
 * fiscal years after the base set-up, so what a rule finds there comes from the years inserted
 * here and from the rows a test adds through the static helpers. The helpers paste their arguments
 * into SQL text, so values must already be in the form the table stores. A test that needs Null
 * flags swaps the fiscal-year table first and then inserts its own years.
 */
#pragma once
// Fixture of the ledger-rules tests: the demo database without its journal, the fiscal years 2024 (closed), 2025 and
// 2026, the current year 2026, and helpers that add journal lines, summary entries and voucher types.
#include "../data/BaseDemoTest.h"

#include "data/Configuracion.h"
#include "ledger/Lbc_Asiento.h"
#include "numbering/Comprobantes.h"

#include <ostream>

#include "QStringGtest.h"

class LedgerTest : public BaseDemoTest {
protected:
    // The demo's own years are deleted before the three are inserted, so none of them can stand
    // beside or clash with the ones the tests count on.
    void SetUp() override {
        BaseDemoTest::SetUp();
        ejecuta("DELETE FROM MV_ASIENTOS");
        ejecuta("DELETE FROM MV_EJERCICIOS");
        ejercicio(2024, "20240101", "20241231", "1");
        ejercicio(2025, "20250101", "20251231");
        ejercicio(2026, "20260101", "20261231");
        GrabaCfg("PERIODO", "2026");
        // The accessor hands out a reference to state held outside the fixture, so a value left by
        // an earlier test is put back to 0 here.
        gTalonarioActual() = 0;
    }

    // Flags as SQL values ("1", "0", "NULL"); NULL needs ejerciciosConNulos() first.
    static void ejercicio(int periodo, const QString& desde, const QString& hasta, const QString& cerrado = "0",
                          const QString& cancelacion = "0", const QString& cierre = "0") {
        // The flags go in without quotes, which is what lets the text NULL become a real Null. The
        // dates are quoted in the form yyyymmdd.
        ejecuta(QStringLiteral("INSERT INTO MV_EJERCICIOS (PERIODO, [FECHA DESDE], [FECHA HASTA], CERRADO, CANCELACION, "
                               "CIERRE) VALUES (%1, '%2', '%3', %4, %5, %6)")
                    .arg(periodo)
                    .arg(desde, hasta, cerrado, cancelacion, cierre));
    }

    // The suite's fiscal-year table lets the flags be Null; the demo's does not.
    static void ejerciciosConNulos() {
        // Dropping the table also removes the years inserted by SetUp, so a test has to add the
        // ones it needs after this call.
        ejecuta("DROP TABLE MV_EJERCICIOS");
        ejecuta("CREATE TABLE MV_EJERCICIOS (PERIODO int NOT NULL PRIMARY KEY, DESCRIPCION varchar(50) NULL, "
                "[FECHA DESDE] datetime NOT NULL, [FECHA HASTA] datetime NOT NULL, CERRADO bit NULL, "
                "CANCELACION bit NULL, CIERRE bit NULL)");
    }

    // The defaults make one complete debit line, so a test sets just the fields it is about. The
    // fields are independent: changing mes or periodo leaves fecha at 10 March 2026.
    struct Linea {
        QString tc = " CJA", suc = "0001", nro = "00000001", letra = "X";
        int mes = 3, asiento = 1, periodo = 2026;
        QString tipoReg = "CAJ";
        int secuencia = 1;
        QString dh = "D", cuenta = "111001", fecha = "20260310";
        QString importe = "100", detalle = "Gasoil";
        int esResumen = 0;
        QString cabCuenta;
    };
    static void linea(const Linea& l) {
        // Marker 13 appears twice, so IMPORTE and CABIMPORTE get the same amount. Chained arg
        // calls fill the lowest marker left, so their order must follow the numbering of the
        // columns.
        ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, MES_OPERATIVO, [NUMERO ASIENTO], "
                               "PERIODO, TIPO_REG, SECUENCIA, [DEBE-HABER], CUENTA, FECHA, IMPORTE, CABIMPORTE, DETALLE, "
                               "ESRESUMEN, CABCUENTA) VALUES ('%1','%2','%3','%4',%5,%6,%7,'%8',%9,'%10','%11','%12',%13,"
                               "%13,'%14',%15,'%16')")
                    .arg(l.tc, l.suc, l.nro, l.letra)
                    .arg(l.mes)
                    .arg(l.asiento)
                    .arg(l.periodo)
                    .arg(l.tipoReg)
                    .arg(l.secuencia)
                    .arg(l.dh, l.cuenta, l.fecha, l.importe, l.detalle)
                    .arg(l.esResumen)
                    .arg(l.cabCuenta));
    }
};
