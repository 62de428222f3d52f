#pragma once
// The rules by voucher type of a print: the record-selection formula that picks the voucher's rows, the report's
// sort field and the report codes whose files print the copies. Pure: the report files are chosen by the caller.
#include <QList>
#include <QString>
#include <QStringList>

struct DatosSeleccion {
    QString TC;             // voucher type as the printer received it
    QString IdComprobante;  // branch, number, letter
    QString IdComplemento;
    QString ClaveReporte;   // the working report key
    QString Estacion;       // the workstation key of the staged rows
    QString DestinoTexto;   // the destination word of the printer settings
    bool SinFiltro = false;
    bool Stock = false;     // a type of the stock system
};

// One report file to choose: NombreReporte(Codigo, Variante, Archivos when LlenaArchivos, IdComprobante).
struct PedidoReporte {
    QString Codigo;
    QString Variante;
    QString IdComprobante;
    bool operator==(const PedidoReporte&) const = default;
};

struct ReglaSeleccion {
    QString Seleccion;
    QStringList Orden;
    QList<PedidoReporte> Reportes;  // in order; each replaces the working key and fills the copies' files
    bool Version2 = false;          // "OT2": the chosen files end in 2.rpt
    bool MismoArchivo = false;      // "AutOt": every copy prints the chosen file
    bool DestinoImpresora = false;  // "PEC" configured for the printer
};

// The withholding-certificate keys.
bool EsClaveRetencion(const QString& clave);

// Applies the rules to the caller's formula and sort fields.
ReglaSeleccion ReglasSeleccion(const DatosSeleccion& d, const QString& Seleccion, const QStringList& Orden);
