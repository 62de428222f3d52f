#pragma once
// Reading back a written report page the way its readers meet it: in a real browser (Debian's
// chromium-headless-shell, its DOM dumped) and in the program's own web browser stand-in (QTextDocument). Both give
// the rows of the page's detail table (its second table) with each cell's class, text and link targets.
#include <QList>
#include <QString>
#include <QStringList>

struct CeldaPagina {
    QString clase;
    QString texto;      // the text a reader sees, entities resolved
    QStringList hrefs;  // link targets, as the reader took them
    bool negrita = false;  // the stand-in: any bold text in the cell
};
using FilaPagina = QList<CeldaPagina>;

// The real browser: `arranco` false when it cannot start here (the caller skips, saying why); otherwise `motivo`
// empty when it loaded the page.
struct Navegador {
    bool arranco = false;
    QString motivo;
    QString dom;
};
// Dumps the DOM of the page; with `captura` also saves a 1280x720 screenshot there.
Navegador AbreEnNavegador(const QString& pagina, const QString& captura = QString());
// The detail table's rows (caption row first) of a dumped DOM.
QList<FilaPagina> FilasDelDom(const QString& dom);

// The stand-in: the page loaded by vb::WebBrowser; the detail table's rows, caption row first.
QList<FilaPagina> FilasDelDocumento(const class QTextDocument& documento);
