/*
 * Hands the fleet main window the callbacks that prepare, show, query and release the one shared
 * view designer, so that window needs no designer code of its own.
 */
#include "views/DisenadorEnPrincipal.h"

#include "fleet/FrmPrincipalUnidarios.h"
#include "views/FrmFiltros.h"

void InstalaDisenadorEnPrincipal() {
    DisenadorVistasPrincipal d;
    d.preparar = [](const QString& tabla, const QString& obligatorios) {
        gFrmFiltros->Tabla = tabla;
        gFrmFiltros->CamposObligatorios = obligatorios;
    };
    d.mostrar = [] {
        // The window is modal, so sql is read only once the designer is hidden or closed.
        gFrmFiltros->Show(vb::vbModal);
        return gFrmFiltros->sql;
    };
    d.sqlDeVista = [](const QString& nombre, const QString& proceso) { return gFrmFiltros->VTP_Sql(nombre, proceso); };
    // A designer never loaded has an empty name box: reading it must not load it.
    d.nombreVista = [] { return gFrmFiltros.IsLoaded() ? gFrmFiltros->cboFiltros.Text() : QString(); };
    d.liberar = [] {
        gFrmFiltros.Unload();
        gFrmFiltros.Release();
    };
    SetDisenadorVistasPrincipal(std::move(d));
}
