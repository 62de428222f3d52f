#pragma once
// What a print runs with: the connection, the workstation key its staged rows carry, the settings it reads (once,
// when the context is made) and the report printer. The stagers and the printer take one; their suite-shaped entry
// points make it from the start-up's globals, and a second workstation is just another context.
#include <QString>

class DB_Dll;
namespace report {
class ImpresorReportes;
}

// The settings the stagers and the printer read, as stored.
struct AjustesImpresion {
    QString Localidad, CodigoPostal, Telefono;  // LOCALIDAD, CPOSTAL, TELEFONO: the company formulas
    QString NombreEmpresa;                      // Nombre: the settlement prints
    QString CopiasEFactura;                     // copias_efactura
    bool PagosConSubreporte = false;            // ImpresionPagosConSubReporte = SI
    bool NoMostrarImportesEnOT = false;         // NoMostrarImportesEnOT = SI
    bool Retail = false;                        // RETAIL = SI

    static AjustesImpresion Lee();
};

struct ContextoImpresion {
    DB_Dll* Conexion = nullptr;
    QString Estacion;  // MACHINE|USER, upper case, at most 50
    AjustesImpresion Ajustes;
    report::ImpresorReportes* Impresor = nullptr;

    // This workstation's: gDB(), the start-up's workstation key, the settings read now, the shared report printer.
    static ContextoImpresion DelPuesto();
    // The same connection, settings and printer for another workstation's key (normalised).
    ContextoImpresion ConEstacion(const QString& estacion) const;
    DB_Dll& Db() const { return *Conexion; }
    report::ImpresorReportes& Reportes() const { return *Impresor; }
};
