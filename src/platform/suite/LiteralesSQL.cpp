#include "platform/suite/LiteralesSQL.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"

namespace suite {

QString TextoLiteral(const QString& texto) {
    QString t = texto;
    return t.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString PatronLiteral(const QString& texto) {
    QString out;
    for (const QChar c : texto) {
        if (c == u'%' || c == u'_' || c == u'[')
            out += QLatin1Char('[') + c + QLatin1Char(']');
        else
            out += c;
    }
    return TextoLiteral(out);
}

QString IdentificadorDelimitado(const QString& nombre) {
    return QLatin1Char('[') + QString(nombre).replace(QLatin1Char(']'), QStringLiteral("]]")) + QLatin1Char(']');
}

QString LiteralTexto(const QString& texto) {
    // Built in one piece: a save writes some sixty of them.
    const qsizetype comillas = texto.count(QLatin1Char('\''));
    QString out;
    out.reserve(texto.size() + comillas + 2);
    out += QLatin1Char('\'');
    out += comillas == 0 ? texto : TextoLiteral(texto);
    out += QLatin1Char('\'');
    return out;
}

QString NumeroLiteral(const QString& texto) {
    // Written with a point whatever the regional settings, so the literal stays one number.
    return vb::Trim(vb::Str(vb::Variant(vb::Val(texto))));
}

QString LiteralFecha(const QDateTime& fecha, bool conHora) {
    return QLatin1Char('\'') +
           fecha.toString(conHora ? QStringLiteral("yyyyMMdd HH:mm:ss") : QStringLiteral("yyyyMMdd")) +
           QLatin1Char('\'');
}

}  // namespace suite
