#pragma once
// CONSULTASLEN.QMB in the program folder: the column widths of the list lookups, one line per table in the
// sequential write form ("TABLE","1500|2400|900|" and CR LF), in the workstation's single-byte code page (CP1252).
// Widths are twips, each followed by "|".
#include <QList>
#include <QString>

struct AnchosColumnas {
    QString tabla;
    QString anchos;
};

// The file's path in the program folder.
QString RutaAnchosColumnas();

// Every record of the file in order, read as the sequential input statement does (fields split at commas, the
// double quotes around a field removed). A missing file has none.
QList<AnchosColumnas> LeeRegistrosAnchos(const QString& ruta);

// One record as a line of the file, CR LF included.
QByteArray LineaAnchos(const AnchosColumnas& registro);

// Rewrites the file with every record of other tables unchanged, in their order, and this table's line last.
// The file is replaced whole, so a failure leaves the previous file as it was. Errors raise vb::Error.
void GrabaRegistroAnchos(const QString& ruta, const AnchosColumnas& registro);
