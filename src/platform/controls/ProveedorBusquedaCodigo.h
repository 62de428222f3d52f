#pragma once
// What the code-search list needs of the data layer, which platform/ cannot include: whether a table can be
// searched, and its codes matching a typed text. The data layer installs its provider at start-up; without one no
// table can be searched and the list stays closed.
#include <QList>
#include <QString>
#include <memory>

namespace vb {

struct CodigoEncontrado {
    QString codigo;
    QString descripcion;
};

class ProveedorBusquedaCodigo {
public:
    virtual ~ProveedorBusquedaCodigo() = default;
    virtual bool Disponible(const QString& tabla) = 0;
    // The rows of `tabla` whose code begins with `texto` or whose description holds it, in code order.
    virtual QList<CodigoEncontrado> Buscar(const QString& tabla, const QString& texto) = 0;
};

// The provider every code-search list uses (nullptr: none installed).
void InstalaProveedorBusquedaCodigo(std::shared_ptr<ProveedorBusquedaCodigo> proveedor);
ProveedorBusquedaCodigo* ProveedorBusquedaCodigoActual();

}  // namespace vb
