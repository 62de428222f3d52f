#pragma once
// The code-search list's searches (platform/controls' BusquedaCodigo), on the working data-access object gDB: a
// table or view of the database can be searched when it has a code column (CODIGO, else its key's first column,
// else its first column); a search lists the rows whose trimmed code begins with the typed text or whose
// description (DESCRIPCION, NOMBRE or RAZON_SOCIAL, when the table has one) holds it, in code order, at most 100.
#include "platform/controls/ProveedorBusquedaCodigo.h"

#include <QString>

class BusquedaCodigoDatos : public vb::ProveedorBusquedaCodigo {
public:
    bool Disponible(const QString& tabla) override;
    QList<vb::CodigoEncontrado> Buscar(const QString& tabla, const QString& texto) override;
};

// Installs it as the provider of every code-search list (the program does it at start).
void InstalaBusquedaCodigoDatos();

// The statement of a search: `tabla` and the columns as the catalog names them; the typed text enters only as a
// LIKE pattern literal (its own %, _ and [ taken literally, apostrophes doubled). An empty description column
// leaves the description out.
QString SentenciaBusquedaCodigo(const QString& tabla, const QString& campoCodigo, const QString& campoDescripcion,
                                const QString& texto);
