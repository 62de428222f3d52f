/*
 * Runs a report from request to output: Imprimir finds and loads the file, parses selection, sort
 * fields and formulas, prepares the data once, then hands the shared PreparedReport to a preview,
 * a printer, a mail program or a PDF file. Destination, folder, printer name and list formulas are
 * state of the object and carry over between calls. Problems are raised as vb errors, except those
 * met while a preview repaints, which appear in a message box.
 */
#include "platform/report/ImpresorReportes.h"

#include "platform/report/DataSource.h"
#include "platform/report/ReportData.h"
#include "platform/report/ReportFile.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/Operator.h"
#include "platform/vb/App.h"
#include "platform/vb/Error.h"

#include <QDir>
#include <QGuiApplication>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>

namespace report {

namespace {

// A file-name-safe form of a report name, for the attachment.
QString safeName(const QString& name) {
    // Each character other than a letter, digit, hyphen or underscore becomes an underscore, so
    // "Libro 1/2" gives "Libro_1_2". The result is cut to 60 characters, and an empty name gets a
    // fixed one.
    QString out;
    for (QChar c : name) out += c.isLetterOrNumber() || c == u'-' || c == u'_' ? c : QChar(u'_');
    return out.isEmpty() ? QStringLiteral("informe") : out.left(60);
}

void showPreview(const std::shared_ptr<const PreparedReport>& prepared, QList<QPointer<QWidget>>& windows) {
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setDocName(prepared->def.name);
    // Measuring here also evaluates every value, so a bad one fails now and not inside the window.
    const QPageLayout page = ReportRenderer(prepared).pageLayout(*printer);
    printer->setPageLayout(page);
    auto* dialog = new QPrintPreviewDialog(printer);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    dialog->setWindowTitle(QStringLiteral("Vista previa - %1").arg(prepared->def.name));
    // The dialog does not own a printer passed to it. The destroyed signal comes from the QObject
    // destructor, after the dialog's own destructor has run, so the printer outlives its last use
    // there.
    QObject::connect(dialog, &QObject::destroyed, [printer] { delete printer; });
    // The lambda's copy of the shared pointer keeps the prepared data alive as long as the window,
    // long after Imprimir has returned. Errors are caught here because this runs from Qt's event
    // handling, where an exception must not escape.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [prepared](QPrinter* target) {
        try {
            ReportRenderer(prepared).render(*target);
        } catch (const vb::Error& e) {
            ui::MsgBox(e.description, ui::vbCritical, QStringLiteral("Vista previa"));
        }
    });
    // Readable as it opens: most of the screen, the page as wide as the window.
    if (const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Nine tenths of the available area each way: 1920 by 1040 gives a window of 1728 by 936,
        // which the next line centres.
        dialog->resize(area.width() * 9 / 10, area.height() * 9 / 10);
        dialog->move(area.center() - dialog->rect().center());
    }
    if (auto* view = dialog->findChild<QPrintPreviewWidget*>()) view->fitToWidth();
    // Closed windows have turned their QPointer null, since the dialog deletes itself on close;
    // dropping those entries keeps the list from growing with each preview.
    windows.removeAll(nullptr);
    windows.append(dialog);
    dialog->show();
}

void print(const std::shared_ptr<const PreparedReport>& prepared, const QString& name) {
    QPrinterInfo info;
    if (name.trimmed().isEmpty()) {
        info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            vb::raise(err::Printer,
                      QStringLiteral("No hay una impresora predeterminada para imprimir el informe «%1»")
                          .arg(prepared->def.name),
                      errorSource());
    } else {
        for (const QPrinterInfo& p : QPrinterInfo::availablePrinters())
            if (p.printerName().compare(name.trimmed(), Qt::CaseInsensitive) == 0) info = p;
        if (info.isNull())
            vb::raise(err::Printer, QStringLiteral("No se encuentra la impresora «%1»").arg(name.trimmed()),
                      errorSource());
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(prepared->def.name);
    ReportRenderer(prepared).render(printer);
    // Checked after rendering, because the printer's state shows whether the job failed or was
    // aborted while it was produced.
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        vb::raise(
            err::Printer,
            QStringLiteral("La impresora «%1» no aceptó el informe «%2»").arg(info.printerName(), prepared->def.name),
            errorSource());
}

void mail(const std::shared_ptr<const PreparedReport>& prepared, const QString& program) {
    // The mail program reads the file after we return, so it stays in the private temporary folder.
    const QString pdf = vb::App::createTempFile(safeName(prepared->def.name) + u'-', QStringLiteral(".pdf"));
    writePdf(prepared, pdf);
    // Passed as a list without a shell, so a report name with blanks or quotes stays a single
    // argument.
    const QStringList args{QStringLiteral("--subject"), prepared->def.name, QStringLiteral("--attach"), pdf};
    // Only a failure to start is noticed here; the detached program's later result is not.
    if (!QProcess::startDetached(program, args))
        vb::raise(err::FileAccess,
                  QStringLiteral("No se pudo abrir el programa de correo «%1» para enviar el informe «%2»")
                      .arg(program, prepared->def.name),
                  errorSource());
}

}  // namespace

ImpresorReportes::ImpresorReportes() = default;
ImpresorReportes::~ImpresorReportes() = default;

QString ImpresorReportes::CarpetaReportes() const {
    return carpeta_.isEmpty() ? vb::App::path() + QStringLiteral("/reports") : carpeta_;
}

void ImpresorReportes::Formulas(QStringList& lista, short& desde) {
    // Starts from an empty set, so each call replaces the previous list and does not add to it.
    formulas_ = FormulaSet();
    // A negative index counts as 0 and one past the end leaves no formulas. With three items and
    // desde 1, the second and third are read.
    formulas_.setAll(lista.mid(std::max<short>(desde, 0)));
}

void ImpresorReportes::Imprimir(const QString& reporte, const QStringList& orden, const QString& seleccion,
                                const QString& /*conexion*/, const std::optional<QString>& f1,
                                const std::optional<QString>& f2, const std::optional<QString>& f3,
                                const std::optional<QString>& f4, const std::optional<QString>& f5, const QString& s1,
                                const QString& s2, const QString& s3) {
    const QString folder = CarpetaReportes();
    QString path = resolveReportFile(reporte, folder);
    // The second lookup is for bare keys only; a name containing a slash or backslash is tried
    // once.
    if (path.isEmpty() && !reporte.contains(u'/') && !reporte.contains(u'\\'))
        path = resolveReportFile(reporte, QDir(folder).filePath(QStringLiteral("reports")));
    if (path.isEmpty())
        vb::raise(vb::err::FileNotFound,
                  QStringLiteral("No se encuentra el informe «%1» (carpeta de informes: %2)")
                      .arg(reporte, QDir::toNativeSeparators(folder)),
                  errorSource());
    const ReportDefinition def = loadReportFile(path);
    const SelectionFormula selection = SelectionFormula::parse(seleccion);
    QList<SortField> sorts;
    // Entries that parseSortField does not recognise are skipped without an error; the rest keep
    // their order.
    for (const QString& o : orden)
        if (auto s = parseSortField(o)) sorts.append(*s);
    // Works on a copy, so f1 to f5 override the list for this call and leave formulas_ unchanged
    // for the next.
    FormulaSet formulas = formulas_;
    for (const auto& f : {f1, f2, f3, f4, f5})
        if (f)
            if (auto parsed = parseFormula(*f)) formulas.set(*parsed);

    // Runs before the destination is looked at, so a missing data source or a bad report fails
    // first, and an unknown destination or blank PDF name is reported only afterwards.
    auto prepared = prepareReport(def, selection, sorts, formulas, {s1, s2, s3}, dataSource());
    if (destino_ == DestinoPantalla())
        showPreview(prepared, previews_);
    else if (destino_ == DestinoImpresora())
        print(prepared, impresora_);
    else if (destino_ == DestinoCorreo())
        mail(prepared, programaCorreo_);
    else if (destino_ == DestinoArchivo()) {
        if (archivo_.trimmed().isEmpty())
            vb::raise(vb::err::BadFileName,
                      QStringLiteral("Falta el nombre del archivo PDF para el informe «%1»").arg(def.name),
                      errorSource());
        writePdf(prepared, archivo_);
    } else {
        vb::raise(vb::err::InvalidProcedureCall, QStringLiteral("Destino de impresión desconocido (%1)").arg(destino_),
                  errorSource());
    }
}

// Resets only the journal-entry flag; the argument is ignored.
void ImpresorReportes::CierreImpresion(short& /*valor*/) { opcionAsientos_ = false; }

QList<QWidget*> ImpresorReportes::VentanasVistaPrevia() const {
    QList<QWidget*> out;
    for (const auto& w : previews_)
        if (w) out.append(w);
    return out;
}

namespace {
// Returns a reference to the static pointer itself, which lets ReiniciaImpresorReportes put
// another instance in its place. The instance is on the heap and is not destroyed at program exit.
ImpresorReportes*& shared() {
    static ImpresorReportes* instance = new ImpresorReportes;
    return instance;
}
}  // namespace

ImpresorReportes& gImpresorReportes() { return *shared(); }

void ReiniciaImpresorReportes() {
    // The windows go first because the object holds only QPointers and its destructor would leave
    // them open. The loop runs over a separate list, so deleting a window does not disturb it.
    // References obtained earlier from gImpresorReportes() are invalid after this function.
    for (QWidget* w : shared()->VentanasVistaPrevia()) delete w;
    delete shared();
    shared() = new ImpresorReportes;
}

}  // namespace report
