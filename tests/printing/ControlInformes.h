#pragma once
// The report check beside the form layout check: while it lives, every text the report renderer cuts as it draws a
// page (wider or taller than its box, neither wrapped nor grown) is kept as "report, line N, field: «text»". And
// what a printed page shows: its PNG under the test artefacts, and the values printed after a label.
#include "LayoutCheck.h"
#include "platform/report/ReportRenderer.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

class RecortesDeInformes {
public:
    RecortesDeInformes() {
        report::setClipObserver([this](const report::ClippedText& c) {
            // A page drawn again (a preview and its PDF) tells its cuts again: each is kept once.
            const QString recorte = QStringLiteral("%1, línea %2, %3: «%4»").arg(c.report).arg(c.line).arg(c.field, c.text);
            if (!lista.contains(recorte)) lista << recorte;
        });
    }
    ~RecortesDeInformes() { report::setClipObserver({}); }
    RecortesDeInformes(const RecortesDeInformes&) = delete;
    RecortesDeInformes& operator=(const RecortesDeInformes&) = delete;
    QStringList lista;
};

// A page of a PDF (the first unless told) as <artefact>.png in the test artefacts, to be looked at.
inline void PngDeArtefacto(const QString& pdf, const QString& artefacto, int pagina = 1) {
    QDir().mkpath(TestArtefactsFolder());
    QProcess p;
    const QString n = QString::number(pagina);
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
                                         QStringLiteral("-f"), n, QStringLiteral("-l"), n,
                                         QStringLiteral("-singlefile"), pdf,
                                         TestArtefactsFolder() + QLatin1Char('/') + artefacto});
    p.waitForFinished(60000);
}

// The text of each page of a PDF in the order it is drawn (pages part at the form feed): the lines of a wrapped text
// follow one another, not interleaved with the columns beside them.
inline QStringList PaginasDePdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(QChar(0x0c));
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
    return paginas;
}

// A text without its blanks and line breaks: a wrapped or broken text reads as it was staged.
inline QString SinBlancos(QString t) {
    t.replace(QChar(0xFB01), QLatin1String("fi")).replace(QChar(0xFB02), QLatin1String("fl"));
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    return t;
}

// The pages after the first that lack one of the detail's column titles, as "report, página N: title".
inline QStringList PaginasSinTitulos(const QString& informe, const QStringList& paginas, const QStringList& titulos) {
    QStringList faltas;
    for (qsizetype i = 1; i < paginas.size(); ++i)
        for (const QString& t : titulos)
            if (!paginas[i].contains(t)) faltas << QStringLiteral("%1, página %2: sin «%3»").arg(informe).arg(i + 1).arg(t);
    return faltas;
}

// The texts a printout should show and does not, as "report: text"; each is looked for without blanks, so a text
// wrapped over lines or broken at its box's edge counts as printed.
inline QStringList TextosNoImpresos(const QString& informe, const QStringList& paginas, const QStringList& textos) {
    const QString todo = SinBlancos(paginas.join(QString()));
    QStringList faltas;
    for (const QString& t : textos)
        if (!todo.contains(SinBlancos(t))) faltas << QStringLiteral("%1: no imprime «%2»").arg(informe, t);
    return faltas;
}

// The values a page prints after a label on the line that holds it (pdftotext's layout): the rest of the line, cut
// where the page leaves a gap. "Total comprobantes   121.000,00   0,00" gives {"121.000,00", "0,00"}. The "fi" and
// "fl" that the PDF's text reads as one ligature are two letters again.
inline QStringList ValoresTras(const QString& pagina, const QString& etiqueta) {
    const QString letras = QString(pagina)
                               .replace(QChar(0xFB01), QLatin1String("fi"))
                               .replace(QChar(0xFB02), QLatin1String("fl"));
    for (const QString& linea : letras.split(QLatin1Char('\n'))) {
        const qsizetype i = linea.indexOf(etiqueta);
        if (i < 0) continue;
        return linea.mid(i + etiqueta.size()).trimmed().split(QRegularExpression(QStringLiteral("\\s{2,}")),
                                                              Qt::SkipEmptyParts);
    }
    return {};
}
inline QString ValorTras(const QString& pagina, const QString& etiqueta) {
    return ValoresTras(pagina, etiqueta).value(0);
}

// The text of each page of a PDF as it is laid out on the page (pdftotext's layout): a row's cells on one line.
inline QStringList PaginasConDisposicion(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(QChar(0x0c));
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
    return paginas;
}

// The words of the pages, the "fi" and "fl" ligatures read as two letters.
inline QStringList PalabrasDe(const QStringList& paginas) {
    QString t = paginas.join(QLatin1Char('\n'));
    t.replace(QChar(0xFB01), QLatin1String("fi")).replace(QChar(0xFB02), QLatin1String("fl"));
    return t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The currency a printout names for its figures ("Importes en <moneda>"), when it is not the currency they are staged
// in, as "report, página N: ..."; a printout that names none is told too.
inline QStringList MonedasQueNoCoinciden(const QString& informe, const QStringList& paginas, const QString& moneda) {
    static const QRegularExpression etiqueta(QStringLiteral("Importes\\s+en\\s+(\\S+)"));
    QStringList faltas;
    bool nombra = false;
    for (qsizetype i = 0; i < paginas.size(); ++i)
        for (auto it = etiqueta.globalMatch(paginas[i]); it.hasNext();) {
            const QString dice = it.next().captured(1);
            nombra = true;
            if (dice != moneda)
                faltas << QStringLiteral("%1, página %2: «Importes en %3» sobre importes en %4")
                              .arg(informe)
                              .arg(i + 1)
                              .arg(dice, moneda);
        }
    if (!nombra) faltas << QStringLiteral("%1: no dice «Importes en %2»").arg(informe, moneda);
    return faltas;
}

// A voucher whose first page does not name its kind in words beside its letter and number.
inline QStringList TituloSinTipo(const QString& informe, const QStringList& paginas, const QString& tipo,
                                 const QString& letra, const QString& numero) {
    const QString pagina = paginas.value(0);
    const QStringList palabras = PalabrasDe({pagina});
    if (pagina.contains(tipo) && pagina.contains(numero) && palabras.contains(letra)) return {};
    return {QStringLiteral("%1: el título no dice «%2 %3 %4»").arg(informe, tipo, letra, numero)};
}

// The staged lines (article code, quantity) whose row does not print the quantity: the row is the layout line that
// holds the article's code, the quantity one of its words.
inline QStringList CantidadesNoImpresas(const QString& informe, const QStringList& paginas,
                                        const QList<QPair<QString, QString>>& lineas) {
    QStringList faltas;
    for (const auto& [codigo, cantidad] : lineas) {
        bool impresa = false;
        for (const QString& pagina : paginas)
            for (const QString& linea : pagina.split(QLatin1Char('\n')))
                if (PalabrasDe({linea}).contains(codigo) && PalabrasDe({linea}).contains(cantidad)) impresa = true;
        if (!impresa) faltas << QStringLiteral("%1: el renglón %2 no imprime su cantidad %3").arg(informe, codigo, cantidad);
    }
    return faltas;
}

// The totals an entry's last page does not print, each looked for after its label on one line.
inline QStringList TotalesNoImpresos(const QString& informe, const QStringList& paginas,
                                     const QList<QPair<QString, QString>>& totales) {
    QStringList faltas;
    const QString ultima = paginas.value(paginas.size() - 1);
    for (const auto& [etiqueta, importe] : totales) {
        bool impreso = false;
        for (const QString& linea : ultima.split(QLatin1Char('\n'))) {
            const qsizetype i = linea.indexOf(etiqueta);
            if (i >= 0 && PalabrasDe({linea.mid(i + etiqueta.size())}).contains(importe)) impreso = true;
        }
        if (!impreso) faltas << QStringLiteral("%1: la última página no imprime «%2 %3»").arg(informe, etiqueta, importe);
    }
    return faltas;
}

// The ordinary words (narrower than their box) that a printout breaks: each must be one word of the pages.
inline QStringList PalabrasPartidas(const QString& informe, const QStringList& paginas, const QStringList& palabras) {
    const QStringList impresas = PalabrasDe(paginas);
    QStringList faltas;
    for (const QString& p : palabras)
        if (!impresas.contains(p)) faltas << QStringLiteral("%1: parte la palabra «%2»").arg(informe, p);
    return faltas;
}
