#pragma once
// SkinFramework: the skin control of the skinned forms. A skin is a file of ours in INI form (README, "Skins"):
// section [Paleta] gives colours of the palette roles, drawn with the program's Fusion style. LoadSkin reads a skin
// file, or the INI file named in a skin folder; ApplyWindow gives the loaded skin to a window and what it holds.
// A missing file loads no skin, and a window is then left as it is. Every call is recorded for the tests.
#include <QObject>
#include <QPalette>
#include <QString>
#include <QStringList>

class QWidget;

namespace vb {

class SkinFramework : public QObject {
    Q_OBJECT
public:
    SkinFramework(QObject* owner, const QString& name);

    // True when the skin was read; otherwise no skin is loaded.
    bool LoadSkin(const QString& path, const QString& iniName);
    void ApplyWindow(QWidget* window);
    int ApplyOptions() const { return applyOptions_; }
    void SetApplyOptions(int options);

    bool Loaded() const { return loaded_; }
    QPalette Palette() const { return palette_; }
    // "LoadSkin(<path>, <ini>)", "ApplyWindow(<object name>)", "ApplyOptions=<n>", in order.
    const QStringList& Calls() const { return calls_; }

private:
    bool loaded_ = false;
    QPalette palette_;
    int applyOptions_ = 0;
    QStringList calls_;
};

}  // namespace vb
