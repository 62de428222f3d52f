#pragma once
// Small reads of voucher printing through the shared data-access object.
#include "platform/vb/Variant.h"

#include <QString>

namespace ado {
class Recordset;
}

// The first column of the first row, as text ("" for Null or no row).
QString PrimerValor(const QString& sql);
// Whether the statement returns a row.
bool HayFila(const QString& sql);
// A field of the current row as text ("" for Null).
QString TextoDe(const ado::Recordset& rs, const QString& campo);
