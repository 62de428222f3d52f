/*
 * Keeps two views of the same nodes: the QTreeWidget owns the items and holds their hierarchy,
 * while nodes_ lists them in the order they were added, for keys and indexes. The two must be
 * filled and emptied together. Each node's tick is also stored under Qt::UserRole, apart from the
 * visible box, so it can be read with the boxes hidden and compared to tell an operator's tick
 * from other item changes. quiet_ silences the itemChanged handler while code alters items.
 */
#include "platform/controls/TreeView.h"

#include "platform/controls/ControlErrors.h"

namespace vb {

// A linear search of the add order, so the result has nothing to do with the node's place in the
// tree. A node not in the list would give -1 + 1 = 0.
int Node::Index() const { return int(view_.nodes_.indexOf(const_cast<Node*>(this))) + 1; }

// Root nodes have no parent item, so their siblings are looked up in the view. With three
// siblings, the one at 1 returns the one at 2, and the one at 2 returns nullptr because 2 + 1
// reaches the count.
Node* Node::Next() const {
    QTreeWidgetItem* p = parent();
    const int i = p ? p->indexOfChild(const_cast<Node*>(this))
                    : view_.indexOfTopLevelItem(const_cast<Node*>(this));
    const int count = p ? p->childCount() : view_.topLevelItemCount();
    if (i < 0 || i + 1 >= count) return nullptr;
    return static_cast<Node*>(p ? p->child(i + 1) : view_.topLevelItem(i + 1));
}

void Node::SetChecked(bool checked) {
    // The former value is put back at the end, so a call made while the view is already quiet does
    // not end that silence early.
    const bool was = view_.quiet_;
    view_.quiet_ = true;
    setData(0, Qt::UserRole, checked);  // the tick as last set, by code or by the operator
    if (view_.checkboxes_) setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    view_.quiet_ = was;
}

// In single selection mode, making the node current also selects it and drops the previous
// selection. Deselecting leaves the current item alone.
void Node::SetSelected(bool selected) {
    if (selected)
        view_.setCurrentItem(this);
    else
        setSelected(false);
}

void Node::EnsureVisible() {
    for (QTreeWidgetItem* p = parent(); p; p = p->parent()) p->setExpanded(true);
    view_.scrollToItem(this);
}

TreeView::TreeView(QWidget* container, const QString& name) : Ctl<QTreeWidget>(container, name) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    // Only a change of the tick box is the operator's NodeCheck; texts and ticks written by code are quiet.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (quiet_ || column != 0) return;
        auto* node = static_cast<Node*>(item);
        const bool checked = node->checkState(0) == Qt::Checked;
        // itemChanged tells nothing of which role changed, so the box is compared with the stored
        // tick. Storing the new tick fires itemChanged again; that nested call finds both equal
        // and stops here, so NodeCheck is raised once.
        if (node->data(0, Qt::UserRole).toBool() == checked) return;
        node->setData(0, Qt::UserRole, checked);
        emit NodeCheck(node);
    });
}

void TreeView::NodesClear() {
    touch();
    quiet_ = true;
    // The list is emptied first because clear() deletes the items it points to. References and
    // pointers to nodes held by callers end here too.
    nodes_.clear();
    clear();
    quiet_ = false;
}

// All checks come before the node is created, so a failed call leaves the tree unchanged. Keys are
// compared with case, and an empty key is exempt from the uniqueness test, so several nodes may
// have none.
Node& TreeView::NodesAdd(const QString& relative, int relationship, const QString& key, const QString& text) {
    touch();
    Node* rel = nullptr;
    if (!relative.isEmpty()) {
        for (Node* n : std::as_const(nodes_))
            if (n->key_ == relative) rel = n;
        if (!rel) vb::raise(35601, QStringLiteral("No se encontró el elemento"));
    }
    if (!key.isEmpty())
        for (Node* n : std::as_const(nodes_))
            if (n->key_ == key) vb::raise(35602, QStringLiteral("La clave no es única en la colección"));
    if (relationship < tvwFirst || relationship > tvwChild) err::invalidPropertyValue();

    quiet_ = true;
    auto* node = new Node(*this, key);
    node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    node->setText(0, text);
    // The item flags allow a tick, but Qt draws the box only once a check state is set.
    if (checkboxes_) node->setCheckState(0, Qt::Unchecked);
    // Among roots only tvwFirst matters: the other relationships all append at the end.
    if (!rel) {
        if (relationship == tvwFirst)
            insertTopLevelItem(0, node);
        else
            addTopLevelItem(node);
    } else if (relationship == tvwChild) {
        rel->addChild(node);
    } else {
        // Siblings of the relative.
        QTreeWidgetItem* p = rel->parent();
        const int at = p ? p->indexOfChild(rel) : indexOfTopLevelItem(rel);
        const int count = p ? p->childCount() : topLevelItemCount();
        // With siblings A, B, C and relative B (at 1), the new node goes to 0 for first, 3 for
        // last, 2 for next and 1 for previous, which pushes B along.
        const int pos = relationship == tvwFirst ? 0 : relationship == tvwLast ? count
                      : relationship == tvwNext  ? at + 1
                                                 : at;
        if (p)
            p->insertChild(pos, node);
        else
            insertTopLevelItem(pos, node);
    }
    nodes_.append(node);
    quiet_ = false;
    return *node;
}

int TreeView::NodesCount() const {
    touch();
    return int(nodes_.size());
}

Node& TreeView::Nodes(int i) const {
    touch();
    if (i < 1 || i > nodes_.size()) vb::raise(35600, QStringLiteral("Índice fuera de los límites"));
    return *nodes_[i - 1];
}

Node* TreeView::SelectedItem() const {
    touch();
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : static_cast<Node*>(selected.first());
}

bool TreeView::Checkboxes() const {
    touch();
    return checkboxes_;
}

void TreeView::SetCheckboxes(bool on) {
    touch();
    checkboxes_ = on;
    quiet_ = true;
    for (Node* n : std::as_const(nodes_)) {
        // Boxes come back with the stored ticks. Clearing the check state role removes the box but
        // leaves the tick under Qt::UserRole.
        if (on)
            n->setCheckState(0, n->data(0, Qt::UserRole).toBool() ? Qt::Checked : Qt::Unchecked);
        else
            n->setData(0, Qt::CheckStateRole, QVariant());
    }
    quiet_ = false;
}

int TreeView::LineStyle() const {
    touch();
    return lineStyle_;
}

void TreeView::SetLineStyle(int style) {
    touch();
    if (style != tvwTreeLines && style != tvwRootLines) err::invalidPropertyValue();
    lineStyle_ = style;
    setRootIsDecorated(style == tvwRootLines);
}

int TreeView::Style() const {
    touch();
    return style_;
}

void TreeView::SetStyle(int style) {
    touch();
    if (style < 0 || style > 7) err::invalidPropertyValue();
    style_ = style;
}

// Nodes are not part of the design: the tree comes back empty, whatever it held.
void TreeView::restoreDesign() {
    CtlBase::restoreDesign();
    quiet_ = true;
    nodes_.clear();
    clear();
    quiet_ = false;
}

}  // namespace vb
