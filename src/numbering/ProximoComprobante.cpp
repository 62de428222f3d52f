/*
 * Proposes the next number of a voucher type and then checks it against the table where such
 * vouchers are kept. The talonario routine fills branch, number and letter first; a second step
 * picks one check, which runs afterwards as a separate list of steps. All of them share one
 * recordset and change the caller's Numero in place, so the proposal must come before any check.
 * When the operator leaves after an error, the remaining work is skipped and Numero keeps the
 * value it had then.
 */
#include "numbering/ProximoComprobante.h"

#include "data/DB_Dll.h"
#include "numbering/Comprobantes.h"
#include "numbering/Pasos.h"
#include "numbering/SentenciasNumeracion.h"
#include "numbering/Talonarios.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

namespace {

// The lists are literals: asking costs no text built. EstaEnLista trims the type.
bool esTipo(const QString& TC, const QString& lista) { return suite::gUtilTextos().EstaEnLista(TC, lista); }

// The types whose number is checked elsewhere or not at all: their control rows are left alone.
const QString kTiposSinLiberar =
    QStringLiteral("OPG,PG,FC,NC,ND,NP,GF,PR,RM,TK,TKFC,FP,VJ,EEFC,EEND,EENC,IR,VS,SI,AJP,AJN,TRP");

double monto(const QString& texto) { return suite::gUtilTextos().TextoAMoneda(texto).toDouble(); }

// The ULTIMO column of a MAX query; Null when there is no row.
vb::Variant ultimo(const ado::Recordset& rs) {
    // A MAX query can also return a row holding Null, so callers need only test for Null to cover
    // both cases.
    if (rs.Eof()) return vb::Variant::null();
    return rs.Fields(QStringLiteral("ULTIMO")).Value();
}

}  // namespace

bool ComprobanteEnAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                          QString& Asiento, const QString& Cuenta, bool ConNolock) {
    // Purchase orders are looked up in their own table by ordenCompra, so the journal is not
    // queried for them.
    if (esTipo(TC, QStringLiteral("OC"))) return false;
    ado::Recordset rs;
    gDB().AbrirRecordset(SentenciaComprobanteEnAsiento(TCAlmacenado(TC), Sucursal, Numero, Letra, Cuenta, ConNolock),
                         rs);
    if (rs.Eof()) return false;
    Asiento = vb::Format(suite::gUtilTextos().ValorTexto(rs.Fields(QStringLiteral("Mes_Operativo")).Value()),
                         QStringLiteral("00")) +
              QStringLiteral(" - ") +
              vb::Format(suite::gUtilTextos().ValorTexto(rs.Fields(QStringLiteral("numero asiento")).Value()),
                         QStringLiteral("000000"));
    return true;
}

void Obtener_Nro_Comprobante(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra, bool& Habilitado,
                             bool Verifica, const QString& /*Reservado*/, const QString& UNegocio, bool ConservaTC) {
    if (TC.isEmpty()) return;
    DB_Dll& db = gDB();
    ado::Recordset rs;
    // Built from the caller's type, not from the shared numbering type: the checks look for
    // vouchers of TC itself even when its talonario belongs to another type.
    const QString TC4 = TCAlmacenado(TC);

    const QString rutina = QStringLiteral("Obtener_Nro_Comprobante");

    // A taken number moves past the highest identity of the branch and letter in the trips or stock table.
    const auto porIdentidad = [&](const QString& tabla) {
        // Two queries: the first asks whether this exact voucher exists, and only then does the
        // second fetch the highest identity. With 00000123 taken and 000100000130A the highest,
        // characters 5 to 12 read 130 and Numero becomes 00000131.
        return EjecutaPasos(
            {[&] { db.AbrirRecordset(SentenciaExisteIdentidad(tabla, TC4, Sucursal, Numero, Letra), rs); },
             [&] {
                 if (rs.Eof()) return;
                 db.AbrirRecordset(SentenciaMaximaIdentidad(tabla, TC4, Sucursal, Letra), rs);
                 const vb::Variant u = ultimo(rs);
                 if (u.isNull()) return;
                 const double ultimoTomado = monto(vb::Mid(suite::gUtilTextos().ValorTexto(u), 5, 8));
                 if (ultimoTomado >= monto(Numero)) Numero = ConDigitos(ultimoTomado + 1, 8);
             }},
            rutina);
    };
    // Called when the journal already holds the proposal. The highest number there plus one
    // replaces it: 124 gives 00000125. A Null maximum starts the numbering at 00000001.
    const auto enAsientos = [&] {
        return EjecutaPasos(
            {[&] { db.AbrirRecordset(SentenciaMaximoEnAsientos(TC4, Sucursal, Letra), rs); },
             [&] {
                 const vb::Variant u = ultimo(rs);
                 if (u.isNull()) {
                     Numero = QStringLiteral("00000001");
                     return;
                 }
                 Numero = ConDigitos(monto(suite::gUtilTextos().ValorTexto(u)) + 1, 8);
                 if (!esTipo(TC, QStringLiteral("CBFP"))) return;
                 db.AbrirRecordset(SentenciaMaximaIdentidad(QStringLiteral("V_MV_CPTE"), TC4, Sucursal, Letra), rs);
                 const vb::Variant v = ultimo(rs);
                 if (v.isNull()) return;
                 const double ultimoTomado = monto(vb::Mid(suite::gUtilTextos().ValorTexto(v), 5, 8));
                 if (ultimoTomado > monto(Numero)) Numero = ConDigitos(ultimoTomado + 1, 8);
             }},
            rutina);
    };
    const auto ordenCompra = [&] {
        return EjecutaPasos(
            {[&] { db.AbrirRecordset(SentenciaExisteOrdenCompra(TC4, Sucursal, Numero, Letra), rs); },
             [&] {
                 // No row means the order number is free and the proposal stands.
                 if (rs.Eof()) return;
                 db.AbrirRecordset(SentenciaMaximaOrdenCompra(TC4, Sucursal, Letra), rs);
                 const vb::Variant u = ultimo(rs);
                 Numero = u.isNull() ? QStringLiteral("00000001")
                                     : ConDigitos(monto(suite::gUtilTextos().ValorTexto(u)) + 1, 8);
             }},
            rutina);
    };
    const auto liberaControl = [&] {
        return EjecutaPasos({[&] {
                                // The statement reports how many rows it touched, but the count is
                                // not examined: having no control row to free is no error.
                                int32_t afectados = 0;
                                db.EjecutaConsultaSQL(SentenciaLiberaControl(TC4, Sucursal, Numero, Letra), afectados);
                            }},
                            rutina);
    };

    // The check is chosen once the number is known, and run as its own steps.
    enum class Verificacion { Ninguna, Viajes, Stock, Asientos, OrdenCompra, LiberaControl };
    Verificacion verificacion = Verificacion::Ninguna;
    bool seguir = EjecutaPasos(
        {[&] {
            // Only the proposal uses the shared type; the tests further down go by TC.
            const QString tipo = ConservaTC ? TC : TCNumeracion(TC);
            QString hasta = QStringLiteral("99999999");
            Obtener_Nro_Comprobante_Contable(tipo, Sucursal, Numero, Letra, Habilitado, QString(), UNegocio, hasta);
        },
         [&] {
             if (!Verifica) return;
             QString asiento;
             // The order of the tests matters. Trips and stock types are settled before the
             // journal is searched. The types of kTiposSinLiberar are tested after it, so an OPG
             // number found in the journal is still moved, while one not found there is left
             // alone. "OC" reaches its own branch because ComprobanteEnAsiento answers false for
             // it.
             if (esTipo(TC, QStringLiteral("VJ"))) verificacion = Verificacion::Viajes;
             else if (esTipo(TC, QStringLiteral("AJP,AJN,VS,IR"))) verificacion = Verificacion::Stock;
             else if (ComprobanteEnAsiento(TC, Sucursal, Numero, Letra, asiento, QString(), true))
                 verificacion = Verificacion::Asientos;
             else if (esTipo(TC, kTiposSinLiberar)) return;
             else if (esTipo(TC, QStringLiteral("OC"))) verificacion = Verificacion::OrdenCompra;
             else verificacion = Verificacion::LiberaControl;
         }},
        rutina);
    // seguir is false once the operator has left; neither the check nor the close runs then.
    if (seguir) {
        switch (verificacion) {
            case Verificacion::Ninguna: break;
            case Verificacion::Viajes: seguir = porIdentidad(QStringLiteral("MV_VIAJES")); break;
            case Verificacion::Stock: seguir = porIdentidad(QStringLiteral("V_MV_STOCK")); break;
            case Verificacion::Asientos: seguir = enAsientos(); break;
            case Verificacion::OrdenCompra: seguir = ordenCompra(); break;
            case Verificacion::LiberaControl: seguir = liberaControl(); break;
        }
    }
    if (seguir) EjecutaPasos({[&] { db.CierraRecordset(rs); }}, rutina);
}
