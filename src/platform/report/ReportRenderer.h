#pragma once
// Lays a prepared report out in pages and draws it on a paged device: a PDF writer, a printer or the printer of
// a preview window. Sections never split: one that does not fit in what is left of a page starts the next one.
#include "platform/report/ReportData.h"

#include <QPageLayout>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPaintDevice;

namespace report {

class ReportRenderer {
public:
    explicit ReportRenderer(std::shared_ptr<const PreparedReport> report);
    ~ReportRenderer();

    // The page of the report; a roll report is one page as long as its content measured on `device`.
    QPageLayout pageLayout(const QPaintDevice& device) const;
    // Sets the page layout on the device, draws every page and returns how many there were.
    // Throws vb::Error when the device cannot be painted on or a value cannot be shown.
    int render(QPagedPaintDevice& device) const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// A text that its box cuts as a page is drawn: wider or taller than the box and neither wrapped nor grown.
struct ClippedText {
    QString report;  // the report's name
    int line = 0;    // the element's line in the report file
    QString field;   // the element's text as the file writes it ("{AUX_MV_CPTE.COLUMNA4}")
    QString text;    // what it printed
};
// Told of every clipped text as pages are drawn, whatever the destination; none by default. The report check of
// the tests listens to it. Replaces the observer before it; an empty function removes it.
void setClipObserver(std::function<void(const ClippedText&)> observer);

// Writes the report as a PDF document; throws vb::Error (75) when the file cannot be written. The file is
// replaced only when the whole document was written.
void writePdf(const std::shared_ptr<const PreparedReport>& report, const QString& path);

}  // namespace report
