/*
 * Reads a report page back as rows of cells, so that tests can compare what a browser makes of it.
 * One path runs headless Chromium, takes its DOM as text and cuts it up with regular expressions;
 * the other walks the tables of a QTextDocument. Both give the same row type, but the DOM keeps
 * short rows and cell classes, while the document pads short rows to the table's width and leaves
 * the class unset. A caller of the Chromium path must look at arranco and motivo before it uses
 * dom.
 */
#include "PaginaHTML.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <unistd.h>

namespace {

// The ampersand goes last: "&amp;lt;" must become the text "&lt;", and decoding it first would
// turn it into "<".
QString sinEntidades(QString s) {
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&nbsp;"), QString(QChar(0xA0)));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

}  // namespace

// Three outcomes: arranco false with a motivo when the browser could not be started, arranco true
// with a motivo when the load failed, and an empty motivo when dom can be used.
Navegador AbreEnNavegador(const QString& pagina, const QString& captura) {
    Navegador n;
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("chromium-headless-shell"));
    if (programa.isEmpty()) {
        n.motivo = QStringLiteral("chromium-headless-shell is not installed (scripts/install-deps.sh installs it)");
        return n;
    }
    // A throwaway profile, deleted on return, keeps runs from sharing browser state.
    QTemporaryDir perfil;
    QStringList argumentos = {QStringLiteral("--disable-gpu"), QStringLiteral("--user-data-dir=") + perfil.path()};
    if (geteuid() == 0) argumentos << QStringLiteral("--no-sandbox");  // the sandbox refuses to run as root
    if (!captura.isEmpty())
        argumentos << QStringLiteral("--screenshot=") + captura << QStringLiteral("--window-size=1280,720");
    argumentos << QStringLiteral("--dump-dom") << QUrl::fromLocalFile(QFileInfo(pagina).absoluteFilePath()).toString();
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForStarted(10000)) {
        n.motivo = QStringLiteral("chromium-headless-shell did not start: ") + p.errorString();
        return n;
    }
    n.arranco = true;
    const bool termino = p.waitForFinished(60000);
    // Output that arrived before the time limit is still read below, but motivo marks the run as
    // failed.
    if (!termino) p.kill();
    n.dom = QString::fromUtf8(p.readAllStandardOutput());
    // An empty DOM counts as a failure even when the exit code is 0.
    if (!termino || p.exitCode() != 0 || n.dom.isEmpty())
        n.motivo = QStringLiteral("chromium-headless-shell could not load the page: ") +
                   QString::fromLocal8Bit(p.readAllStandardError()).right(500);
    return n;
}

QList<FilaPagina> FilasDelDom(const QString& dom) {
    // The browser writes its DOM back normalised: lower-case tags, quoted attributes, text escaped.
    static const QRegularExpression tabla(QStringLiteral("<table class=\"TableDetalles\"[^>]*>(.*?)</table>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression fila(QStringLiteral("<tr>(.*?)</tr>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression celda(QStringLiteral("<td(?: class=\"([^\"]*)\")?[^>]*>(.*?)</td>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression enlace(QStringLiteral("<a href=\"([^\"]*)\""));
    static const QRegularExpression marca(QStringLiteral("<[^>]*>"));
    QList<FilaPagina> filas;
    // Takes the first table of that class. The lazy patterns stop at the nearest closing tag, so
    // they need a table without others nested in it.
    const auto t = tabla.match(dom);
    if (!t.hasMatch()) return filas;
    for (auto f = fila.globalMatch(t.captured(1)); f.hasNext();) {
        FilaPagina cells;
        for (auto c = celda.globalMatch(f.next().captured(1)); c.hasNext();) {
            const auto m = c.next();
            CeldaPagina x;
            x.clase = m.captured(1);
            for (auto a = enlace.globalMatch(m.captured(2)); a.hasNext();) x.hrefs << sinEntidades(a.next().captured(1));
            // Tags are removed before entities are decoded; the other way round, an escaped
            // "&lt;b&gt;" in the data would be deleted as a tag.
            x.texto = sinEntidades(QString(m.captured(2)).remove(marca));
            x.negrita = m.captured(2).contains(QLatin1String("<b>"));
            cells << x;
        }
        filas << cells;
    }
    return filas;
}

QList<FilaPagina> FilasDelDocumento(const QTextDocument& documento) {
    QList<QTextTable*> tablas;
    for (QTextFrame* f : documento.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f)) tablas << t;
    QList<FilaPagina> filas;
    // The data is in the second top-level table, after the title table; with fewer than two there
    // are no rows to return.
    if (tablas.size() < 2) return filas;
    QTextTable* t = tablas[1];
    for (int r = 0; r < t->rows(); ++r) {
        FilaPagina cells;
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            CeldaPagina x;
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                const QTextFrame* dentro = it.currentFrame();
                // Nested frames are skipped, so just the cell's own text blocks count.
                if (dentro) continue;
                const QTextBlock b = it.currentBlock();
                if (!x.texto.isEmpty()) x.texto += QLatin1Char('\n');
                x.texto += b.text();
                for (auto fr = b.begin(); !fr.atEnd(); ++fr) {
                    const QTextCharFormat fmt = fr.fragment().charFormat();
                    // One link can be split over several fragments when the format changes, so a
                    // target already noted is not added again.
                    if (fmt.isAnchor() && !x.hrefs.contains(fmt.anchorHref())) x.hrefs << fmt.anchorHref();
                    if (fmt.fontWeight() >= QFont::Bold) x.negrita = true;
                }
            }
            cells << x;
        }
        filas << cells;
    }
    return filas;
}
