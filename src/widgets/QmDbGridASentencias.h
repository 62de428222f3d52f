#pragma once
// Statement texts of the paged grid QmDbGridA, as pure functions of its state: the WHERE part, the paged FROM
// clause, the page statement, the count under a search, the column-list read, the alias table of the host's
// SELECT and the column lists built from its fields. The texts sent to SQL Server and Oracle keep their blanks
// exactly; the embedded engine gets a keyed form of the page read that returns the same rows.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace grid {

enum class Dialecto { SqlServer, Oracle, Embebido };

// Oracle when the provider name holds "ORACLE", otherwise SQL Server.
Dialecto DialectoProveedor(const QString& proveedor);

// The host's condition joined to another with AND: put in parentheses when it holds an OR, so the AND binds to
// the whole of it. A condition without OR comes back unchanged.
QString CondicionAgrupada(const QString& condicion);

// What every page read depends on.
struct EstadoPaginado {
    QString sql;         // the host's SELECT, ending in blanks
    QString primaryKey;  // "" reads as "ID"
    int32_t pageSize = 0;
    QString paginaTexto;  // text of the page combo: its leading number is the page
    QString orderBy;      // ORDER BY text in force (with its blanks), or ""
    int16_t find = 2;     // 1 the search applies to the shown page only
    QString filtro;       // search condition without WHERE, "" for none
    Dialecto dialecto = Dialecto::SqlServer;
};

// The WHERE part of the page read (gWhere): the host's condition (from its WHERE up to its ORDER BY, keyword
// kept) and the search, "" when there is neither. 5 when the host's ORDER BY stands before its WHERE.
QString ArmarWhere(const QString& sql, const QString& filtro);

// The key column of the page read: "ID" when none is set.
QString ClavePaginado(const QString& primaryKey);

// The paged FROM clause; "" for a SELECT read unpaged (a join or a grouping). On the embedded engine a page
// after the first in key order skips the keys up to the last skipped one instead of listing them: the same rows.
QString ArmarFromPaginado(const EstadoPaginado& e, const QString& where);

// Whether the host's SELECT is read whole on every page: a stored procedure, a join or a grouping.
bool LecturaSinPaginar(const QString& sql);

// The order after the derived table: a term naming a column the field list converts to text (a date shown
// dd/mm/yyyy under its own name) reads the derived table's column, Paginacion.<name>, so the page is ordered by
// the value and not by the text the alias holds. Any other order comes back unchanged.
QString OrdenSobrePaginacion(const QString& orderBy, const QString& campos);

// The items of a list (a field list, the terms of an ORDER BY), split at the commas that stand outside
// parentheses, bracketed names and literals; each as written, its blanks kept.
QStringList PartesDeLista(const QString& lista);
// A column name without its brackets, trimmed.
QString SinCorchetes(QString nombre);

// The order of a paged read: `orderBy` with the key as its last term, so rows that tie on the sort keep one
// place and each falls on exactly one page; the key alone when there is no order. Unchanged when the key is a
// term already.
QString OrdenConClave(const QString& orderBy, const QString& clave);

// A term of an ORDER BY text: its expression (the direction left out) and whether it is descending.
struct TerminoOrden {
    QString expresion;
    bool desc = false;
};
QList<TerminoOrden> TerminosOrden(const QString& orderBy);

// The host's SELECT read whole (it cannot be paged) under a search: its rows as a derived table, the search's
// condition naming the columns as the SELECT shows them, in the SELECT's own order (a TOP keeps its rows). The
// SELECT itself without a search, or when it is a stored procedure.
QString SentenciaBusquedaEntera(const QString& sql, const QString& filtro);
// The closing ORDER BY of a statement as written ("" when it has none).
QString OrdenFinal(const QString& sql);
// A column's name without the table's name or alias before it, and without brackets ("[T].[ID]" gives ID).
QString NombreSinTabla(const QString& expresion);
// The closing ORDER BY's terms over the names the SELECT shows (an alias, or the column without its table), for
// the order outside a derived table of it; "" when it has none or a term is an expression it does not show.
QString OrdenDeLaLista(const QString& sql);

// The statement of one page read: the paged statement, or the host's SELECT for one read unpaged.
// `campos` is the field list after the alias table was applied.
QString SentenciaPagina(const EstadoPaginado& e, const QString& campos);

// The count statement under a search (the count without a search opens the host's SELECT as it is).
// 5 when the text has no " FROM" where it needs one, or its ORDER BY stands before its WHERE.
QString SentenciaCuenta(const QString& sql, const QString& filtro, const QString& campos);

// The count of the embedded engine: the rows of a count statement (or of the host's SELECT) counted by the
// engine, one row with the number. The statement's closing ORDER BY is left out: it does not change the number,
// and a derived table that keeps it is sorted whole before it is counted.
QString SentenciaCuentaEmbebida(const QString& sentencia);
// A statement without its closing ORDER BY (outside parentheses, quotes and brackets); unchanged when it has none
// or when the order chooses rows (WITH TIES, OFFSET ... FETCH).
QString SinOrdenFinal(const QString& sentencia);

// Number of pages of `filas` rows at `pageSize` a page, computed; 0 rows give 0 pages.
int32_t CantidadPaginas(int64_t filas, int32_t pageSize);

// Rows skipped before page `pagina` (pages from 1).
int64_t FilasSaltadas(int32_t pagina, int32_t pageSize);

// The leading number of a text, 0 when there is none (the page combo's text).
int32_t NumeroInicial(const QString& texto);

// ---- Alias table: every column written "expression as alias" in the host's SELECT, in bracketed form.
struct ParEquivalencia {
    QString Expresion;
    QString Alias;
};

// The pairs of `sql` in order, then one empty element.
QList<ParEquivalencia> CargarEquivalencias(const QString& sql);

// Equivalencia false: the expression of the alias `campo`; true: the alias of the expression `campo`; `campo`
// itself when no pair matches. Compared without regard to case.
QString EquiCampo(const QList<ParEquivalencia>& tabla, const QString& campo, bool equivalencia);

// The field list with every alias written as its expression, " as " and the alias.
QString AplicarEquivalencias(const QList<ParEquivalencia>& tabla, const QString& campos);

// ---- Column lists.
// The statement that reads the column list of `sql`: TOP 1 of it, or `sql` itself where that is not possible.
QString SentenciaCampos(const QString& sql, bool conEleccion);

struct CampoLeido {
    QString nombre;
    int tipo = 0;  // ADO type code
};

struct ListasCampos {
    QString campos;         // SELECT list of the columns
    QString nombresCampos;  // bracketed names
    QString columnasFecha;  // "|i|" per date column (only without a choice)
    QStringList combo;      // entries of the search-field combo after "Todos" (only without a choice)
};

// The lists of CargarCampos from the fields of the column-list read: long texts and images left out, dates
// converted in style `formatDate`, the key column added when missing.
ListasCampos ArmarListasCampos(const QList<CampoLeido>& campos, const QString& primaryKey, int formatDate,
                               bool conEleccion);

// Names of a chosen column list (", " or "," before a date column), without brackets, the last (the key) left out.
QStringList NombresEleccion(const QString& nombresSel);

}  // namespace grid
