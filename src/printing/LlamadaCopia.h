#pragma once
// What the report object receives for one copy of a voucher besides the report, sort fields and selection: the
// extra formulas and subreports by voucher type and report key. Pure.
#include <QString>
#include <optional>

struct DatosCopia {
    QString TC;
    QString ClaveReporte;  // the key as the caller gave it
    QString ClaveTrabajo;  // the working key: the first copy's file, or a bare key for some certificates
    QString Archivo;       // the copy's file (or the chosen file of a single print)
    int Copia = 1;         // copy number, from 1
    bool Unica = false;    // a single print of a chosen file
    bool Electronico = false;
    bool PagosConSubreporte = false;  // setting ImpresionPagosConSubReporte
    QString RazonSocial, InicioActividades, IngresosBrutos, Domicilio;
    QString NombreEmpresa;  // setting Nombre, for the settlement prints
    QString Direccion, Localidad, CodigoPostal, Telefono;  // the settlement formulas
};

struct LlamadaCopia {
    QString Reporte;
    std::optional<QString> f1, f2, f3, f4, f5;
    QString s1, s2, s3;
    bool ConTickets = false;  // an "NP" voucher prints its category tickets after this copy
    bool operator==(const LlamadaCopia&) const = default;
};

// LeyendaCopia is the copy caption, kept from one copy to the next.
LlamadaCopia DecideCopia(const DatosCopia& d, QString& LeyendaCopia);
