#pragma once
// Statement texts of the view designer: the SELECT, WHERE and ORDER BY of a view, the script that re-creates its
// database view, the configuration-row statements, and the checks on every name and value they take in.
#include "views/DefinicionVista.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace vistas {

// The columns of the designer's table, as "select top 1 * from" it gives them: names in order, ADO types by upper
// case name. Without a row every value is compared as text (type 201).
struct ColumnasTabla {
    QStringList nombres;
    QHash<QString, int> tipos;
    bool conFilas = false;
    bool tiene(const QString& campo) const;
    int tipo(const QString& campo) const;
};

// ADO types whose values are written unquoted.
bool TipoNumerico(int tipoAdo);
// The SQL text of an operator caption (" = ", " like ", ...); "" for a caption that is none of the seven.
QString OperadorSql(const QString& caption);
// " AND ", " OR " or two blanks for a connector cell.
QString ConectorSql(const QString& celda);
// A name as a bracketed identifier.
QString Identificador(const QString& nombre);

// The WHERE clause of the rows, or two blanks; the last row's connector is not written. Raises vb::Error for a field
// the table lacks or a value of a numeric column that is not a number.
QString TextoWhere(const QList<FilaFiltro>& filas, const ColumnasTabla& columnas, bool incluyeWhere = true);
// "SELECT f1 , f2  from T " CR LF where CR LF.
QString TextoSelect(const QStringList& campos, const QString& tabla, const QString& where);
// " order by  F  asc|desc", or "" when no field is chosen.
QString TextoOrderBy(const std::optional<QString>& campo, bool ascendente);

// "VTP_" + process + "_" + view name, each without blanks.
QString NombreVistaBD(const QString& proceso, const QString& nombre);
// Why a view name or process can not name a database view ("" when it can): letters, digits, "_", blanks between
// words and accented letters only; a view name may not begin with "FAV" (its row would read as a favourite mark).
QString ProblemaNombreVista(const QString& nombre);
QString ProblemaProceso(const QString& proceso);
// Why a table name can not go into a statement ("" when it can): an optional owner, then letters, digits and "_".
QString ProblemaNombreTabla(const QString& tabla);

// The script that drops and re-creates the database view, every line ended by CR LF. It leaves the connection with
// quoted identifiers and row counts on.
QString ScriptCrearVista(const QString& nombreVista, const QString& cuerpo);

// Configuration rows (the saved views and their favourite marks).
QString SentenciaFilaConfig(const QString& tabla, const QString& clave);
QString SentenciaAltaConfig(const QString& tabla, const QString& clave, const QString& proceso);
QString SentenciaProcesoConfig(const QString& tabla, const QString& clave, const QString& proceso);
QString SentenciaDefinicionConfig(const QString& tabla, const QString& clave, const QString& definicion);
QString SentenciaBajaConfig(const QString& tabla, const QString& clave);
QString SentenciaLeeConfig(const QString& tabla, const QString& clave, const QString& proceso);
QString SentenciaVistasGuardadas(const QString& proceso);
QString SentenciaValoresPosibles(const QString& campo, const QString& tabla);
// The first row of a table, read for its columns (the name checked by ProblemaNombreTabla first).
QString SentenciaColumnasTabla(const QString& tabla);
// Every column of a designed view, with the WHERE and ORDER BY that follow (as ObtieneWhere and ObtieneOrderBy
// write them).
QString SentenciaDesdeVista(const QString& nombreVista, const QString& resto = QString());

}  // namespace vistas
