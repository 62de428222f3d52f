#pragma once
// The voucher printer: prints one staged voucher. An accounting voucher prints as its journal entries; any other
// gets its report formulas, printer settings, selection formula and report files, and prints every copy (or one
// chosen file) through the report object, or goes to the ticket printer, or prints nothing ("Selectivo",
// "Controlador Fiscal:").
#include "printing/ContextoImpresion.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// A report-formula list: one formula per element and always one empty element at the end.
class FormulasReporte {
public:
    void Agrega(const QString& formula);
    QStringList& Lista() { return lista_; }
    const QStringList& Lista() const { return lista_; }

private:
    QStringList lista_{QString()};
    int cuenta_ = 0;
};

// The footer formula of an invoice's payment ("PieDePagina = 'Su pago: ...'"), from the payment breakdown.
struct MediosDePago;
QString FormulaPieDePago(const MediosDePago& m);

// What one print asks for; Orden, Seleccion, Destino and Contable come back as the print left them.
struct PedidoImpresion {
    QString TC, IdComprobante, IdComplemento, ClaveReporte;
    QStringList Orden;
    QString Seleccion;
    QStringList FormulasExtra;
    int16_t Destino = -1;
    bool SinFiltro = false;
    QString Fecha, Opcion;
    bool Contable = false;
    bool UnaCopia = false;
};

// Prints with the context's workstation key, settings and report printer (the fields as below).
void ImprimirComprobante(const ContextoImpresion& ctx, PedidoImpresion& pedido);

// The same for this workstation. Destino: -1 asks for the destination configured for the type; it comes back as used.
// Contable: in, and set for an accounting voucher. Opcion: "" or "Todos" prints every copy, "Asientos con Centro de
// Costo" the entries with cost centres, anything else is the path of one report file to print once. Errors go to
// AvisoError ("ImprimirComprobante"): 4 retries the failing step, 5 goes on, anything else leaves (no closing call).
void ImprimirComprobante(const QString& TC, const QString& IdComprobante, const QString& IdComplemento,
                         const QString& ClaveReporte, QStringList& Orden, QString& Seleccion,
                         const QStringList& FormulasExtra, int16_t& Destino, bool SinFiltro, const QString& Fecha,
                         const QString& Opcion, bool& Contable, bool UnaCopia);

// The executable name of the suite's deferred-printing program (INI setting, empty by default): when this program
// runs under that name, "Controlador Fiscal:" prints the voucher.
QString ProgramaImpresionDiferida();
