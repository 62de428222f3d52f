#pragma once
// What every part of voucher printing shares: the workstation key of staged rows and selection formulas, the one
// comparison of voucher types, the stored form of a type in statements and formulas, and the formula literal.
#include <QString>
#include <QStringList>

// The workstation key: the start-up's gSeccionEstacion (MACHINE|USER, upper case, at most 50 characters), made the
// same way from the workstation when the start-up has not run. Another workstation is another print context.
QString ClaveEstacion();

// MACHINE|USER in upper case, cut to 50.
QString NormalizaClaveEstacion(const QString& clave);

// Voucher types (and report keys) compared trimmed and without regard to case.
bool MismoTC(const QString& a, const QString& b);

// The type as every statement and selection formula writes it: right-justified to four (" FCC").
QString TC4(const QString& TC);

// A value as it stands between the quotes of a selection formula: its apostrophes doubled.
QString TextoFormula(const QString& valor);
