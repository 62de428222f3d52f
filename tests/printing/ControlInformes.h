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
