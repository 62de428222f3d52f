/*
 * Shows rows in columns on a tree widget that uses only top-level items, with one row selected at
 * a time. Callers number rows and columns from 1, Qt from 0, and the conversion is made here. The
 * column objects live in headers_ in display order and reach their text and width through the
 * view, while the rows are themselves the tree's items. Sorting happens when a row is added or a
 * sort property is written, not when a text changes later.
 */
#include "platform/controls/ListView.h"

#include "platform/controls/ControlErrors.h"

#include <QHeaderView>

namespace vb {

namespace {
constexpr int DefaultColumnTwips = 1440;
}  // namespace

// Columns

QString ColumnHeader::Text() const { return view_.headerItem()->text(index_ - 1); }
void ColumnHeader::SetText(const QString& text) { view_.headerItem()->setText(index_ - 1, text); }

int ColumnHeader::Width() const {
    const int pixels = view_.columnWidth(index_ - 1);
    // The twips as written come back while they still convert to the column's pixel width, so
    // rounding stays hidden; after the operator drags the column, its pixels are converted
    // instead.
    return TwipsToPixels(twips_) == pixels ? twips_ : PixelsToTwips(pixels);
}

void ColumnHeader::SetWidth(int twips) {
    if (twips < 0) err::invalidPropertyValue();
    twips_ = twips;
    view_.setColumnWidth(index_ - 1, TwipsToPixels(twips));
}

int ColumnHeader::Left() const {
    // The first column gives 0; after columns of 1440 and 900 twips the third gives 2340.
    int left = 0;
    for (int i = 1; i < index_; ++i) left += view_.ColumnHeaders(i).Width();
    return left;
}

// Items

int ListItem::Index() const { return view_.indexOfTopLevelItem(const_cast<ListItem*>(this)) + 1; }

void ListItem::checkSub(int i) const {
    // Subitem i is Qt column i, under ColumnHeaders(i + 1). With three columns, 1 and 2 pass; 0 is
    // refused because it is the row's own text.
    if (i < 1 || i >= std::max(1, view_.ColumnHeadersCount())) err::invalidPropertyValue();
}

QString ListItem::SubItems(int i) const {
    checkSub(i);
    return text(i);
}

void ListItem::SetSubItems(int i, const QString& t) {
    checkSub(i);
    setText(i, t);
}

bool ListItem::Checked() const {
    // The mark lives in the check state while boxes are shown and in UserRole while they are not;
    // SetCheckboxes carries it across.
    return view_.checkboxes_ ? checkState(0) == Qt::Checked : data(0, Qt::UserRole).toBool();
}

void ListItem::SetChecked(bool checked) {
    if (!view_.checkboxes_) {
        setData(0, Qt::UserRole, checked);  // kept for when the boxes are shown
        return;
    }
    setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void ListItem::setBoldAt(int column, bool bold) {
    QFont f = font(column);
    f.setBold(bold);
    setFont(column, f);
}

void ListItem::setForeAt(int column, uint32_t color) { setForeground(column, ColorOf(color)); }

void ListItem::SetSubItemBold(int i, bool bold) {
    checkSub(i);
    setBoldAt(i, bold);
}

void ListItem::SetSubItemForeColor(int i, uint32_t color) {
    checkSub(i);
    setForeAt(i, color);
}

bool ListItem::Selected() const { return isSelected(); }

void ListItem::SetSelected(bool selected) {
    if (selected) {
        // Making the row current also selects it and, in single selection, releases the previous
        // one. Deselecting below leaves the current item alone, which is why SelectedItem asks for
        // the selection.
        view_.setCurrentItem(this);
    } else {
        setSelected(false);
    }
}

void ListItem::EnsureVisible() { view_.scrollToItem(this); }

bool ListItem::operator<(const QTreeWidgetItem& other) const {
    const int column = view_.sortKey_;
    // Texts are compared, not numbers: "10" comes before "9". Descending order is left to
    // sortItems, so this must remain the ascending comparison.
    return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
}

// The view

ListView::ListView(QWidget* container, const QString& name) : Ctl<QTreeWidget>(container, name) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own sorting stays off so that an inserted row keeps the index asked for unless sortNow
    // moves it.
    setSortingEnabled(false);
    setColumnCount(1);
    headerItem()->setText(0, QString());
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        emit ItemClick(static_cast<ListItem*>(item));
        emit events().Click();
    });
    connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
        // The tree keeps one section even with no headers, and a click on that one raises nothing.
        if (section >= 0 && section < int(headers_.size())) emit ColumnClick(headers_[section].get());
    });
}

ListView::~ListView() = default;

void ListView::SetView(int view) {
    if (view != lvwReport) err::invalidPropertyValue();
}

void ListView::ColumnHeadersClear() {
    touch();
    // Destroys the column objects, so references handed out earlier end here.
    headers_.clear();
    setColumnCount(1);
    headerItem()->setText(0, QString());
}

ColumnHeader& ListView::ColumnHeadersAdd(int index, const QString& /*key*/, const QString& text, int width) {
    touch();
    const int count = int(headers_.size());
    if (index == -1) index = count + 1;
    // With three columns 1 to 4 are accepted; 4 appends, as -1 does.
    if (index < 1 || index > count + 1) err::indexOutOfBounds();
    const int column = index - 1;
    // The first header takes over the column the tree already has, so nothing is added or moved
    // for it.
    if (count > 0) {
        // Columns after the new one move right, with their texts.
        setColumnCount(count + 1);
        // Goes from right to left so that no text is overwritten before it is copied. Inserting at
        // 2 among three columns copies column 2 to 3, then 1 to 2, and column 1 is emptied below.
        for (int c = count; c > column; --c) {
            headerItem()->setText(c, headerItem()->text(c - 1));
            for (int i = 0; i < topLevelItemCount(); ++i) topLevelItem(i)->setText(c, topLevelItem(i)->text(c - 1));
        }
        for (int i = 0; i < topLevelItemCount(); ++i) topLevelItem(i)->setText(column, QString());
    }
    auto* header = new ColumnHeader(*this, index);
    headers_.insert(headers_.begin() + column, std::unique_ptr<ColumnHeader>(header));
    // Headers find their column through index_, so those moved right need their new number.
    for (int i = 0; i < int(headers_.size()); ++i) headers_[i]->index_ = i + 1;
    header->SetText(text);
    header->SetWidth(width < 0 ? DefaultColumnTwips : width);
    // Qt holds widths by position and the new section came in at the right end, so each moved
    // column gets its width again.
    for (int i = column + 1; i < int(headers_.size()); ++i) setColumnWidth(i, TwipsToPixels(headers_[i]->twips_));
    return *header;
}

int ListView::ColumnHeadersCount() const {
    touch();
    return int(headers_.size());
}

ColumnHeader& ListView::ColumnHeaders(int i) const {
    touch();
    if (i < 1 || i > int(headers_.size())) err::indexOutOfBounds();
    return *headers_[i - 1];
}

void ListView::ListItemsClear() {
    touch();
    clear();
}

ListItem& ListView::ListItemsAdd(int index, const QString& key, const QString& text) {
    touch();
    const int count = topLevelItemCount();
    if (index == -1) index = count + 1;
    if (index < 1 || index > count + 1) err::indexOutOfBounds();
    // Empty keys may repeat; others are compared with case. The check precedes the creation of the
    // row, so a duplicate adds nothing.
    if (!key.isEmpty())
        for (int i = 0; i < count; ++i)
            if (static_cast<ListItem*>(topLevelItem(i))->key_ == key)
                vb::raise(35602, QStringLiteral("La clave no es única en la colección"));
    auto* item = new ListItem(*this, key);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setText(0, text);
    // Only an item with a check state is drawn with a box.
    if (checkboxes_) item->setCheckState(0, Qt::Unchecked);
    insertTopLevelItem(index - 1, item);
    // Sorting may override the index asked for; the reference returned still means the same row,
    // and its Index tells where it landed.
    if (sorted_) sortNow();
    return *item;
}

int ListView::ListItemsCount() const {
    touch();
    return topLevelItemCount();
}

ListItem& ListView::ListItems(int i) const {
    touch();
    if (i < 1 || i > topLevelItemCount()) err::indexOutOfBounds();
    return *static_cast<ListItem*>(topLevelItem(i - 1));
}

ListItem* ListView::SelectedItem() const {
    touch();
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : static_cast<ListItem*>(selected.first());
}

bool ListView::Checkboxes() const {
    touch();
    return checkboxes_;
}

void ListView::SetCheckboxes(bool on) {
    touch();
    if (on == checkboxes_) return;
    checkboxes_ = on;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        if (on) {
            item->setCheckState(0, item->data(0, Qt::UserRole).toBool() ? Qt::Checked : Qt::Unchecked);
        } else {
            // The mark must be saved before the next line wipes the check state. An empty value
            // removes the box, where Unchecked would leave an unticked one.
            item->setData(0, Qt::UserRole, item->checkState(0) == Qt::Checked);
            item->setData(0, Qt::CheckStateRole, QVariant());
        }
    }
}

bool ListView::Sorted() const {
    touch();
    return sorted_;
}

void ListView::SetSorted(bool sorted) {
    touch();
    sorted_ = sorted;
    if (sorted_) sortNow();
}

int ListView::SortKey() const {
    touch();
    return sortKey_;
}

void ListView::SetSortKey(int key) {
    touch();
    if (key < 0) err::invalidPropertyValue();
    sortKey_ = key;
    if (sorted_) sortNow();
}

int ListView::SortOrder() const {
    touch();
    return sortOrder_;
}

void ListView::SetSortOrder(int order) {
    touch();
    if (order != lvwAscending && order != lvwDescending) err::invalidPropertyValue();
    sortOrder_ = order;
    if (sorted_) sortNow();
}

void ListView::sortNow() {
    // SetSortKey accepts a key beyond the last column; sorting is then skipped and the rows keep
    // their order. Key 0 is the row's text, key 1 its first subitem.
    if (sortKey_ >= columnCount()) return;
    sortItems(sortKey_, sortOrder_ == lvwDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    header()->setSortIndicatorShown(false);
}

void ListView::restoreDesign() {
    CtlBase::restoreDesign();
    // Removes the rows but not the column headers.
    clear();
}

}  // namespace vb
