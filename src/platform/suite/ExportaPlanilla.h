#pragma once
// Spreadsheet export of the suite's library: a table read whole through its own connection and written as an
// .xlsx workbook the operator names. One shared instance, gExportaPlanilla().

#include <QString>

class ExportaPlanilla {
public:
    // Exports every row of `tabla` read through `cadenaConexion`; `titulo` heads the sheet. True when a file was
    // written; false when the operator cancelled or the export failed (the failure was shown).
    bool ExportaConsulta(const QString& tabla, const QString& cadenaConexion, const QString& titulo);
    // The same for the rows of a SELECT the program built (never text an operator typed).
    bool ExportaSentencia(const QString& sentencia, const QString& cadenaConexion, const QString& titulo);

private:
    // `origen` names what is exported in messages and the progress window.
    bool Exporta(const QString& sentencia, const QString& origen, const QString& cadenaConexion,
                 const QString& titulo);
};

ExportaPlanilla& gExportaPlanilla();
