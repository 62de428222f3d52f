/*
 * Gathers the text handling the suite shares: padding codes, reading amounts and numbers, editing
 * statement text, searching lists, transforming stored credentials, and a few operator dialogs.
 * The number readers all start from vb::parseRegionalNumber, so they agree on what counts as a
 * number and differ only in the type they return and in how they treat failure. Encripta and
 * Desencripta depend on the same marker, key and byte stream, and must change together. The
 * methods keep no state between calls.
 */
#include "platform/suite/UtilTextos.h"

#include "platform/suite/ErrorLog.h"
#include "platform/suite/InfoSistema.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCryptographicHash>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace suite {

namespace {

// Each block is the SHA-256 of the key followed by the block number in decimal digits, giving 32
// bytes. A length of 40 takes blocks 0 and 1 and cuts the 64 bytes to 40. Changing the hash, the
// number's form or the order of the two parts would make texts already stored unreadable.
QByteArray keystream(const QByteArray& key, int length) {
    QByteArray out;
    for (quint32 block = 0; out.size() < length; ++block) {
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(key);
        h.addData(QByteArray::number(block));
        out += h.result();
    }
    return out.left(length);
}

// Prefixed to each transformed text; Desencripta decodes only what starts with it, so changing it
// would leave stored texts returned as they are.
const QString kMarca = QStringLiteral("~1");

}  // namespace

QString UtilTextos::JustificaDerecha(const QString& texto, int ancho) const {
    return texto.size() >= ancho ? texto : QString(ancho - texto.size(), QLatin1Char(' ')) + texto;
}

QString UtilTextos::JustificaIzquierda(const QString& texto, int ancho) const {
    // QString::left returns the whole text for a negative count, so without this test a width of
    // -1 would cut nothing.
    if (ancho <= 0) return QString();
    return texto.size() >= ancho ? texto.left(ancho) : texto + QString(ancho - texto.size(), QLatin1Char(' '));
}

QString UtilTextos::FormatoCodigo(const QString& texto, int ancho) const {
    const QString t = texto.trimmed();
    return ancho < 0 ? t : JustificaDerecha(t, ancho);
}

QString UtilTextos::FormatoCodigo(const QString& texto, const QString& ancho) const {
    bool ok = false;
    const int n = ancho.trimmed().toInt(&ok);
    // A width that is no whole number, an empty one included, is passed as -1 and the code comes
    // back trimmed but not padded.
    return FormatoCodigo(texto, ok ? n : -1);
}

vb::Currency UtilTextos::TextoAMoneda(const QString& texto) const {
    // As CCur reads it under the regional settings: with the decimal comma, "1.500" is fifteen hundred.
    const auto n = vb::parseRegionalNumber(texto);
    if (!n) return vb::Currency();
    try {
        return vb::Currency::parse(*n);
    } catch (const vb::Error& e) {
        // Overflow goes on to the caller, since a 0 here would pass for a real amount; other parse
        // errors do give 0.
        if (e.number == vb::err::Overflow) throw;
        return vb::Currency();
    }
}

bool UtilTextos::EsMoneda(const QString& texto, vb::Currency* resultado) const {
    const auto n = vb::parseRegionalNumber(texto);
    if (!n) return false;
    // Here overflow is simply a "no". On false `resultado` keeps the value it had, whereas
    // EsNumero sets it to 0.
    try {
        const vb::Currency valor = vb::Currency::parse(*n);
        if (resultado) *resultado = valor;
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

double UtilTextos::TextoADoble(const QString& texto) const {
    const auto n = vb::parseRegionalNumber(texto);
    return n ? vb::plainNumberToDouble(*n) : 0.0;
}

long long UtilTextos::TextoAEntero(const QString& texto) const {
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<long long>(TextoADoble(texto));
}

bool UtilTextos::EsNumero(const QString& texto, double* resultado) const {
    // The same reading as TextoAMoneda, so a text taken for a number is written as the number it reads as.
    const auto n = vb::parseRegionalNumber(texto);
    if (resultado) *resultado = n ? n->toDouble() : 0.0;
    return n.has_value();
}

QString UtilTextos::ValorTexto(const vb::Variant& valor) const {
    if (valor.isNull() || valor.isEmpty()) return QString();
    return vb::CStr(valor);
}

int UtilTextos::CantidadPalabras(const QString& texto) const {
    // Runs of blanks, tabs or line breaks separate once, and the empty parts at the ends are
    // skipped: "  a   b " counts 2.
    return int(texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size());
}

QString UtilTextos::QuitaCaracteres(const QString& texto, const QString& c1, const QString& c2,
                                    const QString& c3) const {
    QString t = texto;
    // Each argument is removed as a whole string, case respected, not as a set of single
    // characters.
    for (const QString& c : {c1, c2, c3})
        if (!c.isEmpty()) t.remove(c);
    return t;
}

QString UtilTextos::QuitaNulos(const QString& campo) const {
    QString t = campo;
    // The NULs must go first: in "AB", two blanks and a NUL, the blanks end the text only once the
    // NUL is gone. Leading blanks stay, so a right-justified code keeps its width.
    t.remove(QChar(0));
    qsizetype fin = t.size();
    while (fin > 0 && t[fin - 1] == QLatin1Char(' ')) --fin;
    return t.left(fin);
}

QString UtilTextos::Reemplaza(const QString& texto, const QString& buscar, const QString& reemplazo) const {
    // QString::replace with an empty search text would insert the replacement around every
    // character.
    if (buscar.isEmpty()) return texto;
    QString t = texto;
    return t.replace(buscar, reemplazo);
}

QString UtilTextos::ReemplazaTabla(const QString& sentencia, const QString& nombre, const QString& nuevo) const {
    if (nombre.trimmed().isEmpty()) return sentencia;
    // For CLIENTES, neither CLIENTES2 nor dbo.CLIENTES matches, the latter because of the dot
    // before it, while CLIENTES.Id does, so column qualifiers follow the new name. The name is
    // escaped, so its own punctuation is matched literally.
    const QRegularExpression re(QStringLiteral("(?<![\\w@#$.])") + QRegularExpression::escape(nombre.trimmed()) +
                                    QStringLiteral("(?![\\w@#$])"),
                                QRegularExpression::CaseInsensitiveOption);
    QString t = sentencia;
    return t.replace(re, nuevo);
}

QString UtilTextos::LimpiaComillas(const QString& texto) const {
    QString t = texto;
    t.remove(QLatin1Char('\''));
    t.remove(QLatin1Char('"'));
    return t;
}

bool UtilTextos::EstaEnLista(const QString& valor, const QStringList& lista) const {
    for (const QString& e : lista)
        if (e.trimmed().compare(valor.trimmed(), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool UtilTextos::EstaEnLista(const QString& valor, const QString& listaSeparadaPorComas) const {
    // Read in place, empty entries included: the numbering asks it of fixed lists several times a save.
    const QStringView buscado = QStringView(valor).trimmed();
    const QStringView lista(listaSeparadaPorComas);
    for (qsizetype desde = 0, i = 0; i <= lista.size(); ++i) {
        // The position just past the end acts as a last comma and closes the final entry. In "A,
        // B" the entries are cut at 1 and 4, giving "A" and " B", which is trimmed before
        // comparing. An empty `valor` matches an empty entry, and so an empty list too.
        if (i < lista.size() && lista[i] != u',') continue;
        // Case folding keeps every character one character, so only an entry of the same length can match.
        if (i - desde >= buscado.size()) {
            const QStringView entrada = lista.mid(desde, i - desde).trimmed();
            if (entrada.size() == buscado.size() && entrada.compare(buscado, Qt::CaseInsensitive) == 0) return true;
        }
        desde = i + 1;
    }
    return false;
}

QString UtilTextos::FechaSQL(const QString& fecha) const {
    return LiteralFecha(vb::CDate(vb::Variant(fecha)), false);
}

QString UtilTextos::CarpetaConBarra(const QString& carpeta) const {
    return carpeta.endsWith(QLatin1Char('/')) ? carpeta : carpeta + QLatin1Char('/');
}

QString UtilTextos::Encripta(const QString& texto) const {
    if (texto.isEmpty()) return texto;
    const QByteArray plain = texto.toUtf8();
    // The stream is as long as the UTF-8 bytes, which can outnumber the characters.
    const QByteArray ks = keystream(ClaveCifrado().toUtf8(), plain.size());
    QByteArray out(plain.size(), '\0');
    for (int i = 0; i < plain.size(); ++i) out[i] = char(plain[i] ^ ks[i]);
    // The XORed bytes can take any value, so Base64 turns them into plain ASCII that fits a text
    // field.
    return kMarca + QString::fromLatin1(out.toBase64());
}

QString UtilTextos::Desencripta(const QString& texto) const {
    if (!texto.startsWith(kMarca)) return texto;
    const QByteArray data = QByteArray::fromBase64(texto.mid(kMarca.size()).toLatin1());
    const QByteArray ks = keystream(ClaveCifrado().toUtf8(), data.size());
    QByteArray out(data.size(), '\0');
    // XOR with the same stream a second time restores the original bytes, which is why both
    // directions need the same key.
    for (int i = 0; i < data.size(); ++i) out[i] = char(data[i] ^ ks[i]);
    return QString::fromUtf8(out);
}

QString UtilTextos::PideFecha(const QString& texto) const {
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("PideFecha"));
    dialog.setWindowTitle(QStringLiteral("Fecha"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setObjectName(QStringLiteral("calendario"));
    const QDate start = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // Text that does not read as dd/MM/yyyy opens the calendar on today.
    calendar->setSelectedDate(start.isValid() ? start : QDate::currentDate());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(calendar);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Double-clicking a day or pressing Enter on it accepts the dialog, as OK does.
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    if (ui::ShowModal(dialog) != QDialog::Accepted) return QString();
    return calendar->selectedDate().toString(QStringLiteral("dd/MM/yyyy"));
}

void UtilTextos::AjustaFormulario(QWidget*, bool) const {}

void UtilTextos::RelojArena(bool activo) const {
    // Override cursors need a GUI application; under a plain QCoreApplication the call does
    // nothing.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (activo) QApplication::setOverrideCursor(Qt::WaitCursor);
    else while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

int UtilTextos::ManejaError(const vb::Error& error, const QString& rutina) const {
    if (error.number == 0) return 0;
    const QString mensaje = MensajeError(error.number, error.description);
    const QString titulo = error.source + (rutina.isEmpty() ? QString() : QStringLiteral(" - ") + rutina) +
                           QStringLiteral(" Aviso al operador!!!");
    // The box comes before the log because the logged line carries the operator's answer; its time
    // is therefore that of the answer.
    const int respuesta = ui::MsgBox(mensaje, ui::vbAbortRetryIgnore + ui::vbCritical, titulo);
    AgregaLineaLog(RutaLogComun(), LineaLogError(QDateTime::currentDateTime(), rutina, mensaje, respuesta));
    return respuesta;
}

UtilTextos& gUtilTextos() {
    static UtilTextos instance;
    return instance;
}

QString ClaveCifrado() {
    // Read again at each call; a text decodes only under the key it was written with. A variable
    // set but empty counts as not set.
    const QString configured = qEnvironmentVariable("UNIDARIOS_CLAVE_CIFRADO");
    return configured.isEmpty() ? QStringLiteral("unidarios-flota") : configured;
}

}  // namespace suite
