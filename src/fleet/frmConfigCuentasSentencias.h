#pragma once
// Statement texts of the expense-account configuration and of the links of accounts to vehicle cost centres.
// Every value enters through the literal helpers.
#include <QString>

// The incremental search: expense accounts whose description begins with the typed text.
QString SentenciaBusquedaCuentas(const QString& texto);
// The lookup's condition over MA_CUENTAS for the typed text.
QString CondicionConsultaCuentas(const QString& texto);
// Every vehicle cost centre.
QString SentenciaCentrosUnidarios();
// The link of an account to a cost centre, as an ExisteEnTabla condition.
QString CondicionVinculoCuenta(const QString& codigo, const QString& centro);
QString SentenciaBorraVinculoCuenta(const QString& codigo, const QString& centro);
// The link with the server's time as text and percentage '0'; code and centre trimmed.
QString SentenciaAltaVinculoCuenta(const QString& codigo, const QString& centro, const QString& fechaHora);
