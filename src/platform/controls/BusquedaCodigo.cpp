#include "platform/controls/BusquedaCodigo.h"

#include "platform/controls/ControlErrors.h"
#include "platform/controls/ProveedorBusquedaCodigo.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vb {

BusquedaCodigo::BusquedaCodigo(QWidget* container, const QString& name) : Ctl<QFrame>(container, name) {
    setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    list_ = new QTreeWidget(this);
    list_->setObjectName(name + QStringLiteral("_lista"));
    list_->setColumnCount(2);
    list_->setHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descripción")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->header()->setStretchLastSection(true);
    list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    layout->addWidget(list_);
    setFocusProxy(list_);
    list_->installEventFilter(this);
    // Enter on a row or a double click chooses it.
    connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { choose(item); });
    hide();
}

void BusquedaCodigo::SetCadenaConexion(const QString& cadena) {
    touch();
    cadenaConexion_ = cadena;
}
void BusquedaCodigo::SetTextoBusqueda(const QString& texto) {
    touch();
    textoBusqueda_ = texto;
}
void BusquedaCodigo::SetTextoCampo(const QString& texto) {
    touch();
    textoCampo_ = texto;
}

bool BusquedaCodigo::BusquedaDisponible(const QString& tabla) {
    touch();
    ProveedorBusquedaCodigo* p = ProveedorBusquedaCodigoActual();
    return p && !tabla.trimmed().isEmpty() && p->Disponible(tabla.trimmed());
}

QString BusquedaCodigo::Tabla() const {
    touch();
    return tabla_;
}
void BusquedaCodigo::SetTabla(const QString& tabla) {
    touch();
    tabla_ = tabla;
}
QString BusquedaCodigo::Buscar() const {
    touch();
    return buscar_;
}
void BusquedaCodigo::SetBuscar(const QString& texto) {
    touch();
    buscar_ = texto;
}

void BusquedaCodigo::Busqueda() {
    touch();
    codigoAnt_ = buscar_;
    list_->clear();
    ProveedorBusquedaCodigo* p = ProveedorBusquedaCodigoActual();
    if (!p || tabla_.trimmed().isEmpty()) return;
    QList<QTreeWidgetItem*> rows;
    for (const CodigoEncontrado& c : p->Buscar(tabla_.trimmed(), buscar_))
        rows << new QTreeWidgetItem(QStringList{c.codigo, c.descripcion});
    list_->addTopLevelItems(rows);
    if (!rows.isEmpty()) list_->setCurrentItem(rows.first());
}

QString BusquedaCodigo::CodigoAnt() const {
    touch();
    return codigoAnt_;
}

QString BusquedaCodigo::CodigoActual() const {
    touch();
    const QTreeWidgetItem* item = list_->currentItem();
    return item ? item->text(0) : QString();
}

QString BusquedaCodigo::CodigoSeleccionado() const {
    touch();
    return seleccionado_;
}

void BusquedaCodigo::Choose(const QString& codigo) {
    touch();
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (item->text(0) != codigo) continue;
        list_->setCurrentItem(item);
        choose(item);
        CheckPending();
        return;
    }
    vb::raise(err::ElementNotFound, QStringLiteral("No se encontró el elemento"));
}

void BusquedaCodigo::choose(QTreeWidgetItem* item) {
    if (!item) return;
    seleccionado_ = item->text(0);
    emit CodigoElegido();
}

QWidget* BusquedaCodigo::focusTarget() { return list_; }

bool BusquedaCodigo::keepsKey(int keyCode) const { return keyCode == vbKeyEscape; }

bool BusquedaCodigo::eventFilter(QObject* watched, QEvent* event) {
    if (watched != list_ || event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
        return Ctl<QFrame>::eventFilter(watched, event);
    // The box first: the list loses the focus there, and the host hides it.
    if (caja_ && caja_->isVisible() && caja_->isEnabled()) caja_->setFocus(Qt::OtherFocusReason);
    hide();
    return true;
}

void BusquedaCodigo::showEvent(QShowEvent* event) {
    raise();  // over the boxes it opens on
    QWidget* foco = QApplication::focusWidget();
    caja_ = foco && foco != this && !isAncestorOf(foco) ? foco : nullptr;
    Ctl<QFrame>::showEvent(event);
}

bool BusquedaCodigo::event(QEvent* event) {
    // Hidden by the host: a table set for one box must not be searched for the next (the host sets Tabla only
    // when it is empty).
    if (event->type() == QEvent::HideToParent) tabla_.clear();
    return Ctl<QFrame>::event(event);
}

void BusquedaCodigo::restoreDesign() {
    CtlBase::restoreDesign();
    list_->clear();
    cadenaConexion_.clear();
    textoBusqueda_.clear();
    textoCampo_.clear();
    tabla_.clear();
    buscar_.clear();
    codigoAnt_.clear();
    seleccionado_.clear();
}

}  // namespace vb
