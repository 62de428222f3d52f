#pragma once
// What a print runs with: the connection, the workstation key its staged rows carry, the settings it reads (each
// once) and the report printer. The stagers and the printer take one; their suite-shaped entry points make it from
// the start-up's globals, and a second workstation is just another context. A context serves one thread.
#include <QHash>
#include <QString>

class DB_Dll;
namespace report {
class ImpresorReportes;
}

// The settings the stagers and the printer read. Each is read when first asked for, at the point of the print that
// needs it, and kept for the context's life: a print reads a setting once, and only the settings it uses.
class AjustesImpresion {
public:
    QString Localidad() const;  // LOCALIDAD, CPOSTAL, TELEFONO: the company formulas
    QString CodigoPostal() const;
    QString Telefono() const;
    QString NombreEmpresa() const;       // Nombre: the settlement prints
    QString CopiasEFactura() const;      // copias_efactura
    bool PagosConSubreporte() const;     // ImpresionPagosConSubReporte = SI
    bool NoMostrarImportesEnOT() const;  // NoMostrarImportesEnOT = SI
    bool Retail() const;                 // RETAIL = SI

private:
    QString Valor(const QString& clave) const;
    mutable QHash<QString, QString> leidos_;
};

struct ContextoImpresion {
    DB_Dll* Conexion = nullptr;
    QString Estacion;  // MACHINE|USER, upper case, at most 50
    AjustesImpresion Ajustes;
    report::ImpresorReportes* Impresor = nullptr;

    // This workstation's: gDB(), the start-up's workstation key, its settings, the shared report printer.
    static ContextoImpresion DelPuesto();
    // The same connection, settings and printer for another workstation's key (normalised).
    ContextoImpresion ConEstacion(const QString& estacion) const;
    DB_Dll& Db() const { return *Conexion; }
    report::ImpresorReportes& Reportes() const { return *Impresor; }
};
