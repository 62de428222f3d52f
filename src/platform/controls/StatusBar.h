#pragma once
// StatusBar: a strip docked at the bottom of its container, following the container's width, with panels side by
// side. Panels are found by Key or by position (1-based); each keeps its width in twips as written, and a panel of
// style sbrDate shows today's date by itself.
#include "platform/ui/Ctl.h"

#include <QLabel>
#include <QList>
#include <QString>
#include <QTimer>

namespace vb {

class StatusBar;

class Panel {
public:
    enum Styles { sbrText = 0, sbrDate = 6 };

    QString Key() const { return key_; }
    int Style() const { return style_; }
    QString Text() const { return text_; }
    void SetText(const QString& text);
    QString ToolTipText() const { return toolTip_; }
    void SetToolTipText(const QString& text);
    // Twips; the original keeps fractions of a twip (a Single).
    double Width() const { return width_; }
    void SetWidth(double twips);
    // What the panel shows: its text, or today's date for a date panel.
    QString Shown() const { return label_->text(); }
    QLabel& label() const { return *label_; }

private:
    friend class StatusBar;
    Panel(StatusBar& bar, const QString& key, int style, double width);
    void show();
    StatusBar& bar_;
    QLabel* label_;
    QString key_;
    int style_;
    QString text_, toolTip_;
    double width_;
};

class StatusBar : public Ctl<QWidget> {
    Q_OBJECT
public:
    StatusBar(QWidget* container, const QString& name);
    ~StatusBar() override;

    // Design: a panel added at the end.
    Panel& AddPanel(const QString& key, int style = Panel::sbrText, double widthTwips = 1440);
    // By key (case ignored; error 35601 "element not found" when none) or by position from 1 (error 35600
    // "index out of bounds" outside).
    Panel& Panels(const QString& key);
    Panel& Panels(int index);
    int PanelCount() const { return int(panels_.size()); }

    // Places the panels again (a panel's width changed).
    void layoutPanels();

    // From now on the panels' widths are these shares of the bar's width (in panel order), taken again whenever
    // the bar's width changes; a panel narrower than its text takes the room it needs from the last panel.
    void SetPanelShares(const QList<double>& shares);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void dock();
    void showDates();
    void applyShares();
    QList<Panel*> panels_;
    QList<double> shares_;
    QTimer dateTimer_;
};

}  // namespace vb
