/*
 * Holds the single installed provider in a function-local static; installing another drops this
 * reference to the former, so don't keep the raw pointer across an installation.
 */
#include "platform/controls/ProveedorBusquedaCodigo.h"

namespace vb {

namespace {
std::shared_ptr<ProveedorBusquedaCodigo>& instalado() {
    static std::shared_ptr<ProveedorBusquedaCodigo> p;
    return p;
}
}  // namespace

void InstalaProveedorBusquedaCodigo(std::shared_ptr<ProveedorBusquedaCodigo> proveedor) {
    instalado() = std::move(proveedor);
}

ProveedorBusquedaCodigo* ProveedorBusquedaCodigoActual() { return instalado().get(); }

}  // namespace vb
