#pragma once
// The SQL Server dialect of the system's statements rewritten for Oracle, as pure text functions.
#include <QString>

// A statement in Oracle's dialect: TOP n, LEN, brackets, date literals, CHARINDEX, CONVERT, empty-text
// comparisons, date style 103, SUBSTRING and ISNULL. Raises 5 for a TOP without anything after its number and for
// an apostrophe that is never closed.
QString DialectoOracle(const QString& valor);

// A statement Oracle cannot run ("SET NOCOUNT", "IF NOT EXIST") becomes "".
QString FiltroSentenciaOracle(const QString& sentencia);

// A T-SQL batch prepared for running statement by statement on Oracle: SET NOCOUNT and GO removed, line breaks
// made blanks, the transaction commands as "SET TRANSACTION", "COMMIT" and "ROLLBACK".
QString PreparaLoteOracle(const QString& lote);
// Where the next statement of a prepared batch lies: false when no statement keyword is left. Otherwise
// *inicio and *fin (0-based, end exclusive) bound it; the text before *inicio is never run.
bool LimitesSentenciaOracle(const QString& lote, int* inicio, int* fin);

// The smaller rewrite of the login's access record (TOP n with "*", LEN); unchanged unless the connection string
// (the caller passes gDB().gConnString) names Oracle.
QString AdaptaSQLOracle(const QString& Sql, const QString& CadenaConexion);
