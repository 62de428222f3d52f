/*
 * Prints one voucher on the workstation's serial ticket printer. The printer record is looked up
 * first, then the port is opened, and only then is the voucher read from the database and turned
 * into a list of byte pieces. Sending starts after the whole ticket has been built, so leaving on
 * a data error puts nothing on paper. Reading and sending both run as repeatable steps that share
 * one error handler, and a guard object closes the port at the end.
 */
#include "ticketprinter/ModImprimeEnComandera.h"

#include "data/AvisoError.h"
#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Operator.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "printing/Comandera.h"
#include "printing/ComunImpresion.h"
#include "printing/LecturaImpresion.h"
#include "ticketprinter/ConfigComandera.h"
#include "ticketprinter/FrmMvVentas.h"
#include "ticketprinter/TicketComandera.h"

#include <vector>

namespace ModImprimeEnComandera {

namespace {

// Closes the port on every way out of the ticket, also after the operator chose to leave.
class PuertoAbierto {
public:
    explicit PuertoAbierto(vb::MSComm& com) : com_(com) {}
    ~PuertoAbierto() {
        // An exception leaving a destructor would end the program, so a failed close is swallowed
        // here.
        try {
            com_.SetPortOpen(false);
        } catch (const vb::Error&) {
        }
    }
    // A copy would close the same port a second time, and earlier than intended.
    PuertoAbierto(const PuertoAbierto&) = delete;
    PuertoAbierto& operator=(const PuertoAbierto&) = delete;

private:
    vb::MSComm& com_;
};

}  // namespace

// Both values go through LiteralTexto, and TC first through TC4, the same way as in
// SentenciaItems, so the two statements select the same voucher.
QString SentenciaComprobante(const QString& TC, const QString& IdComprobante) {
    return QStringLiteral("SELECT * FROM V_MV_CPTE WITH(NOLOCK) WHERE TC = ") + suite::LiteralTexto(TC4(TC)) +
           QStringLiteral(" AND IDCOMPROBANTE = ") + suite::LiteralTexto(IdComprobante);
}

// The outer join keeps items whose article is not in V_MA_ARTICULOS. Their Pesable and
// talledefault come back Null, so they appear on the customer's ticket but carry no kitchen or bar
// mark. Sorting by ID fixes the order of the printed lines.
QString SentenciaItems(const QString& TC, const QString& IdComprobante) {
    return QStringLiteral(
               "SELECT V_MV_CpteInsumos.IDARTICULO,V_MV_CpteInsumos.DESCRIPCION,V_MV_CpteInsumos.CANTIDAD,"
               "V_MV_CpteInsumos.Cantidadpreparada,V_MV_CpteInsumos.CANTIDADAFACTURAR, V_MV_CpteInsumos.IMPORTE_S_IVA, "
               "V_MV_CpteInsumos.IMPORTE, v_ma_articulos.Pesable, v_ma_articulos.talledefault FROM V_MV_CPTEINSUMOS "
               "LEFT OUTER JOIN dbo.V_MA_ARTICULOS ON dbo.V_MV_CpteInsumos.IDARTICULO = dbo.V_MA_ARTICULOS.IDARTICULO "
               "WHERE TC = ") +
           suite::LiteralTexto(TC4(TC)) + QStringLiteral(" AND IDCOMPROBANTE = ") + suite::LiteralTexto(IdComprobante) +
           QStringLiteral(" ORDER BY V_MV_CpteInsumos.ID");
}

int NumeroDePuerto(const QString& Puerto) {
    bool ok = false;
    // "COM3" gives 3 and "com12" gives 12. "COM" alone leaves an empty text, which is no number
    // and gives 0, as do zero and negative numbers.
    const int n = vb::Trim(TextoCampo(Puerto).remove(QStringLiteral("COM"), Qt::CaseInsensitive)).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

void ImprimeEnComandera(const QString& TC, const QString& IdComprobante, const QString& Destino, bool Cocina,
                        bool Barra) {
    // "Comandera :Cocina1" becomes "Cocina1". With nothing after the prefix the name is empty, and
    // the lookup takes the first named record of this workstation.
    const QString impresora = vb::Trim(QString(Destino).remove(QStringLiteral("Comandera :"), Qt::CaseInsensitive));
    if (!ExisteComandera(impresora)) {
        AvisaSinComandera();
        return;
    }
    TicketComandera t;
    // A copy, so the ticket keeps its printer record even if another lookup changes the current
    // one.
    t.Registro = ComanderaActual();
    t.TC = TC;
    t.IdComprobante = IdComprobante;
    t.Cocina = Cocina;
    t.Barra = Barra;

    vb::MSComm& com = gFrmMvVentas->MSComm1;
    // Built before the port is opened, so a failure while opening also passes through the close.
    PuertoAbierto cierre(com);
    try {
        const int puerto = NumeroDePuerto(t.Registro.Puerto);
        // A Puerto without a usable number is raised as a port error, so it ends in the same
        // message as a port that cannot be opened.
        if (puerto == 0) vb::raise(vb::err::CommPortInvalid);
        com.SetCommPort(puerto);
        com.SetPortOpen(true);
    } catch (const vb::Error&) {
        ui::MsgBox(QStringLiteral("Error de Comunicacion con el Puerto seleccionado (") + TextoCampo(t.Registro.Puerto) +
                       QStringLiteral(") verifiquelo y vuelva a intentarlo. EL COMPROBANTE NO SE HA IMPRESO"),
                   ui::vbCritical | ui::vbOKOnly, QStringLiteral("Aviso al operador!!"));
        return;
    }

    const auto reporta = [](const vb::Error& e) { return int(AvisoError(e, 18, QStringLiteral("ImprimeEnComandera"))); };
    DB_Dll& db = gDB();
    QString idVendedor;
    QList<QByteArray> piezas;
    // Each step is repeated as a whole when the operator asks for it, so it must give the same
    // result when run twice. The order matters: the first step sets idVendedor, which the second
    // looks up, and the last needs everything read before it.
    const int salida = vb::runSteps(
        {[&] {
             ado::Recordset rs;
             db.AbrirRecordset(SentenciaComprobante(TC, IdComprobante), rs);
             t.Transporte = TextoDe(rs, QStringLiteral("transporte"));
             idVendedor = TextoDe(rs, QStringLiteral("IdVendedor"));
             t.Cliente = TextoDe(rs, QStringLiteral("Nombre"));
             t.Importe = TextoDe(rs, QStringLiteral("Importe"));
         },
         [&] {
             t.Mozo = suite::gUtilTextos().ValorTexto(db.DatosTabla(QStringLiteral("V_TA_VENDEDORES"),
                                                                    vb::Trim(idVendedor), QStringLiteral("NOMBRE"),
                                                                    QStringLiteral("IdVendedor"), int32_t(8)));
         },
         [&] {
             // Without this, repeating the step after an error halfway would list the items
             // already read twice.
             t.Items.clear();
             ado::Recordset rs;
             db.AbrirRecordset(SentenciaItems(TC, IdComprobante), rs);
             for (; !rs.Eof(); rs.MoveNext())
                 t.Items << ItemComandera{TextoDe(rs, QStringLiteral("DESCRIPCION")),
                                          TextoDe(rs, QStringLiteral("CANTIDAD")),
                                          TextoDe(rs, QStringLiteral("Cantidadpreparada")),
                                          TextoDe(rs, QStringLiteral("CANTIDADAFACTURAR")),
                                          TextoDe(rs, QStringLiteral("IMPORTE")),
                                          TextoDe(rs, QStringLiteral("Pesable")),
                                          TextoDe(rs, QStringLiteral("talledefault"))};
         },
         [&] {
             t.Nombre = Cfg(QStringLiteral("NOMBRE"));
             t.Calle = Cfg(QStringLiteral("CALLE"));
             t.Numero = Cfg(QStringLiteral("NUMERO"));
             t.Localidad = Cfg(QStringLiteral("LOCALIDAD"));
             t.Momento = vb::Now();
             piezas = ArmaTicketComandera(t);
         }},
        reporta);
    // Nothing has been sent at this point, so leaving here prints no partial ticket.
    if (salida != 0) return;

    std::vector<vb::Step> envios;
    envios.reserve(size_t(piezas.size()));
    // One step per piece, so repeating after a serial error sends only the failed piece again and
    // not the whole ticket. The steps hold references into piezas, which must not change until
    // they have run.
    for (const QByteArray& pieza : piezas) envios.push_back([&com, &pieza] { com.SetOutput(pieza); });
    vb::runSteps(envios, reporta);
}

}  // namespace ModImprimeEnComandera

void InstalaImpresoraComandera() { RegistraComandera(ModImprimeEnComandera::ImprimeEnComandera); }
