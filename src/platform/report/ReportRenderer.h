#pragma once
// Lays a prepared report out in pages and draws it on a paged device: a PDF writer, a printer or the printer of
// a preview window. Sections never split: one that does not fit in what is left of a page starts the next one.
#include "platform/report/ReportData.h"

#include <QPageLayout>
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

// Writes the report as a PDF document; throws vb::Error (75) when the file cannot be written. The file is
// replaced only when the whole document was written.
void writePdf(const std::shared_ptr<const PreparedReport>& report, const QString& path);

}  // namespace report
