/*
 * Keeps one process-wide settings object, built on first use, and Spanish calendar names that do
 * not depend on it. New settings are assigned into that same object, so a reference from current()
 * stays valid and shows them.
 */
#include "platform/vb/Regional.h"

namespace vb {

namespace {

Regional& active() {
    static Regional settings = Regional::argentina();
    return settings;
}

}  // namespace

const Regional& Regional::current() { return active(); }

void Regional::set(const Regional& settings) { active() = settings; }

// The copy is taken before the assignment, so nested scopes each restore what they found.
Regional::Scope::Scope(const Regional& settings) : saved_(new Regional(active())) { active() = settings; }

Regional::Scope::~Scope() {
    active() = *saved_;
    delete saved_;
}

QString Regional::monthName(int month, bool abbreviate) {
    static const char* const names[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                        "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
    if (month < 1 || month > 12) return QString();
    const QString name = QString::fromUtf8(names[month - 1]);
    return abbreviate ? name.left(3) : name;
}

QString Regional::weekdayName(int weekday, bool abbreviate) {
    static const char* const names[] = {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"};
    if (weekday < 1 || weekday > 7) return QString();
    // Decoded before it is cut, so left(3) counts characters, not bytes: "miércoles" gives "mié".
    const QString name = QString::fromUtf8(names[weekday - 1]);
    return abbreviate ? name.left(3) : name;
}

}  // namespace vb
