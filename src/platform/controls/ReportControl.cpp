/*
 * Keeps a grid's cells as texts in records_ and shows them in a QTableWidget. Calls that change
 * records leave the visible rows alone until Populate rebuilds them, while an edit in the grid
 * goes the other way, through itemChanged into records_. Each record has as many cells as there
 * are columns, which lets the code index cells without a further check. The delegate picks the
 * editor from the column's choices, and column widths are weights shared out over the viewport.
 */
#include "platform/controls/ReportControl.h"

#include "platform/controls/ControlErrors.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <algorithm>

namespace vb {

// A column with choices edits with a drop-down (typing allowed only with AllowEdit); the others with a text box.
class ReportControl::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(ReportControl* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const Column& column = grid_->columns_[index.column()];
        if (column.choices.isEmpty()) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* combo = new QComboBox(parent);
        combo->setEditable(column.allowEdit);
        for (const auto& [text, number] : column.choices) combo->addItem(text, number);
        // A pick is committed and the editor closed at once, instead of waiting for the focus to
        // leave. The const_cast is needed because createEditor is const and the two signals are
        // not.
        connect(combo, &QComboBox::activated, this, [this, combo] {
            auto* self = const_cast<Delegate*>(this);
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const QString text = index.data().toString();
            const int at = combo->findText(text);
            if (at >= 0)
                combo->setCurrentIndex(at);
            else if (combo->isEditable())
                combo->setEditText(text);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // The text alone reaches the cell, not the number of the choice; setting it raises
            // itemChanged, which copies it to records_.
            model->setData(index, combo->currentText());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    ReportControl* grid_;
};

ReportControl::ReportControl(QWidget* container, const QString& name) : Ctl<QTableWidget>(container, name) {
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setItemDelegate(new Delegate(this));
    // The operator's edits reach records_ here. The bounds are checked because the grid can still
    // show rows already removed from records_ when Populate has not run since.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (quiet_) return;
        const int r = item->row(), c = item->column();
        if (r >= 0 && r < records_.size() && c >= 0 && c < records_[r].size()) records_[r][c] = item->text();
    });
}

void ReportControl::checkRow(int row) const {
    if (row < 0 || row >= records_.size()) err::invalidPropertyIndex();
}

void ReportControl::checkCol(int col) const {
    if (col < 0 || col >= columns_.size()) err::invalidPropertyIndex();
}

int ReportControl::AddColumn(int index, const QString& caption, int width, bool resizable) {
    touch();
    // An index out of range appends: -1 with three columns becomes 3.
    if (index < 0 || index > columns_.size()) index = int(columns_.size());
    columns_.insert(index, Column{std::max(1, width), true, {}});
    // Existing records get an empty cell at the same place, so their later cells stay under their
    // own columns.
    for (QStringList& record : records_)
        if (index <= record.size()) record.insert(index, QString());
    quiet_ = true;
    insertColumn(index);
    setHorizontalHeaderItem(index, new QTableWidgetItem(caption));
    horizontalHeader()->setSectionResizeMode(index, resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
    quiet_ = false;
    spreadWidths();
    return index;
}

void ReportControl::AddChoice(int col, const QString& text, int number) {
    touch();
    checkCol(col);
    // A column that refuses typing becomes editable through its choices, but the cells already
    // shown take that up at the next Populate, where their flags are set.
    columns_[col].choices.append({text, number});
}

void ReportControl::ClearChoices(int col) {
    touch();
    checkCol(col);
    columns_[col].choices.clear();
}

QStringList ReportControl::Choices(int col) const {
    touch();
    checkCol(col);
    QStringList texts;
    for (const auto& choice : columns_[col].choices) texts << choice.first;
    return texts;
}

bool ReportControl::AllowEdit(int col) const {
    touch();
    checkCol(col);
    return columns_[col].allowEdit;
}

void ReportControl::SetAllowEdit(int col, bool allow) {
    touch();
    checkCol(col);
    columns_[col].allowEdit = allow;
}

void ReportControl::AddRecord(const QStringList& cells) {
    touch();
    // Cells past the last column are dropped and missing ones filled in: with three columns, a
    // record of one cell gets two empty ones.
    QStringList record = cells.mid(0, columns_.size());
    while (record.size() < columns_.size()) record << QString();
    records_.append(record);
}

int ReportControl::RecordCount() const {
    touch();
    return int(records_.size());
}

QString ReportControl::Cell(int row, int col) const {
    touch();
    checkRow(row);
    checkCol(col);
    return records_[row][col];
}

void ReportControl::SetCell(int row, int col, const QString& text) {
    touch();
    checkRow(row);
    checkCol(col);
    records_[row][col] = text;
}

void ReportControl::RemoveAll() {
    touch();
    records_.clear();
}

void ReportControl::RemoveRow(int row) {
    touch();
    checkRow(row);
    records_.removeAt(row);
}

void ReportControl::CutSelected() {
    touch();
    QList<int> rows;
    // Rows shown but no longer in records_ are skipped. The selection comes in no promised order,
    // hence the sort, which gives the clipboard lines the order of the grid.
    for (const QModelIndex& index : selectionModel()->selectedRows())
        if (index.row() < records_.size()) rows << index.row();
    std::sort(rows.begin(), rows.end());
    QStringList lines;
    for (int r : std::as_const(rows)) lines << records_[r].join(QLatin1Char('\t'));
    // With nothing selected the clipboard keeps what it had.
    if (!rows.isEmpty()) QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
    // Removal runs from the highest row down, so the indexes still to come stay valid: for rows 1
    // and 3, taking 1 first would move the old 3 to 2.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) records_.removeAt(*it);
    Populate();
}

int ReportControl::FocusedRow() const {
    touch();
    const int r = currentRow();
    return r >= 0 && r < rowCount() ? r : -1;
}

bool ReportControl::IsGroupRow(int row) const {
    touch();
    checkRow(row);
    return false;
}

void ReportControl::Populate() {
    touch();
    // The focused row is noted before the rebuild and set again if it still exists; with row 4
    // focused and three records left, it is not set.
    const int focused = currentRow();
    // Keeps any itemChanged raised by the rebuild from being written back to records_.
    quiet_ = true;
    clearContents();
    setRowCount(int(records_.size()));
    for (int r = 0; r < records_.size(); ++r)
        for (int c = 0; c < columns_.size(); ++c) {
            auto* item = new QTableWidgetItem(records_[r][c]);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Choices alone make a cell editable, since the drop-down is an editor too; what can
            // be typed there is settled in createEditor.
            if (columns_[c].allowEdit || !columns_[c].choices.isEmpty()) flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            setItem(r, c, item);
        }
    if (focused >= 0 && focused < rowCount()) setCurrentCell(focused, std::max(0, currentColumn()));
    quiet_ = false;
}

void ReportControl::keyPressEvent(QKeyEvent* e) {
    // Inside an open editor Delete must go on deleting text. Elsewhere the key is consumed even
    // without a focused row, and nothing is removed here: a listener has to call RemoveRow and
    // then Populate.
    if (e->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        e->accept();
        if (FocusedRow() >= 0) emit RemoveRequested();
        return;
    }
    QTableWidget::keyPressEvent(e);
}

void ReportControl::spreadWidths() {
    int total = 0;
    for (const Column& c : std::as_const(columns_)) total += c.width;
    if (total <= 0) return;
    const int room = viewport()->width();
    // Weights 1, 1 and 2 in 400 pixels give 100, 100 and 200. The division rounds down, so a few
    // pixels may stay free at the right, but the columns never add up to more than the room.
    for (int i = 0; i < columns_.size(); ++i) setColumnWidth(i, room * columns_[i].width / total);
}

void ReportControl::resizeEvent(QResizeEvent* e) {
    QTableWidget::resizeEvent(e);
    // Widths the operator has dragged are replaced by the weighted shares at each resize.
    spreadWidths();
}

void ReportControl::restoreDesign() {
    CtlBase::restoreDesign();
    // The records go, while the columns with their choices and edit settings stay.
    records_.clear();
    Populate();
}

}  // namespace vb
