#include "platform/controls/WebBrowser.h"

#include "platform/ui/Operator.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace vb {

namespace {
[[noreturn]] void invalidCall() {
    vb::raise(5, QStringLiteral("Llamada a procedimiento o argumento no válido"));
}
}  // namespace

WebBrowser::WebBrowser(QObject* parent, const QString& name) : QObject(parent) { setObjectName(name); }

void WebBrowser::Navigate(const QString& url) {
    if (url.trimmed().compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0) {
        document_.clear();
        return;
    }
    const QUrl address(url);
    QString path = url;
    if (address.isLocalFile())
        path = address.toLocalFile();
    else if (address.scheme().size() > 1)  // "c:" style paths have a one-letter scheme
        invalidCall();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        vb::raise(53, QStringLiteral("No se ha encontrado el archivo"), path);
    const QByteArray bytes = file.readAll();
    // The page's own charset (a byte-order mark or a meta tag) when it states a known one; else the system's
    // code page, as the pages the system writes state none or one no reader knows ("iso - 8859 - 1").
    QString html;
    std::optional<QStringConverter::Encoding> encoding;
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        encoding = QStringConverter::encodingForHtml(bytes);
    } else {
        static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)"),
                                                QRegularExpression::CaseInsensitiveOption);
        const auto m = charset.match(QString::fromLatin1(bytes.left(1024)));
        if (m.hasMatch()) encoding = QStringConverter::encodingForName(m.captured(1).toLatin1().constData());
    }
    if (encoding) {
        QStringDecoder decode(*encoding);
        html = decode(bytes);
    } else {
        html = vb::cp1252::decode(bytes);
    }
    document_.clear();
    document_.setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath() + QLatin1Char('/')));
    document_.setHtml(html);
}

void WebBrowser::ExecWB(int command, int options) {
    (void)options;
    if (command != OLECMDID_PRINTPREVIEW) invalidCall();
    ui::PrintPreview(document_, document_.metaInformation(QTextDocument::DocumentTitle));
}

}  // namespace vb
