#pragma once
// The text of a report preview, as pdftotext reads it from the PDF the preview's printer writes.
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QString>
#include <QWidget>

// The text of a PDF file as pdftotext -layout reads it.
inline QString textoDePdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString textoDeVistaPrevia(QWidget* ventana, const QString& pdf) {
    auto* dialogo = qobject_cast<QPrintPreviewDialog*>(ventana);
    if (!dialogo) return {};
    QPrinter* impresora = dialogo->printer();
    impresora->setOutputFormat(QPrinter::PdfFormat);
    impresora->setOutputFileName(pdf);
    emit dialogo->paintRequested(impresora);
    return textoDePdf(pdf);
}
