#pragma once
// Statement texts of the vehicle form: the working recordset, the vehicle's cost centre and its account links, the
// semi-trailer lookup's filter, and the numbers already taken by vehicle cost centres. Pure functions; the form
// runs what they return.
#include <QString>

namespace flota {

// The whole table the form works on.
QString SentenciaRegistros(const QString& tabla);

// The vehicle's cost-centre code: "V" and the ID right-justified with blanks to three ("V  7", "V 42", "V123");
// a wider ID is written whole ("V1234").
QString CodigoCCostoUnidario(int id);
// The number a vehicle cost-centre code carries ("V 42" is 42); -1 for any other code (the title row "V", "VAR").
int NumeroCCostoUnidario(const QString& codigo);

// The vehicle cost centres and the ones still named by account links (a deleted vehicle's links stay).
QString SentenciaCCostosUnidarios();
QString SentenciaExisteCCosto(const QString& codigo);
// Whether an account is already linked to the cost centre.
QString SentenciaExisteVinculoCuenta(const QString& cuenta, const QString& codigo);
QString SentenciaInsertaCCosto(const QString& codigo, const QString& patente, const QString& fechaHora);
QString SentenciaUsaCCosto(const QString& codigo);
QString SentenciaBorraCCosto(const QString& codigo);

// The semi-trailer lookup's filter: semis other than the vehicle itself.
QString FiltroSemiAsociado(const QString& patente);

}  // namespace flota
