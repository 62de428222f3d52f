// The numbering's statements held against the demo schema: each one built with the arguments its caller passes, run
// on the demo database and rolled back. The two tables the next number is looked for in are both checked.
#include "EsquemaDemo.h"
#include "FormTest.h"

#include "numbering/SentenciasNumeracion.h"

using EsquemaSentenciasNumeracion = BaseDemoTest;

// Only whether each statement runs against the schema is at stake here, so the cases carry a label
// and the SQL but no expected rows. A renamed table or column would surface under its label.
TEST_F(EsquemaSentenciasNumeracion, SentenciasNumeracion) {
    // Types are stored right-aligned in four characters, so FC needs two leading spaces to match
    // the stored code.
    const QString fc = QStringLiteral("  FC");
    // The two filters are SQL fragments made to be joined. The first three cases share the result,
    // which also checks that the fragments fit together inside each statement.
    const QString filtro = FiltroTalonarioLetra("A") + FiltroTalonarioSucursal("0001");
    QList<SentenciaEsquema> casos = {
        {"talonarios con filtro", SentenciaTalonariosConFiltro(fc, filtro)},
        {"talonarios", SentenciaTalonarios(fc, filtro, "")},
        {"talonarios de una unidad", SentenciaTalonarios(fc, filtro, "1")},
        {"todos los talonarios", SentenciaTalonariosTodos(fc)},
        {"máximo en asientos", SentenciaMaximoEnAsientos(fc, "0001", "A")},
        {"existe la orden de compra", SentenciaExisteOrdenCompra(" OC", "0001", "00000001", "X")},
        {"máxima orden de compra", SentenciaMaximaOrdenCompra(" OC", "0001", "X")},
        {"libera el control", SentenciaLiberaControl(fc, "0001", "00000101", "A")},
        {"comprobante en asiento", SentenciaComprobanteEnAsiento(fc, "0001", "00000101", "A", "", false)},
        {"comprobante en asiento, con cuenta y nolock",
         SentenciaComprobanteEnAsiento(fc, "0001", "00000101", "A", "112001", true)},
        {"talonarios de la sucursal", SentenciaTalonariosDeSucursal(fc, "A", "1")},
        {"talonario validado", SentenciaTalonarioValidado(fc, 1)},
        {"talonario a registrar", SentenciaTalonarioARegistrar(fc, 1)},
        {"talonario de otro sistema", SentenciaTalonarioOtroSistema(fc, "V", 1)},
        {"tipo de comprobante", SentenciaTipoComprobante(fc)},
        {"posición del talonario", SentenciaPosicionTalonario(fc, "A", "102", 1)},
        {"posición en otro sistema", SentenciaPosicionOtroSistema(fc, "V", "A", "102", 1)},
        {"control del comprobante", SentenciaControlComprobante(fc, "1", "102", "A")},
        {"subdiario del comprobante", SentenciaSubdiarioComprobante(fc)},
        {"subdiario", SentenciaSubdiario("VEN")},
        {"máximo asiento del subdiario", SentenciaMaximoAsiento(FiltroNumeroAsiento("12", "2026", "VEN"))},
        {"máximo asiento del registro general", SentenciaMaximoAsiento(FiltroNumeroAsiento("12", "2026", ""))},
        {"asiento de centro de costo tomado", SentenciaAsientoCCostoTomado(FiltroNumeroAsiento("12", "2026", ""), 5)},
        {"máximo asiento de centro de costo", SentenciaMaximoAsientoCCosto(FiltroNumeroAsiento("12", "2026", "VEN"))},
        {"cuentas de IVA", SentenciaCuentasIVA()},
    };
    // A null motivo marks a table the demo database does have. A text gives the reason its
    // statements have nothing to run against there.
    const struct {
        const char* tabla;
        const char* motivo;
    } tablas[] = {{"MV_VIAJES", "the trips module's table, on the suite's server; the demo database holds none"},
                  {"V_MV_STOCK", nullptr}};
    // Both steps of the number search are covered for each table: whether the proposed identity is
    // taken, and the highest one if it is.
    for (const auto& t : tablas) {
        casos.append(SentenciaEsquema{QStringLiteral("existe la identidad en ") + t.tabla,
                                      SentenciaExisteIdentidad(t.tabla, fc, "0001", "00000101", "A"), t.motivo});
        // This one takes no number, because it looks across all those of the type, branch and
        // letter.
        casos.append(SentenciaEsquema{QStringLiteral("máxima identidad en ") + t.tabla,
                                      SentenciaMaximaIdentidad(t.tabla, fc, "0001", "A"), t.motivo});
    }
    // Called once, after the loop has appended its four cases, so the fixed list and the per-table
    // statements go through the same check.
    EsperaQueCorranEnDemo(casos);
}
