#pragma once
// The table-default lookup: for a table or view of the suite it knows the column to show, the key to bring back
// and a further column, and runs the lookup through gConsulta() from them.
#include <QString>

// The family defaults of a table (matched without regard to case): CampoDisplay, CampoDevuelto and Item take the
// family's columns; a name no family covers keeps the caller's. TA_COMPROBANTES and V_TA_Cpte become VT_TA_Cpte.
void ColumnasPorTabla(QString& Tabla, QString& CampoDisplay, QString& CampoDevuelto, QString& Item);

// "select display,key from table " followed by the caller's filter (a WHERE clause or nothing).
QString SentenciaPorTabla(const QString& Tabla, const QString& CampoDisplay, const QString& CampoDevuelto,
                          const QString& Where);

// The lookup of a table by its family defaults. With consultas.qmb in the program folder the table's saved
// definition is preferred and the SELECT of the family is the fallback; without it the SELECT runs when
// UsaSQLDirecto allows it, and otherwise nothing is shown. After a lookup CampoDevuelto holds the chosen key
// ("" when cancelled) and, on the definition road, Item the further column's value; without a lookup the three
// hold the column names. Errors reach the caller.
void ConsultaPorTabla(QString& Tabla, QString& CampoDisplay, QString& CampoDevuelto, QString& Item, bool UsaSQLDirecto,
                      QString& Where);
