#pragma once
// Spreadsheet export of the suite's library: a table read whole through its own connection and written as an
// .xlsx workbook the operator names. One shared instance, gExportaPlanilla().

#include <QString>

class ExportaPlanilla {
public:
    // Exports every row of `tabla` read through `cadenaConexion`; `titulo` heads the sheet. True when a file was
    // written; false when the operator cancelled or the export failed (the failure was shown).
    bool ExportaConsulta(const QString& tabla, const QString& cadenaConexion, const QString& titulo);
};

ExportaPlanilla& gExportaPlanilla();
