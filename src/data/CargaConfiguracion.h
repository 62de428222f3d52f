#pragma once
// Readers of the configuration store for the whole run: the flags loaded at start-up, the company identity printed
// on vouchers and the enabled VAT rates. All keys are in the general group DATOS.
#include <QString>

// Fills gTablaConfiguracion, gCantidadDecimales, gConfidencialidad, gMaderera and gUtilizarFechaDia. A flag whose
// read fails keeps its value. Nothing stored depends on Carpeta (the program folder).
void CargarConfiguracion(const QString& Carpeta = QString());

// The company data of a business unit: from the unit when it has a CUIT, else from the company-wide keys. An output
// the routine does not assign keeps what the caller passed.
void DatosEmpresa(const QString& UNegocio, QString& RazonSocial, QString& Cuit, QString& InicioActividades,
                  QString& IngresosBrutos, QString& CondIva, QString& Pdv, QString& Domicilio);

// True when the rate equals one of the enabled rates (PIVA, PIVAREC, PIVADIF, PIVADIF1, PIVADIF2).
bool EsAlicuotaIVA(float Alicuota);
