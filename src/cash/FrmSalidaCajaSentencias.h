#pragma once
// The statements and item texts of the cash-movement form: the business-unit queries, the vehicle list and the
// account lookup's condition.
#include <QString>

// The unit of that code (right-justified to 4).
QString SentenciaUNegocioCodigo(const QString& Codigo);
// The logged-in user's own unit.
QString SentenciaUNegocioUsuario(const QString& Usuario);
// Every unit, in the server's order (the first heads the list when the user has none).
QString SentenciaUNegocios();
// The units whose code begins with A, by code.
QString SentenciaUNegociosA();
// An entry of the business-unit combo: the code made exactly 4 wide, a blank, the description.
QString ItemUNegocio(const QString& Codigo, const QString& Descripcion);

// Every vehicle: plate, model and ID.
QString SentenciaUnidarios();
// The vehicle of that ID when its cost centre (as the save writes it) is registered; no row otherwise.
QString SentenciaUnidarioConCentroCosto(qlonglong Id, const QString& CentroCosto);
// An item of the vehicle combo: plate, " - ", model, 500 blanks, "@" and the ID (the ID follows the first "@").
QString ItemUnidario(const QString& Patente, const QString& Modelo, const QString& Id);

// The conditions of the account lookups: the contra account ("Imputacion") among the cash-movement accounts that
// are no payment means; the payment account ("Medio de Pago") among those that are, the only ones its check takes.
QString CondicionCuentasCaja();
QString CondicionMediosDePago();
