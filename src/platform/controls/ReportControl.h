#pragma once
// ReportControl: the filter grid, a QTableWidget of text cells whose columns offer a drop-down of choices (a pick
// becomes the cell text) and may refuse free typing. Records are kept as texts; the rows shown follow them at
// Populate, as in the original. Delete on the focused row asks the form to remove it (RemoveRequested).
#include "platform/ui/Ctl.h"

#include <QTableWidget>

namespace vb {

class ReportControl : public Ctl<QTableWidget> {
    Q_OBJECT
public:
    ReportControl(QWidget* container, const QString& name);

    // A column at `index` (from 0) with its caption and relative width; returns the index.
    int AddColumn(int index, const QString& caption, int width, bool resizable = true);
    void AddChoice(int col, const QString& text, int number = 0);
    void ClearChoices(int col);
    QStringList Choices(int col) const;
    bool AllowEdit(int col) const;
    void SetAllowEdit(int col, bool allow);

    // Appends a record after the last one (missing cells empty).
    void AddRecord(const QStringList& cells);
    int RecordCount() const;
    QString Cell(int row, int col) const;
    void SetCell(int row, int col, const QString& text);
    void RemoveAll();
    void RemoveRow(int row);
    // The selected rows to the clipboard (tab between cells, a line a row), then removed and shown.
    void CutSelected();
    int FocusedRow() const;  // -1: none
    bool IsGroupRow(int row) const;  // no grouping: always false
    // Shows the records as they stand.
    void Populate();

    bool clickOnMouseUp() const override { return false; }
    void restoreDesign() override;

signals:
    void RemoveRequested();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    uint32_t defaultBackColor() const override { return vbWindowBackground; }
    uint32_t defaultForeColor() const override { return vbWindowText; }

private:
    class Delegate;
    struct Column {
        int width = 1;
        bool allowEdit = true;
        QList<QPair<QString, int>> choices;
    };
    void checkRow(int row) const;
    void checkCol(int col) const;
    void spreadWidths();
    QList<Column> columns_;
    QList<QStringList> records_;
    bool quiet_ = false;
};

}  // namespace vb
