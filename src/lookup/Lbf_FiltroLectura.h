#pragma once
// Texts of the read filter: the conditions the operator adds to the criteria text, the statement built from it,
// and the check that keeps a hand-edited criteria text to one read-only SELECT.
#include <QString>

// How a value of an ADO data type is written: quoted text (the fixed-length type 129 included), a date literal, or
// as typed.
enum class GrupoTipoFiltro { Texto, Fecha, Otro };
GrupoTipoFiltro GrupoTipo(int tipoAdo);

// The criteria text with one more condition on `campo` (table.field): after a line break and "And " (or " Or "
// with `o`) when the text is not empty. A text value has its apostrophes doubled; a value that is no date is written
// as typed.
QString AgregaCondicionFiltro(const QString& criterio, const QString& campo, const QString& operador,
                              const QString& valor, int tipoAdo, bool o);

// "SELECT columns FROM table WHERE criteria [ORDER BY  field ASC|DESC]", line breaks of the criteria as blanks.
QString SentenciaFiltroLectura(const QString& columnas, const QString& tabla, const QString& criterio,
                               const QString& campoOrden, bool descendente);

// The distinct values of a field (table.field, or a bare name read from the table of that name), for the value list.
QString SentenciaValoresCampoFiltro(const QString& campo);

// Empty when the criteria text can stand in a WHERE clause as one condition, on any engine; otherwise the message
// for the operator: a statement separator, a comment or an unclosed literal outside literals, a statement word
// (SELECT, INSERT, UPDATE, DELETE, EXEC, DROP, ALTER, CREATE, TRUNCATE, MERGE, DECLARE, SET, GO) outside
// parentheses, or a character of no T-SQL token is refused.
QString ObjecionCriterioFiltro(const QString& criterio);

// Empty when the database reads the whole statement as one query that changes nothing; otherwise the message for
// the operator. A statement the database cannot read at all passes: opening it reports the fault as before.
QString ObjecionSentenciaFiltro(const QString& sentencia);
