// The fleet's statements held against the demo schema: each one built with the arguments its form passes, run on
// the demo database and rolled back. A condition goes in the statement its caller builds around it.
#include "EsquemaDemo.h"
#include "FormTest.h"

#include "data/SentenciasBusqueda.h"
#include "fleet/FrmPrincipalUnidariosSentencias.h"
#include "fleet/IdUnidarios.h"
#include "fleet/frmConfigCuentasSentencias.h"
#include "fleet/frmMA_UnidrSentencias.h"

#include <QDate>

using EsquemaSentenciasFlota = BaseDemoTest;

TEST_F(EsquemaSentenciasFlota, FrmPrincipalUnidariosSentencias) {
    using namespace flota;
    const std::optional<QDate> desde = QDate(2026, 1, 1), hasta = QDate(2026, 12, 31), sinFecha;
    const std::optional<QString> patente = QStringLiteral("AB123CD"), todas;
    EsperaQueCorranEnDemo({
        {"unidarios sin ID", SentenciaUnidariosSinId()},
        {"primer unidario", SentenciaPrimerUnidario()},
        {"numera un unidario", SentenciaNumeraUnidario(8, "AB123CD")},
        {"combo de unidarios", SentenciaComboUnidarios()},
        {"general", SentenciaGeneral()},
        // The grid keeps its statement with a blank after it.
        {"general de un unidario, sin límite",
         QuitaLimiteConsultas(AgregaCondicionUnidario(SentenciaGeneral() + " ", "PATENTE", "AB123CD"), 1000)},
        {"gastos", SentenciaGastos(sinFecha, sinFecha, todas)},
        {"gastos de un período y un unidario", SentenciaGastos(desde, hasta, patente)},
        {"resumen de gastos", SentenciaResumenGastos(sinFecha, sinFecha, todas)},
        {"resumen de gastos de un período y un unidario", SentenciaResumenGastos(desde, hasta, patente)},
        {"vencimientos", SentenciaVencimiento(todas)},
        {"vencimientos de un unidario", SentenciaVencimiento(patente)},
        {"vistas guardadas", SentenciaVistasGuardadas("UNIDARIOS")},
    });
}

TEST_F(EsquemaSentenciasFlota, frmConfigCuentasSentencias) {
    EsperaQueCorranEnDemo({
        {"búsqueda de cuentas", SentenciaBusquedaCuentas("Combus")},
        {"consulta de cuentas",
         QStringLiteral("SELECT CODIGO FROM MA_CUENTAS WHERE ") + CondicionConsultaCuentas("Com")},
        {"centros de los unidarios", SentenciaCentrosUnidarios()},
        {"existe el vínculo (ExisteEnTabla)",
         SentenciaExisteEnTabla("MA_CUENTASCCOSTO", "", "", int32_t(8), CondicionVinculoCuenta("521", "V  7"))},
        {"borra el vínculo", SentenciaBorraVinculoCuenta("521", "V  7")},
        {"alta del vínculo", SentenciaAltaVinculoCuenta("521", "V  7", "15/12/2026 10:00:00")},
    });
}

TEST_F(EsquemaSentenciasFlota, frmMA_UnidrSentencias) {
    using namespace flota;
    EsperaQueCorranEnDemo({
        {"registros", SentenciaRegistros("MA_UNIDARIOS")},
        {"centros de costo de unidarios", SentenciaCCostosUnidarios()},
        {"existe el centro de costo", SentenciaExisteCCosto("V  7")},
        {"existe el vínculo", SentenciaExisteVinculoCuenta("521", "V  7")},
        {"alta del centro de costo", SentenciaInsertaCCosto("V 99", "ZZ999ZZ", "15/12/2026 10:00:00")},
        {"centro de costo en uso", SentenciaUsaCCosto("V  7")},
        {"borra el centro de costo", SentenciaBorraCCosto("V 99")},
        {"semis asociables", QStringLiteral("SELECT PATENTE FROM MA_UNIDARIOS") + FiltroSemiAsociado("AB123CD")},
    });
}

TEST_F(EsquemaSentenciasFlota, IdUnidarios) {
    // The table is made on first use: each statement runs after its creation, as the first use runs them.
    using namespace flota;
    const QString crea = SentenciaCreaUltimoIdUnidario() + QStringLiteral("\r\n");
    EsperaQueCorranEnDemo({
        {"crea el último ID", SentenciaCreaUltimoIdUnidario()},
        {"reserva un ID", crea + SentenciaReservaIdUnidario()},
        {"lee el último ID", crea + SentenciaLeeUltimoIdUnidario()},
        {"guarda el último ID", crea + SentenciaGuardaUltimoIdUnidario(9)},
    });
}
