#pragma once
// Statement texts of the list lookup dialog, built apart from the form so their exact blanks can be checked.
#include <QDateTime>
#include <QString>

namespace tsql {
class Clauses;
}

// The looked-up table: the word after the statement's own FROM (any case; not one inside a literal or a
// sub-query), up to the first blank at or after the second character after that "from", trimmed ("" when the
// statement has no FROM).
QString TablaDeConsulta(const QString& sql);

// The statement split for a new filtered read: the clause that must stay last (from the statement's own GROUP BY,
// or ORDER BY when it has none, to the end) and the statement before it. A statement with neither keeps `base` as
// it is. The clauses are the statement's own: words inside literals, comments or sub-queries are no clause.
struct PartesConsulta {
    QString base;
    QString cola;
};
PartesConsulta PartesParaBusqueda(const QString& sql, const QString& base);
PartesConsulta PartesParaBusqueda(const tsql::Clauses& clausulas, const QString& sql, const QString& base);
// How a condition is added before the clause `p` cut off: " and " when the query it joins has a WHERE of its own,
// else " where ".
QString UnionCondicion(const tsql::Clauses& clausulas, const QString& sql, const PartesConsulta& p);

// The F5 search: `sql` with one more LIKE condition on `campo` before its GROUP BY / ORDER BY clause. With
// `usaLike` the pattern is '%text%' with every blank of the text a wildcard; without it 'text%' with every "*" a
// wildcard (`texto` is given back with "*" turned into "%", as the box shows it). The typed text is always a
// literal: its apostrophes are doubled.
QString SentenciaBusquedaLike(const QString& sql, const QString& base, const QString& campo, QString& texto,
                              bool usaLike);

// The row limit of the statement's own TOP n (SELECT [DISTINCT] TOP n at its start); 0 when it sets none.
int TopDeSentencia(const QString& sql);

// The statement of a date ordering: " order by " and the column appended when the statement has no ORDER BY of its
// own (descending for fechahorafinromaneo); the statement unchanged otherwise.
QString SentenciaOrdenFecha(const QString& sql, const QString& columna);

// The missing-stock report of an article.
QString SentenciaFaltanteStock(const QDateTime& fechaHora, const QString& idArticulo, const QString& descripcion,
                               const QString& usuario);

// The sibling program that creates a record of the looked-up table, and its additional parameter.
struct ProgramaNuevo {
    QString comando;
    QString parametro;
};
ProgramaNuevo ProgramaNuevoDeTabla(const QString& tablaConsulta);
