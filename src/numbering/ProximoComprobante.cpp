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

const suite::UtilTextos& util() { return suite::gUtilTextos(); }

bool esTipo(const QString& TC, const char* lista) { return util().EstaEnLista(vb::Trim(TC), QString::fromLatin1(lista)); }

// The types whose number is checked elsewhere or not at all: their control rows are left alone.
const char* const kTiposSinLiberar =
    "OPG,PG,FC,NC,ND,NP,GF,PR,RM,TK,TKFC,FP,VJ,EEFC,EEND,EENC,IR,VS,SI,AJP,AJN,TRP";

double monto(const QString& texto) { return util().TextoAMoneda(texto).toDouble(); }

// The ULTIMO column of a MAX query; Null when there is no row.
vb::Variant ultimo(const ado::Recordset& rs) {
    if (rs.Eof()) return vb::Variant::null();
    return rs.Fields(QStringLiteral("ULTIMO")).Value();
}

}  // namespace

bool ComprobanteEnAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                          QString& Asiento, const QString& Cuenta, bool ConNolock) {
    if (esTipo(TC, "OC")) return false;
    ado::Recordset rs;
    gDB().AbrirRecordset(SentenciaComprobanteEnAsiento(TCAlmacenado(TC), Sucursal, Numero, Letra, Cuenta, ConNolock),
                         rs);
    if (rs.Eof()) return false;
    Asiento = vb::Format(util().ValorTexto(rs.Fields(QStringLiteral("Mes_Operativo")).Value()), QStringLiteral("00")) +
              QStringLiteral(" - ") +
              vb::Format(util().ValorTexto(rs.Fields(QStringLiteral("numero asiento")).Value()),
                         QStringLiteral("000000"));
    return true;
}

void Obtener_Nro_Comprobante(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra, bool& Habilitado,
                             bool Verifica, const QString& /*Reservado*/, const QString& UNegocio, bool ConservaTC) {
    if (TC.isEmpty()) return;
    DB_Dll& db = gDB();
    ado::Recordset rs;
    const QString TC4 = TCAlmacenado(TC);

    // A taken number moves past the highest identity of the branch and letter in the trips or stock table.
    const auto porIdentidad = [&](const QString& tabla) {
        return std::vector<vb::Step>{
            [&, tabla] { db.AbrirRecordset(SentenciaExisteIdentidad(tabla, TC4, Sucursal, Numero, Letra), rs); },
            [&, tabla] {
                if (rs.Eof()) return;
                db.AbrirRecordset(SentenciaMaximaIdentidad(tabla, TC4, Sucursal, Letra), rs);
                const vb::Variant u = ultimo(rs);
                if (u.isNull()) return;
                const double ultimoTomado = monto(vb::Mid(util().ValorTexto(u), 5, 8));
                if (ultimoTomado >= monto(Numero)) Numero = ConDigitos(ultimoTomado + 1, 8);
            },
        };
    };
    const std::vector<vb::Step> enAsientos = {
        [&] { db.AbrirRecordset(SentenciaMaximoEnAsientos(TC4, Sucursal, Letra), rs); },
        [&] {
            const vb::Variant u = ultimo(rs);
            if (u.isNull()) {
                Numero = QStringLiteral("00000001");
                return;
            }
            Numero = ConDigitos(monto(util().ValorTexto(u)) + 1, 8);
            if (!esTipo(TC, "CBFP")) return;
            db.AbrirRecordset(SentenciaMaximaIdentidad(QStringLiteral("V_MV_CPTE"), TC4, Sucursal, Letra), rs);
            const vb::Variant v = ultimo(rs);
            if (v.isNull()) return;
            const double ultimoTomado = monto(vb::Mid(util().ValorTexto(v), 5, 8));
            if (ultimoTomado > monto(Numero)) Numero = ConDigitos(ultimoTomado + 1, 8);
        },
    };
    const std::vector<vb::Step> ordenCompra = {
        [&] { db.AbrirRecordset(SentenciaExisteOrdenCompra(TC4, Sucursal, Numero, Letra), rs); },
        [&] {
            if (rs.Eof()) return;
            db.AbrirRecordset(SentenciaMaximaOrdenCompra(TC4, Sucursal, Letra), rs);
            const vb::Variant u = ultimo(rs);
            Numero = u.isNull() ? QStringLiteral("00000001") : ConDigitos(monto(util().ValorTexto(u)) + 1, 8);
        },
    };

    std::vector<vb::Step> verificacion;
    bool seguir = true;
    seguir = EjecutaPasos(
        {[&] {
            const QString tipo = ConservaTC ? TC : TCNumeracion(TC);
            QString hasta = QStringLiteral("99999999");
            Obtener_Nro_Comprobante_Contable(tipo, Sucursal, Numero, Letra, Habilitado, QString(), UNegocio, hasta);
        },
         [&] {
             if (!Verifica) return;
             QString asiento;
             if (esTipo(TC, "VJ")) verificacion = porIdentidad(QStringLiteral("MV_VIAJES"));
             else if (esTipo(TC, "AJP,AJN,VS,IR")) verificacion = porIdentidad(QStringLiteral("V_MV_STOCK"));
             else if (ComprobanteEnAsiento(TC, Sucursal, Numero, Letra, asiento, QString(), true)) verificacion = enAsientos;
             else if (esTipo(TC, kTiposSinLiberar)) return;
             else if (esTipo(TC, "OC")) verificacion = ordenCompra;
             else
                 verificacion = {[&] {
                     int32_t afectados = 0;
                     db.EjecutaConsultaSQL(SentenciaLiberaControl(TC4, Sucursal, Numero, Letra), afectados);
                 }};
         }},
        QStringLiteral("Obtener_Nro_Comprobante"));
    if (seguir && !verificacion.empty()) seguir = EjecutaPasos(verificacion, QStringLiteral("Obtener_Nro_Comprobante"));
    if (seguir) EjecutaPasos({[&] { db.CierraRecordset(rs); }}, QStringLiteral("Obtener_Nro_Comprobante"));
}
