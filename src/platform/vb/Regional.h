#pragma once
// The workstation's regional settings, held by one object instead of the process locale. The program runs as the
// Argentine workstations do: decimal comma, thousands point, dd/mm/yyyy. Tests pin them with Regional::Scope.
#include <QChar>
#include <QString>

namespace vb {

struct Regional {
    enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

    QChar decimalSeparator = u',';
    QChar thousandsSeparator = u'.';
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    DateOrder dateOrder = DateOrder::DayMonthYear;
    // In the pattern language of Format: what CStr and the named formats of dates write.
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longDateFormat = QStringLiteral("dddd, d \"de\" mmmm \"de\" yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QString amDesignator = QStringLiteral("a.m.");
    QString pmDesignator = QStringLiteral("p.m.");
    QString currencySymbol = QStringLiteral("$");
    // A two-digit year up to this one's last two digits is read in its century, the rest in the one before.
    int twoDigitYearMax = 2029;
    QString trueName = QStringLiteral("Verdadero");  // Format of a Boolean
    QString falseName = QStringLiteral("Falso");

    static Regional argentina() { return Regional(); }

    // The settings in force.
    static const Regional& current();
    static void set(const Regional& settings);

    // Puts settings in force until the end of the scope (tests).
    class Scope {
    public:
        explicit Scope(const Regional& settings);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Regional* saved_;
    };

    // Full month and weekday names (1-based: January, Sunday).
    static QString monthName(int month, bool abbreviate = false);
    static QString weekdayName(int weekday, bool abbreviate = false);
};

}  // namespace vb
