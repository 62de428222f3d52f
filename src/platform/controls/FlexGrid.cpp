#include "platform/controls/FlexGrid.h"

#include "platform/controls/ControlErrors.h"

#include "platform/ado/Recordset.h"
#include "platform/vb/Conversions.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <algorithm>

namespace vb {

namespace {

// Cell formats beside the text.
constexpr int ColorRole = Qt::UserRole + 1;
constexpr int FontNameRole = Qt::UserRole + 2;
constexpr int FontSizeRole = Qt::UserRole + 3;
constexpr int AlignmentRole = Qt::UserRole + 4;

constexpr int DefaultColPixels = 64;

void invalidRow() { vb::raise(30009, QStringLiteral("Valor de Row no válido")); }
void invalidCol() { vb::raise(30010, QStringLiteral("Valor de Col no válido")); }

// The tick of a tick-box cell: -1 when the cell is not one (a "q" in any other font is a letter).
int tickOf(const QString& text, const QString& fontName) {
    if (fontName.compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) != 0) return -1;
    if (text.compare(QLatin1String("q"), Qt::CaseInsensitive) == 0) return 0;
    if (text.compare(QString(QChar(0xFE)), Qt::CaseInsensitive) == 0) return 1;
    return -1;
}

Qt::Alignment alignmentOf(int a, const QString& text) {
    if (a < 0 || a > 8) {  // general: numbers to the right, texts to the left
        bool number = false;
        text.trimmed().toDouble(&number);
        if (!number) number = !text.trimmed().isEmpty() && vb::IsNumeric(text);
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return h[a / 3] | v[a % 3];
}

}  // namespace

// Draws every cell as the original does: its own colour (button face for fixed cells, the grid's background for
// the others), the selection highlighted but for the current cell, which gets a focus rectangle.
class FlexGrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int r = index.row(), c = index.column();
        const bool fixed = grid_->isFixed(r, c);
        const QPalette& pal = grid_->palette();
        QColor back = fixed ? ColorOf(vbButtonFace) : pal.color(QPalette::Base);
        QColor fore = fixed ? ColorOf(vbButtonText) : pal.color(QPalette::Text);
        const QVariant painted = index.data(ColorRole);
        if (painted.isValid()) back = ColorOf(painted.toUInt());
        const bool current = r == grid_->row_ && c == grid_->col_;
        const bool single = grid_->row_ == grid_->rowSel_ && grid_->col_ == grid_->colSel_;
        if (!fixed && !current && !single && grid_->inSelection(r, c)) {
            back = pal.color(QPalette::Highlight);
            fore = pal.color(QPalette::HighlightedText);
        }
        p->save();
        p->fillRect(option.rect, back);

        const QString text = index.data(Qt::DisplayRole).toString();
        const QString fontName = index.data(FontNameRole).toString();
        QFont font = grid_->font();
        if (!fontName.isEmpty() || index.data(FontSizeRole).isValid())
            font = FontFor(fontName.isEmpty() ? grid_->FontName() : fontName,
                           index.data(FontSizeRole).isValid() ? index.data(FontSizeRole).toDouble()
                                                              : font.pointSizeF());
        const int alignment = index.data(AlignmentRole).isValid() ? index.data(AlignmentRole).toInt() : -1;
        const QRect inner = option.rect.adjusted(2, 1, -2, -1);
        const int tick = tickOf(text, fontName);
        if (tick >= 0) {
            QStyleOptionButton box;
            const int side = std::min({13, inner.width(), inner.height()});
            box.rect = QStyle::alignedRect(Qt::LeftToRight, alignmentOf(alignment < 0 ? 0 : alignment, text),
                                           QSize(side, side), inner);
            box.state = QStyle::State_Enabled | (tick ? QStyle::State_On : QStyle::State_Off);
            box.palette = pal;
            grid_->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, grid_);
        } else if (!text.isEmpty()) {
            p->setFont(font);
            p->setPen(fore);
            p->setClipRect(inner);
            p->drawText(inner, int(alignmentOf(alignment, text)), text);
            p->setClipping(false);
        }
        if (current && grid_->hasFocus() && !fixed) {
            QPen pen(fore, 1, Qt::DotLine);
            p->setPen(pen);
            p->setBrush(Qt::NoBrush);
            p->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        p->restore();
    }

private:
    FlexGrid* grid_;
};

FlexGrid::FlexGrid(QWidget* container, const QString& name) : Ctl<QTableWidget>(container, name) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(DefaultColPixels);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setTabKeyNavigation(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setFocusPolicy(Qt::StrongFocus);
    setItemDelegate(new Delegate(this));
    viewport()->setBackgroundRole(QPalette::Dark);  // the area past the last cells
    applyColors();
    viewport()->setMouseTracking(true);
    setRowCount(2);
    setColumnCount(2);
    resetRowHeights();
}

void FlexGrid::applyColors() {
    CtlBase::applyColors();
    // The original leaves the area past the last row and column dark grey.
    QPalette p = palette();
    p.setColor(QPalette::Dark, QColor(128, 128, 128));
    setPalette(p);
}

void FlexGrid::changeEvent(QEvent* e) {
    QTableWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) resetRowHeights();
}

void FlexGrid::checkRow(int row) const {
    if (row < 0 || row >= rowCount()) err::invalidPropertyIndex();
}

void FlexGrid::checkCol(int col) const {
    if (col < 0 || col >= columnCount()) err::invalidPropertyIndex();
}

QTableWidgetItem* FlexGrid::cell(int row, int col) {
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem();
        it->setFlags(Qt::ItemIsEnabled);
        setItem(row, col, it);
    }
    return it;
}

void FlexGrid::resetRowHeights() {
    const int h = std::max(fontMetrics().height() + 3, TwipsToPixels(rowHeightMin_));
    verticalHeader()->setDefaultSectionSize(h);
    for (int r = 0; r < rowCount(); ++r) setRowHeight(r, h);
}

int FlexGrid::Rows() const {
    touch();
    return rowCount();
}

void FlexGrid::SetRows(int rows) {
    touch();
    if (rows < 0) err::invalidPropertyValue();
    setRowCount(rows);
    fixedRows_ = std::min(fixedRows_, rows);
    const int last = std::max(0, rows - 1);
    row_ = std::min(row_, last);
    rowSel_ = std::min(rowSel_, last);
    resetRowHeights();
}

int FlexGrid::Cols() const {
    touch();
    return columnCount();
}

void FlexGrid::SetCols(int cols) {
    touch();
    if (cols < 0) err::invalidPropertyValue();
    const int before = columnCount();
    setColumnCount(cols);
    for (int c = before; c < cols; ++c) setColumnWidth(c, DefaultColPixels);
    for (auto it = colTwips_.begin(); it != colTwips_.end();)
        it = it.key() >= cols ? colTwips_.erase(it) : std::next(it);
    fixedCols_ = std::min(fixedCols_, cols);
    const int last = std::max(0, cols - 1);
    col_ = std::min(col_, last);
    colSel_ = std::min(colSel_, last);
}

int FlexGrid::FixedRows() const {
    touch();
    return fixedRows_;
}

void FlexGrid::SetFixedRows(int rows) {
    touch();
    if (rows < 0 || rows > rowCount()) err::invalidPropertyValue();
    fixedRows_ = rows;
    viewport()->update();
}

int FlexGrid::FixedCols() const {
    touch();
    return fixedCols_;
}

void FlexGrid::SetFixedCols(int cols) {
    touch();
    if (cols < 0 || cols > columnCount()) err::invalidPropertyValue();
    fixedCols_ = cols;
    viewport()->update();
}

void FlexGrid::moveTo(int row, int col, int rowSel, int colSel) {
    const bool cellMoves = row != row_ || col != col_;
    const bool selMoves = cellMoves || rowSel != rowSel_ || colSel != colSel_;
    if (!selMoves) return;
    if (cellMoves) emit LeaveCell();
    row_ = row;
    col_ = col;
    rowSel_ = rowSel;
    colSel_ = colSel;
    if (cellMoves) {
        if (row >= 0 && col >= 0 && row < rowCount() && col < columnCount())
            scrollTo(model()->index(row, col), QAbstractItemView::EnsureVisible);
        emit EnterCell();
        emit RowColChange();
    }
    emit SelChange();
    viewport()->update();
}

int FlexGrid::Row() const {
    touch();
    return row_;
}

void FlexGrid::SetRow(int row) {
    touch();
    if (row < 0 || row >= rowCount()) invalidRow();
    moveTo(row, col_, row, col_);
    CheckPending();
}

int FlexGrid::Col() const {
    touch();
    return col_;
}

void FlexGrid::SetCol(int col) {
    touch();
    if (col < 0 || col >= columnCount()) invalidCol();
    moveTo(row_, col, row_, col);
    CheckPending();
}

int FlexGrid::RowSel() const {
    touch();
    return rowSel_;
}

void FlexGrid::SetRowSel(int row) {
    touch();
    if (row < 0 || row >= rowCount()) invalidRow();
    moveTo(row_, col_, row, colSel_);
    CheckPending();
}

int FlexGrid::ColSel() const {
    touch();
    return colSel_;
}

void FlexGrid::SetColSel(int col) {
    touch();
    if (col < 0 || col >= columnCount()) invalidCol();
    moveTo(row_, col_, rowSel_, col);
    CheckPending();
}

bool FlexGrid::inSelection(int row, int col) const {
    return row >= std::min(row_, rowSel_) && row <= std::max(row_, rowSel_) && col >= std::min(col_, colSel_) &&
           col <= std::max(col_, colSel_);
}

QString FlexGrid::TextMatrix(int row, int col) const {
    touch();
    checkRow(row);
    checkCol(col);
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
    touch();
    checkRow(row);
    checkCol(col);
    cell(row, col)->setText(text);
}

QString FlexGrid::TextArray(int index) const {
    touch();
    const int cols = columnCount();
    if (index < 0 || cols == 0 || index >= rowCount() * cols) err::invalidPropertyIndex();
    const QTableWidgetItem* it = item(index / cols, index % cols);
    return it ? it->text() : QString();
}

QList<QPair<int, int>> FlexGrid::targets() const {
    QList<QPair<int, int>> cells;
    if (row_ >= rowCount() || col_ >= columnCount()) return cells;
    if (fillStyle_ != flexFillRepeat) return {{row_, col_}};
    for (int r = std::min(row_, rowSel_); r <= std::max(row_, rowSel_); ++r)
        for (int c = std::min(col_, colSel_); c <= std::max(col_, colSel_); ++c) cells.append({r, c});
    return cells;
}

QString FlexGrid::Text() const {
    touch();
    if (row_ >= rowCount() || col_ >= columnCount()) return QString();
    const QTableWidgetItem* it = item(row_, col_);
    return it ? it->text() : QString();
}

void FlexGrid::SetText(const QString& text) {
    touch();
    for (const auto& [r, c] : targets()) cell(r, c)->setText(text);
}

int FlexGrid::FillStyle() const {
    touch();
    return fillStyle_;
}

void FlexGrid::SetFillStyle(int style) {
    touch();
    if (style != flexFillSingle && style != flexFillRepeat) err::invalidPropertyValue();
    fillStyle_ = style;
}

uint32_t FlexGrid::CellBackColorAt(int row, int col) const {
    touch();
    checkRow(row);
    checkCol(col);
    const QTableWidgetItem* it = item(row, col);
    if (it && it->data(ColorRole).isValid()) return it->data(ColorRole).toUInt();
    return isFixed(row, col) ? vbButtonFace : vbWindowBackground;
}

uint32_t FlexGrid::CellBackColor() const {
    touch();
    if (row_ >= rowCount() || col_ >= columnCount()) return vbWindowBackground;
    return CellBackColorAt(row_, col_);
}

void FlexGrid::SetCellBackColor(uint32_t color) {
    touch();
    for (const auto& [r, c] : targets()) cell(r, c)->setData(ColorRole, color);
}

void FlexGrid::SetCellFontName(const QString& name) {
    touch();
    for (const auto& [r, c] : targets()) cell(r, c)->setData(FontNameRole, name);
}

void FlexGrid::SetCellFontSize(double points) {
    touch();
    if (points <= 0) err::invalidPropertyValue();
    for (const auto& [r, c] : targets()) cell(r, c)->setData(FontSizeRole, points);
}

void FlexGrid::SetCellAlignment(int alignment) {
    touch();
    if (alignment < 0 || alignment > flexAlignGeneral) err::invalidPropertyValue();
    for (const auto& [r, c] : targets()) cell(r, c)->setData(AlignmentRole, alignment);
}

int FlexGrid::ColWidth(int col) const {
    touch();
    checkCol(col);
    const int pixels = columnWidth(col);
    const auto it = colTwips_.constFind(col);
    if (it != colTwips_.constEnd() && TwipsToPixels(*it) == pixels) return *it;
    return PixelsToTwips(pixels);
}

void FlexGrid::SetColWidth(int col, int twips) {
    touch();
    checkCol(col);
    if (twips < -1) err::invalidPropertyValue();
    if (twips == -1) {
        colTwips_.remove(col);
        setColumnWidth(col, DefaultColPixels);
        return;
    }
    colTwips_[col] = twips;
    setColumnWidth(col, TwipsToPixels(twips));
}

int FlexGrid::RowHeightMin() const {
    touch();
    return rowHeightMin_;
}

void FlexGrid::SetRowHeightMin(int twips) {
    touch();
    if (twips < 0) err::invalidPropertyValue();
    rowHeightMin_ = twips;
    resetRowHeights();
}

bool FlexGrid::Redraw() const {
    touch();
    return redraw_;
}

void FlexGrid::SetRedraw(bool on) {
    touch();
    redraw_ = on;
    viewport()->setUpdatesEnabled(on);
    if (on) viewport()->update();
}

int FlexGrid::MouseRow() const {
    touch();
    return mouseRow_;
}

int FlexGrid::MouseCol() const {
    touch();
    return mouseCol_;
}

// Fixed rows and columns stay in place while the others scroll under them, as in the original.
int FlexGrid::cellX(int col) const {
    return col < fixedCols_ ? horizontalHeader()->sectionPosition(col) : columnViewportPosition(col);
}

int FlexGrid::cellY(int row) const {
    return row < fixedRows_ ? verticalHeader()->sectionPosition(row) : rowViewportPosition(row);
}

int FlexGrid::frozenWidth() const {
    int w = 0;
    for (int c = 0; c < fixedCols_ && c < columnCount(); ++c) w += columnWidth(c);
    return w;
}

int FlexGrid::frozenHeight() const {
    int h = 0;
    for (int r = 0; r < fixedRows_ && r < rowCount(); ++r) h += rowHeight(r);
    return h;
}

QPair<int, int> FlexGrid::cellAt(const QPoint& pos) const {
    const auto frozen = [](int at, int count, const QHeaderView* header) {
        for (int i = 0, start = 0; i < count; ++i) {
            start += header->sectionSize(i);
            if (at < start) return i;
        }
        return -1;
    };
    const int r = pos.y() >= 0 && pos.y() < frozenHeight() ? frozen(pos.y(), fixedRows_, verticalHeader())
                                                           : rowAt(pos.y());
    const int c = pos.x() >= 0 && pos.x() < frozenWidth() ? frozen(pos.x(), fixedCols_, horizontalHeader())
                                                          : columnAt(pos.x());
    return {r, c};
}

QRect FlexGrid::cellRect(int row, int col) const {
    const int grid = showGrid() ? 1 : 0;
    return QRect(cellX(col), cellY(row), columnWidth(col) - grid, rowHeight(row) - grid);
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // A fixed cell is always in view: only the other direction may need a scroll.
    const int top = rowAt(frozenHeight()), left = columnAt(frozenWidth());
    const int r = index.row() < fixedRows_ ? std::max(fixedRows_, top) : index.row();
    const int c = index.column() < fixedCols_ ? std::max(fixedCols_, left) : index.column();
    if (r < 0 || r >= rowCount() || c < 0 || c >= columnCount()) return;
    QTableWidget::scrollTo(model()->index(r, c), hint);
    // A cell the scroll left under the fixed rows or columns comes out from under them.
    if (rowViewportPosition(r) < frozenHeight()) verticalScrollBar()->setValue(r - fixedRows_);
    if (columnViewportPosition(c) < frozenWidth()) horizontalScrollBar()->setValue(c - fixedCols_);
}

void FlexGrid::scrollContentsBy(int dx, int dy) {
    QTableWidget::scrollContentsBy(dx, dy);
    viewport()->update();  // the fixed cells are drawn again in place, not moved with the rest
}

void FlexGrid::paintEvent(QPaintEvent* e) {
    QTableWidget::paintEvent(e);
    if (verticalScrollBar()->value() == 0 && horizontalScrollBar()->value() == 0) return;
    QPainter p(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor line = QColor::fromRgb(uint(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const auto paintCell = [&](int r, int c) {
        const QRect whole(cellX(c), cellY(r), columnWidth(c), rowHeight(r));
        if (whole.isEmpty()) return;
        option.rect = cellRect(r, c);
        itemDelegate()->paint(&p, option, model()->index(r, c));
        if (showGrid()) {
            p.setPen(line);
            p.drawLine(whole.right(), whole.top(), whole.right(), whole.bottom());
            p.drawLine(whole.left(), whole.bottom(), whole.right(), whole.bottom());
        }
    };
    const int lastRow = rowAt(viewport()->height() - 1) < 0 ? rowCount() - 1 : rowAt(viewport()->height() - 1);
    const int lastCol = columnAt(viewport()->width() - 1) < 0 ? columnCount() - 1 : columnAt(viewport()->width() - 1);
    const int firstRow = std::max(fixedRows_, rowAt(0)), firstCol = std::max(fixedCols_, columnAt(0));
    for (int r = 0; r < fixedRows_; ++r)
        for (int c = firstCol; c <= lastCol; ++c) paintCell(r, c);
    for (int c = 0; c < fixedCols_; ++c)
        for (int r = firstRow; r <= lastRow; ++r) paintCell(r, c);
    for (int r = 0; r < fixedRows_; ++r)
        for (int c = 0; c < fixedCols_; ++c) paintCell(r, c);
}

int FlexGrid::CellLeft() const {
    touch();
    return PixelsToTwips(cellRect(row_, col_).left() + viewport()->x());
}

int FlexGrid::CellTop() const {
    touch();
    return PixelsToTwips(cellRect(row_, col_).top() + viewport()->y());
}

// The whole cell, its grid line included, as ColWidth and the row's height count it.
int FlexGrid::CellWidth() const {
    touch();
    return col_ < columnCount() ? ColWidth(col_) : 0;
}

int FlexGrid::CellHeight() const {
    touch();
    return row_ < rowCount() ? PixelsToTwips(rowHeight(row_)) : 0;
}

void FlexGrid::Clear() {
    touch();
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c) delete takeItem(r, c);
    viewport()->update();
}

void FlexGrid::BindRecordset(ado::Recordset& rs) {
    touch();
    const int fields = rs.Fields().Count();
    QList<QStringList> rows;
    if (!(rs.Bof() && rs.Eof())) {
        rs.MoveFirst();
        while (!rs.Eof()) {
            QStringList values;
            for (int f = 0; f < fields; ++f) {
                const Variant v = rs.Fields(f).Value();
                values << (v.isNull() || v.isEmpty() || v.isBytes() ? QString() : CStr(v));
            }
            rows << values;
            rs.MoveNext();
        }
        rs.MoveFirst();
    }
    const bool wasRedraw = redraw_;
    SetRedraw(false);
    clearContents();
    setRowCount(std::max(2, int(rows.size()) + 1));
    setColumnCount(fields + 1);
    fixedRows_ = 1;
    fixedCols_ = 1;
    resetRowHeights();
    for (int f = 0; f < fields; ++f) cell(0, f + 1)->setText(rs.Fields(f).Name());
    for (int r = 0; r < rows.size(); ++r)
        for (int f = 0; f < fields; ++f)
            if (!rows[r][f].isEmpty()) cell(r + 1, f + 1)->setText(rows[r][f]);
    row_ = col_ = rowSel_ = colSel_ = 1;
    if (columnCount() < 2) col_ = colSel_ = 0;
    SetRedraw(wasRedraw);
}

void FlexGrid::trackMouse(const QPoint& pos) {
    const auto [r, c] = cellAt(pos);
    if (r >= 0) mouseRow_ = r;
    if (c >= 0) mouseCol_ = c;
}

void FlexGrid::mousePressEvent(QMouseEvent* e) {
    trackMouse(e->position().toPoint());
    if (e->button() != Qt::LeftButton) return;
    const auto [r, c] = cellAt(e->position().toPoint());
    if (r < 0 || c < 0 || fixedRows_ >= rowCount() || fixedCols_ >= columnCount()) return;
    const int lastRow = rowCount() - 1, lastCol = columnCount() - 1;
    // A fixed cell selects its whole column, row, or (the corner) every cell.
    if (r < fixedRows_ && c < fixedCols_)
        moveTo(fixedRows_, fixedCols_, lastRow, lastCol);
    else if (r < fixedRows_)
        moveTo(fixedRows_, c, lastRow, c);
    else if (c < fixedCols_)
        moveTo(r, fixedCols_, r, lastCol);
    else if (e->modifiers() & Qt::ShiftModifier)
        moveTo(row_, col_, r, c);
    else {
        moveTo(r, c, r, c);
        dragging_ = true;
    }
}

void FlexGrid::mouseMoveEvent(QMouseEvent* e) {
    trackMouse(e->position().toPoint());
    if (!dragging_ || !(e->buttons() & Qt::LeftButton)) return;
    const auto [r, c] = cellAt(e->position().toPoint());
    if (r >= fixedRows_ && c >= fixedCols_) moveTo(row_, col_, r, c);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e) {
    trackMouse(e->position().toPoint());
    dragging_ = false;
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e) { trackMouse(e->position().toPoint()); }

void FlexGrid::keyPressEvent(QKeyEvent* e) {
    e->accept();
    const int firstRow = fixedRows_, firstCol = fixedCols_;
    const int lastRow = rowCount() - 1, lastCol = columnCount() - 1;
    if (firstRow > lastRow || firstCol > lastCol) return;
    const bool extend = e->modifiers() & Qt::ShiftModifier;
    int r = extend ? rowSel_ : row_, c = extend ? colSel_ : col_;
    const int page = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) - 1);
    switch (e->key()) {
    case Qt::Key_Up: --r; break;
    case Qt::Key_Down: ++r; break;
    case Qt::Key_Left: --c; break;
    case Qt::Key_Right: ++c; break;
    case Qt::Key_PageUp: r -= page; break;
    case Qt::Key_PageDown: r += page; break;
    case Qt::Key_Home:
        if (e->modifiers() & Qt::ControlModifier) r = firstRow;
        c = firstCol;
        break;
    case Qt::Key_End:
        if (e->modifiers() & Qt::ControlModifier) r = lastRow;
        c = lastCol;
        break;
    default: return;
    }
    r = std::clamp(r, firstRow, lastRow);
    c = std::clamp(c, firstCol, lastCol);
    if (extend) {
        moveTo(row_, col_, r, c);
        scrollTo(model()->index(r, c));
    } else {
        moveTo(r, c, r, c);
    }
}

void FlexGrid::wheelEvent(QWheelEvent* e) {
    // One row a notch, whatever the desktop's setting.
    int& pending = wheelPending_;
    pending += e->angleDelta().y();
    QScrollBar* bar = verticalScrollBar();
    while (pending >= 120) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        pending -= 120;
    }
    while (pending <= -120) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        pending += 120;
    }
    e->accept();
}

void FlexGrid::saveDesign() {
    CtlBase::saveDesign();
    design_.rows = rowCount();
    design_.cols = columnCount();
    design_.fixedRows = fixedRows_;
    design_.fixedCols = fixedCols_;
    design_.colTwips = colTwips_;
    design_.rowHeightMin = rowHeightMin_;
}

void FlexGrid::restoreDesign() {
    CtlBase::restoreDesign();
    clearContents();
    setRowCount(design_.rows);
    setColumnCount(design_.cols);
    for (int c = 0; c < design_.cols; ++c) setColumnWidth(c, DefaultColPixels);
    colTwips_.clear();
    for (auto it = design_.colTwips.cbegin(); it != design_.colTwips.cend(); ++it)
        if (it.key() < design_.cols) {
            colTwips_[it.key()] = it.value();
            setColumnWidth(it.key(), TwipsToPixels(it.value()));
        }
    fixedRows_ = design_.fixedRows;
    fixedCols_ = design_.fixedCols;
    rowHeightMin_ = design_.rowHeightMin;
    fillStyle_ = flexFillSingle;
    redraw_ = true;
    viewport()->setUpdatesEnabled(true);
    row_ = rowSel_ = std::min(fixedRows_, std::max(0, design_.rows - 1));
    col_ = colSel_ = std::min(fixedCols_, std::max(0, design_.cols - 1));
    resetRowHeights();
}

}  // namespace vb
