/*
 * Exports the rows of a table or a query to an Excel workbook chosen in a save dialog. Rows are
 * fetched first, then written with libxlsxwriter to a temporary file in the destination's folder,
 * which takes the final name only when the workbook has closed without error. The sheet has the
 * title in its first row, the column names in the second and the data from the third on. Problems
 * are shown to the operator in a message box and give false; cancelling gives false without a
 * message.
 */
#include "ExportaPlanilla.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/suite/DialogoArchivo.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <memory>
#include <optional>

namespace {

const QString kTituloAviso = QStringLiteral("Exportar a planilla");

// Excel's own limits: a longer text is refused, more rows do not fit a sheet.
constexpr int kMaxTexto = 32767;
constexpr int kMaxFilas = 1048576;
// Rows written between two looks at the progress window.
constexpr int kPasoProgreso = 200;

// "dbo.MA_UNIDARIOS" -> "[dbo].[MA_UNIDARIOS]": each part a delimited identifier, so the name stays a name.
QString IdentificadorTabla(const QString& tabla) {
    QStringList partes;
    for (QString p : tabla.trimmed().split(QLatin1Char('.'))) {
        p = p.trimmed();
        // Brackets already there are taken off first, so they do not end up inside the delimited
        // name.
        if (p.startsWith(QLatin1Char('[')) && p.endsWith(QLatin1Char(']'))) p = p.mid(1, p.size() - 2);
        partes << suite::IdentificadorDelimitado(p);
    }
    return partes.join(QLatin1Char('.'));
}

// A file name proposed from the title: letters, digits, blanks and a few signs.
QString NombrePropuesto(const QString& titulo) {
    QString n = titulo;
    // Replacing the slash matters most, as it would otherwise read as a folder: "Ventas 03/2024"
    // gives "Ventas 03_2024.xlsx".
    n.replace(QRegularExpression(QStringLiteral("[^\\w .()-]")), QStringLiteral("_"));
    n = n.trimmed();
    return (n.isEmpty() ? QStringLiteral("planilla") : n) + QStringLiteral(".xlsx");
}

// Cuts the text to Excel's limit, so one long value is shortened instead of stopping the export
// with an error.
QByteArray Utf8(const QString& texto) { return texto.left(kMaxTexto).toUtf8(); }

void Falla(const QString& mensaje) {
    ui::MsgBox(QStringLiteral("No se pudo exportar la planilla.\n") + mensaje, ui::vbCritical, kTituloAviso);
}

// Closes the book when an early return drops it. Closing is also what frees it, so a book must be
// closed exactly once.
struct CierraLibro {
    void operator()(lxw_workbook* libro) const {
        if (libro) workbook_close(libro);
    }
};

}  // namespace

bool ExportaPlanilla::ExportaConsulta(const QString& tabla, const QString& cadenaConexion, const QString& titulo) {
    return Exporta(QStringLiteral("SELECT * FROM ") + IdentificadorTabla(tabla), tabla, cadenaConexion, titulo);
}

// The statement runs as it is given, and the title also serves as the name of the source in
// messages.
bool ExportaPlanilla::ExportaSentencia(const QString& sentencia, const QString& cadenaConexion, const QString& titulo) {
    return Exporta(sentencia, titulo, cadenaConexion, titulo);
}

bool ExportaPlanilla::Exporta(const QString& sentencia, const QString& origen, const QString& cadenaConexion,
                              const QString& titulo) {
    suite::DialogoArchivo dialogo;
    dialogo.TituloDialogo = kTituloAviso;
    dialogo.FiltroArchivos = QStringLiteral("Planilla de Excel|*.xlsx");
    dialogo.CarpetaInicial = QDir::homePath();
    dialogo.NombreArchivo = NombrePropuesto(titulo);
    dialogo.MuestraGuardar();
    if (dialogo.DialogoCancelado()) return false;
    QString destino = dialogo.ArchivoElegido();
    // Adds the extension unless it is there in some case: "informe.v2" becomes "informe.v2.xlsx".
    if (QFileInfo(destino).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
        destino += QStringLiteral(".xlsx");

    // The rows are read whole before anything is written, so a failed read leaves no file behind.
    ado::Connection conexion;
    // Declared after the connection, so it is destroyed before it.
    ado::Recordset rs;
    try {
        conexion.Open(cadenaConexion);
        rs.Open(sentencia, conexion, ado::adOpenStatic, ado::adLockReadOnly);
    } catch (const vb::Error& e) {
        Falla(e.description);
        return false;
    }
    if (rs.State() != ado::adStateOpen) {
        Falla(QStringLiteral("No se pudieron leer las filas de ") + origen + QStringLiteral("."));
        return false;
    }
    const int total = rs.RecordCount();
    // The title and the heading take two rows, so at most 1048574 data rows fit.
    if (total + 2 > kMaxFilas) {
        Falla(QStringLiteral("La tabla tiene más filas de las que caben en una hoja (%1).").arg(total));
        return false;
    }

    // Written under a private name beside the destination and moved over it only once complete.
    QTemporaryFile temporal(QFileInfo(destino).absolutePath() + QStringLiteral("/.planilla-XXXXXX.xlsx"));
    // Opening creates the file and fixes its real name. It is then closed because the library
    // opens it again by its path; the object still deletes it on return while auto-remove is on.
    if (!temporal.open()) {
        Falla(QStringLiteral("No se puede escribir en la carpeta ") + QFileInfo(destino).absolutePath() +
              QStringLiteral("."));
        return false;
    }
    temporal.close();
    const QByteArray rutaTemporal = QFile::encodeName(temporal.fileName());

    // Declared after the temporary file, so on an early return the book is closed first and the
    // file is deleted afterwards.
    std::unique_ptr<lxw_workbook, CierraLibro> libro(workbook_new(rutaTemporal.constData()));
    lxw_worksheet* hoja = libro ? workbook_add_worksheet(libro.get(), nullptr) : nullptr;
    if (!hoja) {
        Falla(QStringLiteral("No se pudo crear el libro."));
        return false;
    }
    // Formats belong to the book and are freed with it.
    lxw_format* fTitulo = workbook_add_format(libro.get());
    format_set_bold(fTitulo);
    format_set_font_size(fTitulo, 14);
    lxw_format* fCabecera = workbook_add_format(libro.get());
    format_set_bold(fCabecera);
    format_set_bottom(fCabecera, LXW_BORDER_THIN);
    lxw_format* fFecha = workbook_add_format(libro.get());
    format_set_num_format(fFecha, "dd/mm/yyyy");
    lxw_format* fFechaHora = workbook_add_format(libro.get());
    format_set_num_format(fFechaHora, "dd/mm/yyyy hh:mm:ss");

    const int columnas = rs.Fields().Count();
    worksheet_write_string(hoja, 0, 0, Utf8(titulo).constData(), fTitulo);
    for (int c = 0; c < columnas; ++c) {
        const QString nombre = rs.Fields(c).Name();
        worksheet_write_string(hoja, 1, lxw_col_t(c), Utf8(nombre).constData(), fCabecera);
        // The width follows the heading, not the data: a name of 15 characters gives 17, and a
        // short one gets the minimum of 10.
        worksheet_set_column(hoja, lxw_col_t(c), lxw_col_t(c), std::max(10.0, nombre.size() + 2.0), nullptr);
    }
    worksheet_freeze_panes(hoja, 2, 0);

    std::optional<QProgressDialog> progreso;
    // The window needs a running Qt application; without one, or with 200 rows or fewer, the
    // export goes on without it.
    if (total > kPasoProgreso && QCoreApplication::instance()) {
        progreso.emplace(QStringLiteral("Exportando ") + origen + QStringLiteral("..."), QStringLiteral("Cancelar"), 0,
                         total);
        progreso->setWindowTitle(kTituloAviso);
        progreso->setWindowModality(Qt::ApplicationModal);
        progreso->setMinimumDuration(500);
    }

    lxw_error error = LXW_NO_ERROR;
    // Sheet rows count from 0, so data starts at 2 and fila - 2 is the number of rows already
    // done.
    int fila = 2;
    for (; !rs.Eof() && error == LXW_NO_ERROR; rs.MoveNext(), ++fila) {
        for (int c = 0; c < columnas && error == LXW_NO_ERROR; ++c) {
            const vb::Variant v = rs.Fields(c).Value();
            const auto r = lxw_row_t(fila);
            const auto k = lxw_col_t(c);
            // Nulls, empty values and binary data leave the cell blank.
            if (v.isNull() || v.isEmpty() || v.isBytes()) continue;
            if (v.isBoolean()) {
                error = worksheet_write_boolean(hoja, r, k, v.boolValue() ? 1 : 0, nullptr);
            } else if (v.isNumber()) {
                error = worksheet_write_number(hoja, r, k, vb::CDbl(v), nullptr);
            } else if (v.isDate()) {
                const QDateTime d = v.dateValue();
                // Milliseconds go in as a fraction of the second: 30 s and 250 ms give 30.25. A
                // time of exactly midnight is shown as a date alone.
                lxw_datetime f{d.date().year(), d.date().month(),  d.date().day(),
                               d.time().hour(), d.time().minute(), d.time().second() + d.time().msec() / 1000.0};
                error = worksheet_write_datetime(hoja, r, k, &f, d.time() == QTime(0, 0) ? fFecha : fFechaHora);
            } else {
                error = worksheet_write_string(hoja, r, k, Utf8(vb::CStr(v)).constData(), nullptr);
            }
        }
        if (progreso && (fila - 2) % kPasoProgreso == 0) {
            progreso->setValue(fila - 2);
            // Lets the window handle its events; without it a click on Cancel would not be seen
            // during the loop.
            ui::DoEvents();
            if (progreso->wasCanceled()) {
                progreso.reset();
                libro.reset();   // the temporary file goes with temporal
                return false;
            }
        }
    }
    progreso.reset();
    // release gives up ownership before closing, because workbook_close frees the book even when
    // it fails and the deleter must not close it again.
    if (error == LXW_NO_ERROR) error = workbook_close(libro.release());
    if (error != LXW_NO_ERROR) {
        // Has an effect only when writing a cell failed and the book is still open; after the
        // close above the pointer is already empty.
        libro.reset();
        Falla(QString::fromUtf8(lxw_strerror(error)));
        return false;
    }
    // From here the file must outlive its object, so each failure below has to delete it by name.
    temporal.setAutoRemove(false);
    // QFile::rename does not replace an existing file, so the old one is removed first.
    if (QFile::exists(destino) && !QFile::remove(destino)) {
        QFile::remove(temporal.fileName());
        Falla(QStringLiteral("No se puede reemplazar el archivo ") + destino + QStringLiteral("."));
        return false;
    }
    if (!QFile::rename(temporal.fileName(), destino)) {
        QFile::remove(temporal.fileName());
        Falla(QStringLiteral("No se puede escribir el archivo ") + destino + QStringLiteral("."));
        return false;
    }
    // QTemporaryFile creates its file for the owner alone, and the rename keeps that; this lets
    // the group and others read the finished sheet.
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    ui::MsgBox(QStringLiteral("Se exportaron %1 filas a la planilla\n").arg(fila - 2) + destino, ui::vbInformation,
               kTituloAviso);
    return true;
}

ExportaPlanilla& gExportaPlanilla() {
    static ExportaPlanilla instancia;
    return instancia;
}
