/*
 * Reads palette colours from an INI file and hands the resulting palette to windows. LoadSkin must
 * succeed before ApplyWindow has an effect, and a later load that fails switches the skin off
 * again. Windows given a palette earlier are not touched by a new load; they need another
 * ApplyWindow.
 */
#include "platform/controls/SkinFramework.h"

#include "platform/suite/ArchivoIni.h"

#include <QApplication>
#include <QColor>
#include <QFileInfo>
#include <QStyle>
#include <QWidget>

namespace vb {

namespace {

// Ties a key of the INI section to the palette role it colours.
struct Role {
    const char* key;
    QPalette::ColorRole role;
};

constexpr Role kRoles[] = {
    {"Window", QPalette::Window},         {"WindowText", QPalette::WindowText},
    {"Base", QPalette::Base},             {"AlternateBase", QPalette::AlternateBase},
    {"Text", QPalette::Text},             {"Button", QPalette::Button},
    {"ButtonText", QPalette::ButtonText}, {"Highlight", QPalette::Highlight},
    {"HighlightedText", QPalette::HighlightedText}, {"ToolTipBase", QPalette::ToolTipBase},
    {"ToolTipText", QPalette::ToolTipText}, {"Light", QPalette::Light},
    {"Midlight", QPalette::Midlight},     {"Mid", QPalette::Mid},
    {"Dark", QPalette::Dark},             {"Shadow", QPalette::Shadow},
};

}  // namespace

SkinFramework::SkinFramework(QObject* owner, const QString& name) : QObject(owner) { setObjectName(name); }

bool SkinFramework::LoadSkin(const QString& path, const QString& iniName) {
    calls_ << QStringLiteral("LoadSkin(%1, %2)").arg(path, iniName);
    // Cleared first, so that a failed load leaves no skin in force although palette_ still holds
    // the former one.
    loaded_ = false;
    // A skin folder holds its INI file; a skin file is its own.
    const QFileInfo at(path);
    const QString file = at.isDir() ? at.filePath() + QLatin1Char('/') + iniName : at.filePath();
    if (!QFileInfo(file).isFile()) return false;

    // Starting from the style's own palette keeps colours of an earlier skin from showing through
    // where the new file names none.
    QPalette p = qApp->style()->standardPalette();
    const suite::ArchivoIni& ini = suite::gArchivoIni();
    for (const Role& r : kRoles) {
        const QColor c(ini.LeeIni(file, QStringLiteral("Paleta"), QLatin1String(r.key)).trimmed());
        // A text QColor cannot read leaves the role at its standard colour instead of failing the
        // load.
        if (c.isValid()) p.setColor(QPalette::All, r.role, c);
    }
    palette_ = p;
    loaded_ = true;
    return true;
}

void SkinFramework::ApplyWindow(QWidget* window) {
    calls_ << QStringLiteral("ApplyWindow(%1)").arg(window ? window->objectName() : QString());
    // The call is recorded above even when it does nothing.
    if (!window || !loaded_) return;
    window->setPalette(palette_);
    window->setAutoFillBackground(true);
}

void SkinFramework::SetApplyOptions(int options) {
    calls_ << QStringLiteral("ApplyOptions=%1").arg(options);
    // The options are kept for reading back and change nothing in how a skin is applied.
    applyOptions_ = options;
}

}  // namespace vb
