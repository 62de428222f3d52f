#pragma once
// BusquedaCodigo: the suite's code-search list, hidden at rest. The host (through MostrarBusquedaCodigo) places it
// over a coded box, shows it and gives it the focus, sets Tabla when empty, Buscar, and calls Busqueda, which lists
// the codes of Tabla matching Buscar through the installed search provider, the first one highlighted. Enter or a
// double click on a row chooses it: CodigoSeleccionado is its code and CodigoElegido is raised. Esc closes the list
// and gives the focus back to the box it opened over; every other key reaches the form as usual, so the form's hot
// keys act while the list is open. Hiding the list forgets its table, so the next box searches its own. Geometry,
// Visible, SetFocus and LostFocus are the common members.
#include "platform/ui/Ctl.h"

#include <QFrame>
#include <QPointer>

class QTreeWidget;
class QTreeWidgetItem;

namespace vb {

class BusquedaCodigo : public Ctl<QFrame> {
    Q_OBJECT
public:
    BusquedaCodigo(QWidget* container, const QString& name);

    // Written by the host; the search goes through the installed provider and the host's Buscar.
    void SetCadenaConexion(const QString& cadena);
    void SetTextoBusqueda(const QString& texto);
    void SetTextoCampo(const QString& texto);

    bool BusquedaDisponible(const QString& tabla);
    QString Tabla() const;
    void SetTabla(const QString& tabla);
    QString Buscar() const;
    void SetBuscar(const QString& texto);
    void Busqueda();

    // The text searched, which the host writes back into the box (so typing is never overwritten).
    QString CodigoAnt() const;
    // The highlighted row's code ("" when none).
    QString CodigoActual() const;
    // The chosen row's code, as stored.
    QString CodigoSeleccionado() const;

    // Test hook: the operator chooses the listed row of that code (error 35601 when it is not listed).
    void Choose(const QString& codigo);

    QWidget* focusTarget() override;
    bool keepsKey(int keyCode) const override;
    bool clickOnMouseUp() const override { return false; }
    void restoreDesign() override;

signals:
    void CodigoElegido();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(QTreeWidgetItem* item);
    QTreeWidget* list_;
    QPointer<QWidget> caja_;  // what had the focus when the list opened
    QString cadenaConexion_, textoBusqueda_, textoCampo_, tabla_, buscar_, codigoAnt_, seleccionado_;
};

}  // namespace vb
