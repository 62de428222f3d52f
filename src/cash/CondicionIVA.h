#pragma once
// The VAT conditions (TA_CONDIVA) as the VAT-book form and the occasional-suppliers window check and look them up.
#include <QString>
#include <optional>

// The description of the condition whose CODIGO equals the code as given (not trimmed; a null description reads
// as ""); nothing when there is no such condition.
std::optional<QString> DescripcionCondicionIVA(const QString& Codigo);
// The lookup dialog over TA_CONDIVA: the chosen code, trimmed; "" when cancelled. Errors are ignored step by step.
QString ConsultaCondicionIVA();
