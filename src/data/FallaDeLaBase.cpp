#include "data/FallaDeLaBase.h"

#include "platform/ado/Constants.h"

namespace {

constexpr int kTiempoDeBloqueo = 1222;

}  // namespace

bool EsFallaDeLaBase(const ado::Error& e) {
    if (ado::isLostConnection(e)) return true;
    switch (e.NativeError) {
    case kTiempoDeBloqueo:
    case 1205:   // chosen as a deadlock's victim: the server rolled the transaction back
    case 1105:   // no room in the data file
    case 9002:   // no room in the transaction log
    case 823:    // I/O error
    case 824:    // the file is damaged
    case 825:
    case 3906:   // the database is read-only
    case 3930:   // the transaction can no longer be committed
    case 5120:   // the file cannot be opened
        return true;
    default: break;
    }
    const QString estado = e.SQLState.toUpper();
    return estado.startsWith(QLatin1String("08")) || estado == u"HYT00" || estado == u"HYT01" || estado == u"40001";
}

std::optional<vb::Error> FallaDeLaBase(const ado::Connection& cn) {
    for (const ado::Error& e : cn.Errors())
        if (EsFallaDeLaBase(e)) return vb::Error(e.NativeError ? e.NativeError : e.Number, e.Description, e.Source);
    if (cn.State() != ado::adStateOpen)
        return vb::Error(ado::err::ObjectClosed, QStringLiteral("Se perdió la conexión con la base de datos."));
    return std::nullopt;
}

std::optional<vb::Error> FallaDeLaTransaccion(const ado::Connection& cn) {
    if (std::optional<vb::Error> falla = FallaDeLaBase(cn)) return falla;
    if (!cn.InTransaction())
        return vb::Error(ado::err::ConnectionInvalid,
                         QStringLiteral("La base de datos terminó la transacción: no se grabó nada."));
    return std::nullopt;
}

vb::Error FallaParaElOperador(const vb::Error& falla, const QString& queHacia) {
    if (falla.number == kTiempoDeBloqueo)
        return vb::Error(falla.number,
                         QStringLiteral("Otro puesto está grabando: ") + queHacia + QStringLiteral(". Intente nuevamente."),
                         falla.source);
    return falla;
}
