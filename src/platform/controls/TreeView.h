#pragma once
// TreeView: the tree view on a QTreeWidget. Nodes are added relative to a node's key (as its last child, or as a
// root); a key is unique. Ticking a node by code (Checked) raises nothing; NodeCheck follows the operator's tick.
#include "platform/ui/Ctl.h"

#include <QTreeWidget>

namespace vb {

class TreeView;

class Node : public QTreeWidgetItem {
public:
    QString Key() const { return key_; }
    QString Text() const { return text(0); }
    void SetText(const QString& text) { setText(0, text); }
    int Index() const;  // from 1, in add order
    // Parent, first child and next sibling; nullptr when there is none.
    Node* Parent() const { return static_cast<Node*>(parent()); }
    Node* Child() const { return childCount() ? static_cast<Node*>(child(0)) : nullptr; }
    Node* Next() const;
    bool Checked() const { return data(0, Qt::UserRole).toBool(); }
    void SetChecked(bool checked);
    bool Selected() const { return isSelected(); }
    void SetSelected(bool selected);
    bool Expanded() const { return isExpanded(); }
    void SetExpanded(bool expanded) { setExpanded(expanded); }
    void EnsureVisible();

private:
    friend class TreeView;
    Node(TreeView& view, const QString& key) : view_(view), key_(key) {}
    TreeView& view_;
    QString key_;
};

class TreeView : public Ctl<QTreeWidget> {
    Q_OBJECT
public:
    enum TreeRelationshipConstants { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };
    enum TreeLineStyleConstants { tvwTreeLines = 0, tvwRootLines = 1 };

    TreeView(QWidget* container, const QString& name);

    // Nodes: Clear; Add(relative key, relationship, key, text) (an empty relative: a root); error 35601 when the
    // relative is missing, 35602 when the key is taken. Count and (i) from 1, in add order.
    void NodesClear();
    Node& NodesAdd(const QString& relative, int relationship, const QString& key, const QString& text);
    int NodesCount() const;
    Node& Nodes(int i) const;
    Node* SelectedItem() const;

    bool Checkboxes() const;
    void SetCheckboxes(bool on);
    int LineStyle() const;
    void SetLineStyle(int style);
    int Style() const;
    void SetStyle(int style);  // the original's picture, text, lines and plus/minus mix; lines and plus/minus shown

    bool clickOnMouseUp() const override { return false; }
    void restoreDesign() override;

signals:
    void NodeCheck(Node* Node);

protected:
    uint32_t defaultBackColor() const override { return vbWindowBackground; }
    uint32_t defaultForeColor() const override { return vbWindowText; }

private:
    friend class Node;
    QList<Node*> nodes_;  // add order
    bool checkboxes_ = false;
    int lineStyle_ = tvwTreeLines;
    int style_ = 7;
    bool quiet_ = false;
};

}  // namespace vb
