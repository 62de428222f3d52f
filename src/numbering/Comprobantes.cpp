/*
 * Puts the texts of a voucher into the forms the numbering code compares, stores and calculates
 * with, and cuts an identity back into its parts. The one value kept between calls is the
 * talonario behind gTalonarioActual, a reference that validation writes and registration reads
 * later on the same thread.
 */
#include "numbering/Comprobantes.h"

#include "data/Configuracion.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

QString TCAlmacenado(const QString& TC) { return suite::gUtilTextos().FormatoCodigo(vb::UCase(vb::Trim(TC)), 4); }

bool LetraValida(const QString& Letra) {
    const QString l = vb::Trim(Letra);
    // The length test is needed because contains alone would also accept an empty text or a run
    // such as "AB".
    return l.size() == 1 && QStringLiteral("ABCERXM").contains(l, Qt::CaseInsensitive);
}

QString TCNumeracion(const QString& TC) {
    QString aux;
    const QString compartido = vb::Trim(Cfg(QStringLiteral("NUM_") + vb::Trim(TC), aux, QStringLiteral("DATOS")));
    return compartido.isEmpty() ? TC : compartido;
}

int16_t& gTalonarioActual() {
    thread_local int16_t talonario = 0;
    return talonario;
}

// Mid counts from 1: the branch takes positions 1 to 4, the number 5 to 12 and the letter 13.
QString SucursalDeId(const QString& IdComprobante) { return vb::Mid(IdComprobante, 1, 4); }
QString NumeroDeId(const QString& IdComprobante) { return vb::Mid(IdComprobante, 5, 8); }
QString LetraDeId(const QString& IdComprobante) { return vb::Mid(IdComprobante, 13, 1); }

QString ConDigitos(double numero, int digitos) { return vb::Format(vb::Variant(numero), QString(digitos, QLatin1Char('0'))); }

double ValorNumerico(const vb::Variant& valor) {
    switch (valor.type()) {
        case vb::VarType::Empty:
        case vb::VarType::Null: return 0;
        // A whole number's text reads back as the same number: no text is made for it.
        case vb::VarType::Long: return valor.longValue();
        case vb::VarType::Integer: return valor.integerValue();
        default: return suite::gUtilTextos().TextoADoble(suite::gUtilTextos().ValorTexto(valor));
    }
}
