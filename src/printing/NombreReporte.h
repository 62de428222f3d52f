#pragma once
// The choice of the report file of a report code: the report table (a workstation's own row first), the files named
// after the code in the report folder, the delivery-note form of a business unit and the electronic-invoice forms.
#include <QSet>
#include <QString>
#include <QStringList>

// The report folder ("program folder" of report files) with a trailing separator: the report object's
// CarpetaReportes, or its "reports" subfolder when the files are there and not in it.
QString CarpetaProgramaReportes();
// Whether the report file exists (double quotes stripped; names compare without regard to case, "\" separates).
bool ExisteArchivoReporte(const QString& ruta);

// A name taken from the report table, completed for the base code to a full path: an empty name is the code's own
// file, else its short voucher-type file, else the purchase-voucher file; a bare name is a file of the report
// folder; a missing file is replaced by the code's own file after a warning that names the file looked for. With
// `Avisados`, a file already in it is not warned about again, and a file warned about is added.
QString CompletaRutaReporte(const QString& Archivo, const QString& Codigo, QSet<QString>* Avisados = nullptr);

// The full path of the first copy's report file; Archivos, when given (four positions), receives the file of each
// copy. A blank Variante tries the workstation's own row first. Errors go to AvisoError ("NombreReporte$"): 4 runs
// the failing step again, 5 goes on, anything else returns the path chosen so far. A missing file is warned about
// once, whatever the copies that name it; `Avisados`, when given, receives the files warned about, so that the
// printer does not tell them again.
QString NombreReporte(const QString& Codigo, const QString& Variante, QStringList* Archivos,
                      const QString& IdComprobante, QSet<QString>* Avisados = nullptr);
