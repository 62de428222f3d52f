// The ledger's statements held against the demo schema: each one built with the arguments its caller passes, run on
// the demo database and rolled back.
#include "EsquemaDemo.h"
#include "FormTest.h"
#include "PlanesGrandes.h"

#include "ledger/Lbc_AsientoSentencias.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/suite/UtilTextos.h"

#include <QDateTime>

using EsquemaSentenciasContables = BaseDemoTest;

// Statements with optional parts are listed once per shape, because each shape can name columns
// the other does not. SqlTalonariosTipo adds a condition on UNEGOCIO when a unit is passed, and
// the two existence lookups add one on CABCUENTA when a supplier is passed. A column missing from
// the schema would otherwise go unnoticed until that shape ran. The text before each statement is
// a label that tells the entries apart.
TEST_F(EsquemaSentenciasContables, Lbc_AsientoSentencias) {
    using namespace lbc;
    // A date paired with an empty QTime is taken by QDateTime as midnight. Together the two
    // literals span the whole of 2026, the same year the other entries pass as a number or text.
    const QString desde = suite::LiteralFecha(QDateTime(QDate(2026, 1, 1), QTime()), false);
    const QString hasta = suite::LiteralFecha(QDateTime(QDate(2026, 12, 31), QTime()), false);
    // The supplier needs a named variable because the lookups take it by address. A null pointer
    // means that no supplier condition is wanted, which differs from passing an empty code.
    const QString proveedor = QStringLiteral("211001");
    // The first argument of SqlComprobanteEnDiario chooses the conditions: 1 searches by subdiary,
    // voucher and date, 2 by subdiary and voucher, 3 by the voucher alone. That is why the later
    // entries can leave the date and subdiary empty. An empty subdiary in SqlUltimoNumeroAsiento
    // selects the general register, which has a WHERE clause of its own.
    EsperaQueCorranEnDemo({
        {"último ajuste", SqlUltimoAjuste(2026)},
        {"ejercicio", SqlEjercicio("2026")},
        {"ejercicios", SqlEjercicios()},
        {"ejercicios anteriores", SqlEjerciciosAnteriores("2026")},
        {"movimientos fuera del período", SqlMovFueraPeriodo("2026", desde, hasta)},
        {"talonarios del tipo", SqlTalonariosTipo("FC")},
        {"talonarios del tipo en una unidad", SqlTalonariosTipo("FC", "1")},
        {"comprobante en el diario, con fecha",
         SqlComprobanteEnDiario(1, "VEN", "FC", "0001", "00000101", "A", "20261215", "112001")},
        {"comprobante en el diario, con subdiario",
         SqlComprobanteEnDiario(2, "VEN", "FC", "0001", "00000101", "A", "", "")},
        {"comprobante en el diario", SqlComprobanteEnDiario(3, "", "FC", "0001", "00000101", "A", "", "")},
        {"tipo de comprobante", SqlTipoComprobante("FC")},
        {"existe en el diario", SqlExisteEnMVAsientos("FCC", "0001", "00000101", "A", nullptr)},
        {"existe en el diario, del proveedor", SqlExisteEnMVAsientos("FCC", "0001", "00000101", "A", &proveedor)},
        {"existe el asiento", SqlExisteEnMVAsientos2("FCC", "0001", "00000101", "A", "5", "12", "2026", nullptr)},
        {"existe el asiento, del proveedor",
         SqlExisteEnMVAsientos2("FCC", "0001", "00000101", "A", "5", "12", "2026", &proveedor)},
        {"cuenta imputable", SqlCuentaImputable("112001")},
        {"último número de asiento", SqlUltimoNumeroAsiento("12", "2026", "VEN")},
        {"último número del registro general", SqlUltimoNumeroAsiento("12", "2026", "")},
        {"comprobantes del subdiario", SqlSubdiarioComprobantes("VEN")},
        {"tipos del subdiario", SqlTCRegistraciones("FC")},
        {"resúmenes del subdiario", SqlResumenesSubdiario("VEN", 2026)},
        {"resumen anulado", SqlResumenAnulado("VEN", 3, 12, 2026)},
        {"borra el auxiliar de subdiarios", SqlBorraAuxiliarSubdiarios("PC1")},
        {"asientos del subdiario", SqlAsientosSubdiario("VEN", desde, hasta)},
        {"líneas de los asientos del mes", SqlLineasSubdiarioMes("VEN", "2026", "12", 5, 90)},
        {"último bien", SqlUltimoBien()},
        {"última novedad del bien", SqlUltimaNovedadBien(1)},
        {"cuenta adicional", SqlCuentaAdicional("112001")},
        {"cuenta", SqlCuenta("112001")},
    });
}

// The insert is written with question marks for its values, so it cannot run as plain text until
// each mark has been replaced.
TEST_F(EsquemaSentenciasContables, InsertaAuxiliarSubdiarios) {
    // The staging runs it as a command with its markers bound; here they take literals of values it binds.
    QString sql = lbc::SqlInsertaAuxiliarSubdiarios();
    // Seventeen values in the order of the markers. Texts carry their own quotes and numbers go
    // bare, since they are pasted into the SQL as they stand. The voucher type is in its stored
    // form, padded on the left to four characters.
    const QStringList valores = {"'PC1'",  "2026",       "12",       "5",        "'20261215'", "'  FC'",
                                 "'0001'", "'00000101'", "'A'",      "100",      "'VENTA'",    "'112001'",
                                 "'CAJA'", "100",        "'411001'", "'VENTAS'", "100"};
    // Each pass replaces the first marker still left, so the values land from left to right. The
    // list must be as long as the number of markers, and no value may hold a question mark, or the
    // next pass would overwrite part of it.
    for (const QString& v : valores) sql.replace(sql.indexOf(QLatin1Char('?')), 1, v);
    EsperaQueCorranEnDemo({{"fila del auxiliar de subdiarios", sql}});
}

// On a journal of tens of thousands of lines, the subdiary's staging of a day reads that day's entries and their
// lines, and a voucher or an entry number is looked up, through indexes.
TEST_F(EsquemaSentenciasContables, TheJournalOfALargeCompanyIsSearchedThroughIndexes) {
    using namespace lbc;
    // The rows must be there before the plans are examined: on a small table a scan can be the
    // cheaper choice, and the plan would say nothing about a large journal.
    GeneraEmpresaGrande();
    // The text is day first, so this is 10 March 2026, in line with the month "3" and the literal
    // 20260310 used below. The same day serves as start and end of the subdiary's range.
    const QString dia = suite::gUtilTextos().FechaSQL(QStringLiteral("10/03/2026"));
    const QString proveedor = QStringLiteral("211001");
    // The voucher and entry 103730 lie inside the range 103727 to 103781 used for the day's lines,
    // so the lookups are aimed at the same stretch of the journal.
    EsperaPlanesConIndices({
        {"asientos del subdiario de un día", SqlAsientosSubdiario("CAJ", dia, dia), true},
        {"líneas de los asientos del día", SqlLineasSubdiarioMes("CAJ", "2026", "3", 103727, 103781), true},
        {"último número de asiento", SqlUltimoNumeroAsiento("3", "2026", "CAJ"), true},
        {"último número del registro general", SqlUltimoNumeroAsiento("3", "2026", ""), true},
        {"comprobante en el diario, con fecha",
         SqlComprobanteEnDiario(1, "CAJ", " CJA", "0001", "00103730", "X", "20260310", "111001"), true},
        {"comprobante en el diario", SqlComprobanteEnDiario(3, "", " CJA", "0001", "00103730", "X", "", ""), true},
        {"existe en el diario, del proveedor", SqlExisteEnMVAsientos("CJA", "0001", "00103730", "X", &proveedor),
         true},
        {"existe el asiento", SqlExisteEnMVAsientos2("CJA", "0001", "00103730", "X", "103730", "3", "2026", nullptr),
         true},
    });
}
