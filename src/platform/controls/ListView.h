#pragma once
// ListView: the list view in report view on a flat QTreeWidget: design columns (ColumnHeaders), one row per
// ListItem (text and sub-items), tick boxes, bold and coloured texts, sorting by a column. There is no in-place
// edit. Ticking or selecting an item by code raises nothing; the operator's click on an item raises ItemClick and
// Click, a click on a column header ColumnClick.
#include "platform/ui/Ctl.h"

#include <QTreeWidget>
#include <memory>
#include <vector>

namespace vb {

class ListView;

// One column of the report view. Left and Width in twips.
class ColumnHeader {
public:
    int Index() const { return index_; }  // from 1
    QString Text() const;
    void SetText(const QString& text);
    int Left() const;
    int Width() const;
    void SetWidth(int twips);

private:
    friend class ListView;
    ColumnHeader(ListView& view, int index) : view_(view), index_(index) {}
    ListView& view_;
    int index_;
    int twips_ = 0;
};

// One row: Text is column 1, SubItems(i) column i + 1.
class ListItem : public QTreeWidgetItem {
public:
    QString Text() const { return text(0); }
    void SetText(const QString& text) { setText(0, text); }
    int Index() const;  // from 1, in the order shown
    QString SubItems(int i) const;
    void SetSubItems(int i, const QString& text);
    bool Checked() const;
    void SetChecked(bool checked);
    void SetBold(bool bold) { setBoldAt(0, bold); }
    void SetForeColor(uint32_t color) { setForeAt(0, color); }
    // Sub-item i's format (ListSubItems(i).Bold, .ForeColor).
    void SetSubItemBold(int i, bool bold);
    void SetSubItemForeColor(int i, uint32_t color);
    bool Selected() const;
    void SetSelected(bool selected);
    void EnsureVisible();

    bool operator<(const QTreeWidgetItem& other) const override;

private:
    friend class ListView;
    ListItem(ListView& view, const QString& key) : view_(view), key_(key) {}
    void checkSub(int i) const;
    void setBoldAt(int column, bool bold);
    void setForeAt(int column, uint32_t color);
    ListView& view_;
    QString key_;
};

class ListView : public Ctl<QTreeWidget> {
    Q_OBJECT
public:
    enum ViewConstants { lvwIcon = 0, lvwSmallIcon = 1, lvwList = 2, lvwReport = 3 };
    enum SortOrderConstants { lvwAscending = 0, lvwDescending = 1 };

    ListView(QWidget* container, const QString& name);
    ~ListView() override;

    int View() const { return lvwReport; }
    void SetView(int view);  // design time: report view only

    // ColumnHeaders: Clear, Add(index, key, text, width in twips; -1 the default), Count, (i) from 1.
    void ColumnHeadersClear();
    ColumnHeader& ColumnHeadersAdd(int index = -1, const QString& key = QString(), const QString& text = QString(),
                                   int width = -1);
    int ColumnHeadersCount() const;
    ColumnHeader& ColumnHeaders(int i) const;

    // ListItems: Clear, Add(index, key, text), Count, (i) from 1 in the order shown.
    void ListItemsClear();
    ListItem& ListItemsAdd(int index = -1, const QString& key = QString(), const QString& text = QString());
    int ListItemsCount() const;
    ListItem& ListItems(int i) const;
    // The item with the selection (nullptr: none).
    ListItem* SelectedItem() const;

    bool Checkboxes() const;
    void SetCheckboxes(bool on);
    // With Sorted, the rows stay ordered by column SortKey (from 0), as texts, in SortOrder.
    bool Sorted() const;
    void SetSorted(bool sorted);
    int SortKey() const;
    void SetSortKey(int key);
    int SortOrder() const;
    void SetSortOrder(int order);

    bool clickOnMouseUp() const override { return false; }
    void restoreDesign() override;

signals:
    void ItemClick(ListItem* Item);
    void ColumnClick(ColumnHeader* ColumnHeader);

protected:
    uint32_t defaultBackColor() const override { return vbWindowBackground; }
    uint32_t defaultForeColor() const override { return vbWindowText; }

private:
    friend class ListItem;
    friend class ColumnHeader;
    void sortNow();
    void placeHeaders();
    std::vector<std::unique_ptr<ColumnHeader>> headers_;
    bool checkboxes_ = false;
    bool sorted_ = false;
    int sortKey_ = 0;
    int sortOrder_ = lvwAscending;
    bool quiet_ = false;
};

}  // namespace vb
