#pragma once
// SQL literals: the one place where a value becomes statement text. Every value that enters a statement passes
// through one of these (texts double their apostrophes, numbers are written from a parsed number, dates in a form
// every server reads the same way), so a value can never become SQL of its own.
#include <QDateTime>
#include <QString>

namespace suite {

// A text literal's body: apostrophes doubled (T-SQL's own escape).
QString TextoLiteral(const QString& texto);
// A LIKE pattern's body matching the text itself: its %, _ and [ bracketed, apostrophes doubled.
QString PatronLiteral(const QString& texto);
// A whole text literal: 'body'.
QString LiteralTexto(const QString& texto);
// The leading number of a text written back as a plain numeric literal with a point ("12abc" is 12, "x" is 0).
QString NumeroLiteral(const QString& texto);
// Digits alone, at most fifteen (voucher numbers, branches, codes as typed): read exactly as a whole number.
bool SoloDigitos(const QString& texto);
// A date as a literal: 'yyyymmdd hh:mm:ss', or 'yyyymmdd' without the time.
QString LiteralFecha(const QDateTime& fecha, bool conHora = true);
// A name as a delimited identifier: [name], its closing brackets doubled, so it stays one name.
QString IdentificadorDelimitado(const QString& nombre);

}  // namespace suite
