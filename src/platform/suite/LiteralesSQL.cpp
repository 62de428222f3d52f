#include "platform/suite/LiteralesSQL.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"

#include <algorithm>

namespace suite {

QString TextoLiteral(const QString& texto) {
    if (!texto.contains(QLatin1Char('\''))) return texto;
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

bool SoloDigitos(const QString& texto) {
    return !texto.isEmpty() && texto.size() <= 15 &&
           std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString NumeroLiteral(const QString& texto) {
    // Digits alone (nearly every call) are the number itself without its leading zeros, as the whole reading below
    // writes it for up to fifteen digits.
    if (SoloDigitos(texto)) {
        qsizetype cero = 0;
        while (cero + 1 < texto.size() && texto[cero] == u'0') ++cero;
        return cero == 0 ? texto : texto.mid(cero);
    }
    // Written with a point whatever the regional settings, so the literal stays one number.
    return vb::Trim(vb::Str(vb::Variant(vb::Val(texto))));
}

namespace {

void dosCifras(char16_t*& out, int v) {
    *out++ = char16_t(u'0' + v / 10);
    *out++ = char16_t(u'0' + v % 10);
}

}  // namespace

QString LiteralFecha(const QDateTime& fecha, bool conHora) {
    const QDate d = fecha.date();
    const QTime t = fecha.time();
    if (!d.isValid() || d.year() < 0 || d.year() > 9999 || (conHora && !t.isValid()))
        return QLatin1Char('\'') +
               fecha.toString(conHora ? QStringLiteral("yyyyMMdd HH:mm:ss") : QStringLiteral("yyyyMMdd")) +
               QLatin1Char('\'');
    // Written in place: every date a statement carries passes here.
    QString s(conHora ? 19 : 10, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(s.data());
    *out++ = u'\'';
    dosCifras(out, d.year() / 100);
    dosCifras(out, d.year() % 100);
    dosCifras(out, d.month());
    dosCifras(out, d.day());
    if (conHora) {
        *out++ = u' ';
        dosCifras(out, t.hour());
        *out++ = u':';
        dosCifras(out, t.minute());
        *out++ = u':';
        dosCifras(out, t.second());
    }
    *out++ = u'\'';
    return s;
}

}  // namespace suite
