#pragma once
// Statement texts of the lookup object, built apart from the dialogs so their exact blanks can be checked.
#include "lookup/MascarasConsultas.h"

#include <QString>
#include <QStringList>
#include <optional>

// A condition longer than one character that does not begin with "(" becomes " (" + condition + ") ".
QString EnvuelveCondicion(const QString& Where);

// The row limit from the text of TopConsArt: its leading number rounded half to even; 1000 when that is 0.
int LimiteFilasConsulta(const QString& topConsArt);

// A caller's complete SELECT: "V_MA_ARTICULOS" read on "VT_MA_ARTICULOS", and a non-blank (wrapped) condition
// placed before the statement's own GROUP BY / HAVING / ORDER BY, after " WHERE " or, when the statement already
// filters, after " AND ". A condition that starts with the keyword WHERE loses it. `Where` comes back as the
// fragment inserted.
QString SentenciaDada(const QString& sql, QString& Where);

// The statement of a saved definition (as BuscaMascaraConsulta reads it). `where` is the caller's wrapped
// condition, used only when the definition has none. An empty CampoBusqueda takes the first listed column; none
// when the list holds a single column or "*", which the caller must report.
std::optional<QString> SentenciaDeMascara(const MascaraConsulta& m, int limite, const QString& where,
                                          QString& CampoBusqueda);

// The statement built from a table's own columns (in table order, as one row of the table lists them; the three
// fixed views ignore them). CampoBusqueda takes the column the list is ordered by; a list with no column to order
// by gets no ORDER BY.
QString SentenciaPorDefecto(const QString& tabla, const QStringList& columnas, int limite, const QString& where,
                            QString& CampoBusqueda);

// Whether the lookup of a table walks its columns (false for the three views with fixed columns).
bool LeeColumnasDeTabla(const QString& tabla);
