#pragma once
// FlexGrid: the flex grid of the original platform on a QTableWidget whose own headers are hidden: the fixed rows
// and columns are ordinary cells drawn with the button face, as the original draws them. The current cell (Row,
// Col) and the selection end (RowSel, ColSel) are the grid's own, so code and the operator move them the same way
// and both raise LeaveCell, EnterCell, RowColChange and SelChange. Cell texts the forms compare stay as written: a
// "q" or "þ" in a "Wingdings" cell is drawn as an empty or ticked box. The wheel scrolls one row per notch.
#include "platform/ui/Ctl.h"

#include <QTableWidget>

namespace ado {
class Recordset;
}

namespace vb {

class FlexGrid : public Ctl<QTableWidget> {
    Q_OBJECT
public:
    enum FillStyleSettings { flexFillSingle = 0, flexFillRepeat = 1 };
    // CellAlignment: 0 left top ... 8 right bottom (column by column of three), 9 general.
    enum AlignmentSettings { flexAlignLeftTop = 0, flexAlignLeftCenter = 1, flexAlignLeftBottom = 2,
                             flexAlignCenterTop = 3, flexAlignCenterCenter = 4, flexAlignCenterBottom = 5,
                             flexAlignRightTop = 6, flexAlignRightCenter = 7, flexAlignRightBottom = 8,
                             flexAlignGeneral = 9 };

    FlexGrid(QWidget* container, const QString& name);

    // Growing keeps every cell and adds empty ones; shrinking drops the cells beyond and pulls the current cell in.
    int Rows() const;
    void SetRows(int rows);
    int Cols() const;
    void SetCols(int cols);
    int FixedRows() const;
    void SetFixedRows(int rows);
    int FixedCols() const;
    void SetFixedCols(int cols);

    // The current cell. Writing it also collapses the selection onto it, and raises the cell events.
    int Row() const;
    void SetRow(int row);
    int Col() const;
    void SetCol(int col);
    // The other end of the selection (raises SelChange).
    int RowSel() const;
    void SetRowSel(int row);
    int ColSel() const;
    void SetColSel(int col);

    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    // Cell by linear index: row i / Cols, column i % Cols.
    QString TextArray(int index) const;
    // The current cell's text; writing it with FillStyle repeat writes every cell of the selection.
    QString Text() const;
    void SetText(const QString& text);
    int FillStyle() const;
    void SetFillStyle(int style);

    // Cell formats apply to the current cell, or to the selection with FillStyle repeat. An unpainted cell reads
    // 0x80000005 (window background), an unpainted fixed cell 0x8000000F (button face).
    uint32_t CellBackColor() const;
    void SetCellBackColor(uint32_t color);
    // Any cell's colour, the current cell left where it is (the tests read it).
    uint32_t CellBackColorAt(int row, int col) const;
    void SetCellFontName(const QString& name);
    void SetCellFontSize(double points);
    void SetCellAlignment(int alignment);

    // Column width in twips; -1 puts the default back.
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    int RowHeightMin() const;
    void SetRowHeightMin(int twips);
    bool Redraw() const;
    void SetRedraw(bool on);
    // The cell under the mouse (last press or move over the grid).
    int MouseRow() const;
    int MouseCol() const;
    // The current cell's place in twips from the grid's top left.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;

    // Empties every cell and drops the cell formats; rows, columns and the current cell stay.
    void Clear();
    // The recordset's rows into the grid: row 0 the field names, the data from row 1 and column 1, column 0 fixed
    // and empty. The recordset is read from its first row and left there.
    void BindRecordset(ado::Recordset& rs);

    // The rectangle of a cell in the viewport's pixels (the form driver clicks it); fixed cells stay in place.
    QRect cellRect(int row, int col) const;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    void saveDesign() override;
    void restoreDesign() override;

signals:
    void EnterCell();
    void LeaveCell();
    void RowColChange();
    void SelChange();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void applyColors() override;
    void changeEvent(QEvent* e) override;
    uint32_t defaultBackColor() const override { return vbWindowBackground; }
    uint32_t defaultForeColor() const override { return vbWindowText; }

private:
    class Delegate;
    friend class Delegate;

    void checkRow(int row) const;
    void checkCol(int col) const;
    QTableWidgetItem* cell(int row, int col);
    // The cells a format or a repeated text goes to.
    QList<QPair<int, int>> targets() const;
    void moveTo(int row, int col, int rowSel, int colSel);
    void resetRowHeights();
    bool isFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }
    bool inSelection(int row, int col) const;
    void trackMouse(const QPoint& pos);
    int cellX(int col) const;
    int cellY(int row) const;
    int frozenWidth() const;
    int frozenHeight() const;
    QPair<int, int> cellAt(const QPoint& pos) const;

    int fixedRows_ = 1, fixedCols_ = 1;
    int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    int fillStyle_ = flexFillSingle;
    int rowHeightMin_ = 0;
    int mouseRow_ = 0, mouseCol_ = 0;
    bool redraw_ = true;
    bool dragging_ = false;
    int wheelPending_ = 0;  // eighths of a degree not yet scrolled
    QHash<int, int> colTwips_;  // widths as written, while the column keeps that pixel width
    struct {
        int rows = 2, cols = 2, fixedRows = 1, fixedCols = 1;
        QHash<int, int> colTwips;
        int rowHeightMin = 0;
    } design_;
};

}  // namespace vb
