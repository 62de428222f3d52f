/*
 * Fills the program's hooks by a bit mask and empties them again. InstalaServicios tests each bit
 * on its own and sets the program-end action whatever the mask. ReiniciaServicios takes no mask,
 * so one call undoes any earlier selection.
 */
#include "Servicios.h"

#include "app/CartelDeInicio.h"
#include "app/IniciarAplicacion.h"
#include "app/frmAcceso.h"
#include "cash/GastosEnPrincipal.h"
#include "data/AvisoError.h"
#include "data/BusquedaCodigoDatos.h"
#include "data/FormularioAcceso.h"
#include "fleet/FrmPrincipalUnidarios.h"
#include "fleet/frmMA_Unidr.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/ado/Connection.h"
#include "platform/controls/ProveedorBusquedaCodigo.h"
#include "platform/report/DataSource.h"
#include "platform/report/ImpresorReportes.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Error.h"
#include "printing/Comandera.h"
#include "printing/NombreReporte.h"
#include "receipts/ImprimirComprobanteGenerico.h"
#include "ticketprinter/ModImprimeEnComandera.h"
#include "views/DisenadorEnPrincipal.h"
#include "widgets/Dll_Display.h"

// A bit left out does not remove a service: its hook stays as it was, so calls with different
// masks add up.
void InstalaServicios(uint32_t servicios) {
    // However the program ends, its embedded databases are closed: the last workstation leaves every committed row
    // in the file and no log beside it.
    ui::SetAtProgramEnd(ado::CloseEmbeddedConnections);
    if (servicios & ServicioAvisoError) InstalaAvisoErrorEnFormularios();
    if (servicios & ServicioBusquedaCodigo) InstalaBusquedaCodigoDatos();
    if (servicios & ServicioCartel) InstalaCartelDeInicio();
    if (servicios & ServicioFormularioAcceso) RegistraFormularioAcceso();
    if (servicios & ServicioConsultas) InstalaConsultasEnInicio();
    if (servicios & ServicioDisenador) InstalaDisenadorEnPrincipal();
    if (servicios & ServicioGastos) InstalaGastosEnPrincipal();
    if (servicios & ServicioImpresion) {
        // The hook passes only a code, so the other arguments of NombreReporte are fixed here as
        // empty or null.
        SetNombreReporteFicha([](const QString& Codigo) { return NombreReporte(Codigo, QString(), nullptr, QString()); });
        InstalaVerComprobante();
        InstalaImpresoraComandera();
    }
}

// An empty function or null pointer clears a hook. A service added to InstalaServicios needs its
// line here too, or it stays installed after a reset.
void ReiniciaServicios() {
    ui::SetAtProgramEnd({});
    vb::SetErrorReporter({});
    vb::InstalaProveedorBusquedaCodigo(nullptr);
    SetCartelDeInicio({});
    setFabricaFormularioAcceso({});
    setConfiguradorConsultas({});
    ReiniciaConsulta();
    SetDisenadorVistasPrincipal({});
    gServiciosPrincipal() = {};
    SetNombreReporteFicha({});
    RegistraComandera({});
    report::setDataSource(nullptr);
    report::ReiniciaImpresorReportes();
}
