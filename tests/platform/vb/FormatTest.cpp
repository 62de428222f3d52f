/*
 * Checks Format, which turns a value and a pattern into text, mostly through tables of value,
 * pattern and expected result. The pattern decides how the value is read: as a number, as a date
 * and time, or as plain text. Text that cannot be read as the pattern asks comes back unchanged.
 * The expected strings follow the Argentine settings, with a comma for decimals and a point for
 * thousands.
 */
#include "VbTest.h"

#include "platform/vb/Format.h"

using namespace vb;

using FormatTest = VbTest;

namespace {
struct FormatCase {
    Variant value;
    const char* pattern;
    const char* expected;
};

void check(const std::vector<FormatCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("pattern ") + c.pattern);
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected));
    }
}
}  // namespace

TEST_F(FormatTest, NumberPatterns) {
    // Ties go away from zero here, so a Currency of 2.5 gives 3 where rounded(0) gives 2. A comma
    // after the last digit place divides by 1000: 1234567 with #,##0, becomes 1234.567 and prints
    // 1.235. Sections split by semicolons serve positive, negative, zero and null values in turn,
    // and the negative one gets no minus sign of its own. A carry moves the exponent: 9.999 rounds
    // to 10.00 and is written 1,00E+01.
    check({
        {5, "0000", "0005"},
        {123456789, "00000000", "123456789"},
        {7, "00000000", "00000007"},
        {-5, "000", "-005"},
        {-0.0, "00", "00"},
        {int16_t(42), "0000", "0042"},
        {2.5, "00", "03"},
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {-1234.5, "#,##0.00", "-1.234,50"},
        {0, "#,##0.00", "0,00"},
        {999.999, "#,##0.00", "1.000,00"},
        {0.125, "0.00", "0,13"},  // half away from zero, not to even
        {2.675, "0.00", "2,68"},
        {Currency::parse("2.5"), "0", "3"},
        {Currency::parse("-2.5"), "0", "-3"},
        {-0.001, "0.00", "0,00"},  // no minus sign on a zero
        {12, "############0.", "12,"},
        {1234567, "###,###,###,###0.", "1.234.567,"},
        {5, "#####00", "05"},
        {0.5, "#.#", ",5"},
        {1234.5, "########0.00", "1234,50"},
        {1234.5, "###0.00", "1234,50"},
        {0.5, "#####.00", ",50"},
        {0.256, "0.00%", "25,60%"},
        {1234567, "#,##0,", "1.235"},
        {1234, "00-00", "12-34"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);\"cero\"", "cero"},
        {Variant::null(), "0;(0);cero;\"nada\"", "nada"},
        {Variant::null(), "0.00", ""},
        {1234.5, "0.00E+00", "1,23E+03"},
        {0.00012, "0.0E-00", "1,2E-04"},
        {9.999, "0.00E+00", "1,00E+01"},
        {"12,5", "0.00", "12,50"},
        {"abc", "0.00", "abc"},
        {true, "0", "-1"},
        {Decimal::parse("1234567890123456789012.5"), "#,##0", "1.234.567.890.123.456.789.013"},
        {Currency::parse("1234.5"), "\\$ #,##0.00", "$ 1.234,50"},
    });
}

TEST_F(FormatTest, DatePatterns) {
    const QDateTime morning(QDate(2026, 1, 31), QTime(9, 5, 7));  // a Saturday
    const QDateTime evening(QDate(2026, 1, 31), QTime(21, 5, 7));
    const QDateTime midnight(QDate(2026, 1, 31), QTime(0, 0));
    // mm means minutes after an hour field and the month elsewhere, so dd/mm/yy hh:mm uses it both
    // ways. An AM/PM marker switches to the twelve-hour clock, and 21 becomes 09. With an empty
    // pattern, midnight leaves out the time, and 30 December 1899, day zero of the serial numbers,
    // leaves out the date.
    check({
        {morning, "dd/mm/yyyy", "31/01/2026"},
        {morning, "dd/mm/yy hh:mm", "31/01/26 09:05"},
        {morning, "hh:mm", "09:05"},
        {morning, "h:m:s", "9:5:7"},
        {morning, "d/m/yy", "31/1/26"},
        {morning, "yyyymmdd", "20260131"},
        {morning, "dddd d \"de\" mmmm", "sábado 31 de enero"},
        {morning, "ddd dd-mmm", "sáb 31-ene"},
        {morning, "q w ww y", "1 7 5 31"},
        {evening, "hh:nn:ss AM/PM", "09:05:07 PM"},
        {evening, "h a/p", "9 p"},
        {evening, "hh:nn AMPM", "09:05 p.m."},
        {morning, "General Date", "31/01/2026 09:05:07"},
        {midnight, "General Date", "31/01/2026"},
        {morning, "Short Date", "31/01/2026"},
        {morning, "Short Time", "09:05"},
        {morning, "Long Time", "09:05:07"},
        {morning, "Long Date", "sábado, 31 de enero de 2026"},
        {morning, "", "31/01/2026 09:05:07"},
        {midnight, "", "31/01/2026"},
        {QDateTime(QDate(1899, 12, 30), QTime(22, 30)), "", "22:30:00"},
        {45000, "dd/mm/yyyy", "15/03/2023"},
        {"31/01/2026", "yyyy-mm-dd", "2026-01-31"},
        {"sin fecha", "dd/mm/yyyy", "sin fecha"},
        {"sin fecha", "Short Date", "sin fecha"},
    });
}

TEST_F(FormatTest, TextAndNamedPatterns) {
    // @ and & each stand for one character, but only @ pads a short text with spaces, on the left
    // unless ! comes first. Text longer than the pattern is kept whole, as abcdef with @@@ shows.
    // An empty Variant gives empty text even for the pattern 0.
    check({
        {"abc", ">", "ABC"},
        {"ÁRBOL", "<", "árbol"},
        {"ab", "@@@@", "  ab"},
        {"ab", "!@@@@", "ab  "},
        {"12345678", "@@@@-@@@@", "1234-5678"},
        {"abc", "&&&&&", "abc"},
        {"abcdef", "@@@", "abcdef"},
        {true, "", "Verdadero"},
        {false, "Yes/No", "No"},
        {1, "True/False", "Verdadero"},
        {1234.5, "Standard", "1.234,50"},
        {1234.5, "Fixed", "1234,50"},
        {1234.5, "Currency", "$ 1.234,50"},
        {0.5, "Percent", "50,00%"},
        {1234.5, "General Number", "1234,5"},
        {12.5, "", "12,5"},
        {Variant(), "0", ""},
    });
}

// The day and the time patterns the regional settings name are written directly; the same pattern in capitals
// (letters are read case-blind) goes the general way. Both agree over many dates, times and separators.
TEST_F(FormatTest, RegionalDayAndTimeWriteAsTheGeneralPatternDoes) {
    Regional otra = Regional::argentina();
    otra.dateSeparator = u'-';
    otra.timeSeparator = u'.';
    for (const Regional& r : {Regional::argentina(), otra}) {
        // The settings hold while this object lives, one pass of the loop; without a name it would
        // be destroyed at once.
        Regional::Scope scope(r);
        int paso = 0;
        std::vector<QDateTime> fechas;
        // 7 and 13 share no factor with 60, so minutes and seconds each run through all 60 values
        // as paso grows.
        for (QDate d(1899, 12, 1); d < QDate(2101, 1, 1); d = d.addDays(17), ++paso)
            fechas.emplace_back(d, QTime(paso % 24, paso * 7 % 60, paso * 13 % 60));
        for (const QDate& d : {QDate(100, 1, 1), QDate(999, 12, 31), QDate(9999, 12, 31)})
            fechas.emplace_back(d, QTime(23, 59, 59));
        // Steps of 17 days go from 18 December to 4 January and miss day zero, so it is added by
        // hand.
        fechas.emplace_back(QDate(1899, 12, 30), QTime(22, 30));
        fechas.emplace_back(QDate(2026, 1, 31), QTime(0, 0));
        for (const QDateTime& f : fechas) {
            SCOPED_TRACE(f.toString(Qt::ISODate).toStdString());
            EXPECT_EQ(Format(f, "dd/mm/yyyy"), Format(f, "DD/MM/YYYY"));
            EXPECT_EQ(Format(f, "hh:nn:ss"), Format(f, "HH:NN:SS"));
            EXPECT_EQ(Format(f, QString()), f.time() == QTime(0, 0)   ? Format(f, "DD/MM/YYYY")
                                            : f.date() == QDate(1899, 12, 30) ? Format(f, "HH:NN:SS")
                                                                              : Format(f, "DD/MM/YYYY HH:NN:SS"));
        }
    }
}
