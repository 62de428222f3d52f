#pragma once
// The report object of the suite library: renders report files of our own format (see FORMAT.md) with formulas,
// a record-selection formula and sort fields, to a preview window, a printer, a PDF file or an e-mail.
// One shared instance, gImpresorReportes(), created on first use.
#include "platform/report/FormulaList.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace report {

class ImpresorReportes {
public:
    ImpresorReportes();
    ~ImpresorReportes();
    ImpresorReportes(const ImpresorReportes&) = delete;
    ImpresorReportes& operator=(const ImpresorReportes&) = delete;

    // Destination codes.
    short DestinoPantalla() const { return 0; }   // a preview window of its own for every Imprimir
    short DestinoImpresora() const { return 1; }  // the printer named (blank: the default one)
    short DestinoCorreo() const { return 2; }     // a PDF handed to the user's mail program
    short DestinoArchivo() const { return 3; }    // a PDF file, ArchivoDestino

    // The current destination; kept until set again, also across CierreImpresion.
    short Destino() const { return destino_; }
    void setDestino(short destino) { destino_ = destino; }

    // Printer texts, kept until set again. The driver repeats the name and the port means nothing under CUPS;
    // both are kept only so callers can set them.
    void setDriverImpresora(const QString& driver) { driver_ = driver; }
    void setNombreImpresora(const QString& nombre) { impresora_ = nombre; }
    void setPuertoImpresora(const QString& puerto) { puerto_ = puerto; }
    QString NombreImpresora() const { return impresora_; }

    // Set by the journal-entry print before each of its prints; kept for callers, it does not change the output.
    void setOpcionAsientos(bool opcion) { opcionAsientos_ = opcion; }
    bool OpcionAsientos() const { return opcionAsientos_; }

    // Where bare report keys are looked for (the folder itself, then its "reports" subfolder).
    // Default: the "reports" folder of the program folder.
    void setCarpetaReportes(const QString& carpeta) { carpeta_ = carpeta; }
    QString CarpetaReportes() const;

    // The file the PDF destination writes.
    void setArchivoDestino(const QString& archivo) { archivo_ = archivo; }
    QString ArchivoDestino() const { return archivo_; }

    // The mail program, started with "--subject <report> --attach <pdf>" (xdg-email by default).
    void setProgramaCorreo(const QString& programa) { programaCorreo_ = programa; }
    QString ProgramaCorreo() const { return programaCorreo_; }

    // Hands over the formula list ("Name = 'value'" texts) for every following Imprimir, from index `desde`.
    void Formulas(QStringList& lista, short& desde);

    // Renders one copy of a report to the current destination. `reporte` is a path or a bare key resolved in
    // CarpetaReportes; `orden` holds sort fields "+{T.F}" / "-{T.F}"; `seleccion` the record-selection formula;
    // `conexion` is accepted and not used: rows come through the process's data source. f1 to f5 are formulas of
    // this call only, overriding list formulas of the same name; s1 to s3 name the subreports to show.
    // Throws vb::Error with a Spanish message; the caller reports it.
    void Imprimir(const QString& reporte, const QStringList& orden, const QString& seleccion, const QString& conexion,
                  const std::optional<QString>& f1 = std::nullopt, const std::optional<QString>& f2 = std::nullopt,
                  const std::optional<QString>& f3 = std::nullopt, const std::optional<QString>& f4 = std::nullopt,
                  const std::optional<QString>& f5 = std::nullopt, const QString& s1 = QString(),
                  const QString& s2 = QString(), const QString& s3 = QString());

    // Ends a print run. The formulas, the destination and the printer texts stay in force.
    void CierreImpresion(short& valor);

    // The preview windows still open, oldest first.
    QList<QWidget*> VentanasVistaPrevia() const;

private:
    short destino_ = 0;
    QString driver_, impresora_, puerto_;
    bool opcionAsientos_ = false;
    QString carpeta_;
    QString archivo_;
    QString programaCorreo_ = QStringLiteral("xdg-email");
    FormulaSet formulas_;
    QList<QPointer<QWidget>> previews_;
};

ImpresorReportes& gImpresorReportes();
// Tests: closes the shared instance's preview windows and replaces it by a fresh one.
void ReiniciaImpresorReportes();

}  // namespace report
