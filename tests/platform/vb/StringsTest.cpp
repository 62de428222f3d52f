/*
 * Holds the vb text functions to exact results on literal inputs, with positions counted from one
 * and 0 for a text not found. Each test builds its own data on the VbTest fixture, which pins the
 * regional settings while it runs, so no test needs another to go first. Calls with arguments out
 * of range go through errorOf, which turns the error raised into a number to compare. Searches
 * that ignore case are also checked against a second route to the same answer: UCase on both
 * texts, then a plain search.
 */
#include "VbTest.h"

#include "platform/vb/Strings.h"

#include <iterator>

using namespace vb;

using StringsTest = VbTest;

// A length beyond the end is cut to what is there: Mid("abc", 3, 10) has one character left from
// position 3 and gives "c". A start just past the end is still valid and gives an empty text.
TEST_F(StringsTest, PositionsCountFromOneAndPastTheEndIsEmpty) {
    EXPECT_EQ(Left("abc", 0), "");
    EXPECT_EQ(Left("abc", 5), "abc");
    EXPECT_EQ(Right("abc", 2), "bc");
    EXPECT_EQ(Right("abc", 9), "abc");
    EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Mid("abc", 3, 10), "c");
    EXPECT_EQ(Mid("abc", 4), "");
    EXPECT_EQ(Mid("abc", 2, 0), "");
    EXPECT_EQ(Mid("", 1), "");
    EXPECT_EQ(Mid("ñandú", 5), "ú");
    // Each call breaks one limit: a negative count, a start of 0 or an empty fill text. They are
    // wrapped in lambdas because errorOf has to make the call itself to catch what it raises.
    for (const auto& bad : std::vector<std::function<void()>>{
             [] { Left("abc", -1); }, [] { Right("abc", -1); }, [] { Mid("abc", 0); }, [] { Mid("abc", 1, -2); },
             [] { InStr(0, "abc", "a"); }, [] { InStrRev("abc", "a", 0); }, [] { Space(-1); },
             [] { String(2, QString()); }, [] { Replace("abc", "a", "b", 0); }})
        EXPECT_EQ(errorOf(bad), err::InvalidProcedureCall);

    QString s = "abcdef";
    // Positions 3 and 4 take the first two letters of the new text and the tail stays where it
    // was.
    MidAssign(s, 3, "XYZW", 2);
    EXPECT_EQ(s, "abXYef");
    MidAssign(s, 5, "1234");  // never grows the text
    EXPECT_EQ(s, "abXY12");
    // The text has six characters, so position 7 is refused here, while Mid gives an empty text
    // for a start past the end.
    EXPECT_EQ(errorOf([&] { MidAssign(s, 7, "x"); }), err::InvalidProcedureCall);
}

TEST_F(StringsTest, SearchAndReplace) {
    EXPECT_EQ(InStr("abcabc", "c"), 3);
    // The result counts from the beginning of the text, not from the start given: the second "c"
    // is at 6.
    EXPECT_EQ(InStr(4, "abcabc", "c"), 6);
    EXPECT_EQ(InStr(7, "abcabc", "c"), 0);
    EXPECT_EQ(InStr("abc", ""), 1);
    EXPECT_EQ(InStr("", "a"), 0);
    EXPECT_EQ(InStr("ABC", "b"), 0);
    EXPECT_EQ(InStr("ABC", "b", vbTextCompare), 2);
    EXPECT_EQ(InStr("ÁRBOL", "á", vbTextCompare), 1);
    EXPECT_EQ(InStr("ÁRBOL", "a", vbTextCompare), 0);  // accents count
    EXPECT_EQ(InStrRev("abcabc", "bc"), 5);
    // The start is the last position a match may reach. The "bc" at 5 ends at 6, so from 5 the
    // earlier one at 2 is found, and from 2 none fits.
    EXPECT_EQ(InStrRev("abcabc", "bc", 5), 2);
    EXPECT_EQ(InStrRev("abcabc", "bc", 2), 0);
    EXPECT_EQ(InStrRev("abc", "x"), 0);
    EXPECT_EQ(InStrRev("abc", "", 2), 2);

    EXPECT_EQ(Replace("abcabc", "b", "xy"), "axycaxyc");
    // The result begins at the start position: "ab" is dropped, not copied unchanged. A start past
    // the end therefore leaves nothing, as the last of these cases shows.
    EXPECT_EQ(Replace("abcabc", "b", "x", 3), "caxc");
    EXPECT_EQ(Replace("abcabc", "b", "x", 1, 1), "axcabc");
    EXPECT_EQ(Replace("ABab", "a", "-", 1, -1, vbTextCompare), "-B-b");
    // Replaced text is not searched again: the first "aa" becomes "a", the remaining "a" is
    // copied, and the result is "aa".
    EXPECT_EQ(Replace("aaa", "aa", "a"), "aa");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Replace("abc", "b", "x", 4), "");
    // Text comparison folds as UCase does, from any start, with a blank or sign leading the text looked for.
    EXPECT_EQ(InStr(4, "xxABxAB", "ab", vbTextCompare), 6);
    EXPECT_EQ(InStr(7, "xxABxAB", "ab", vbTextCompare), 0);
    EXPECT_EQ(InStr("ı", "I", vbTextCompare), 1);
    EXPECT_EQ(InStr("a (B", " (b", vbTextCompare), 2);
    // An ASCII text is searched for either case of the first letter; a text beyond ASCII, character by character.
    const struct {
        const char* text;
        const char* find;
        int start;
        // Expected position in characters, 0 when not found. "Estación: DROP" gives 11 because "ó"
        // counts as one, though it takes two bytes in UTF-8.
        int at;
    } letras[] = {
        {"insert into t values (1)", "VALUES", 1, 15}, {"ccc Cre create", "CREATE", 1, 9},
        {"xCREATe", "create", 1, 2},                   {"create", "CREATE", 2, 0},
        {"crea", "CREATE", 1, 0},                      {"Cc", "cC", 1, 1},
        {"Estación: DROP", "drop", 1, 11},             {"ıNSERT", "insert", 1, 1},
        {"abc", "C", 3, 3},
    };
    for (const auto& c : letras) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(InStr(c.start, QString::fromUtf8(c.text), QString::fromUtf8(c.find), vbTextCompare), c.at);
    }
    // A long text is searched by skipping: the first place found is the one UCase and a plain search find, with
    // letters beyond ASCII that fold onto ASCII ones ("ı", "ſ") and others that do not ("ñ", "µ").
    const QString piezas[] = {"insert into T values (1,'x')", "ıNSERT", "crEATe", "ſelect", "Año", "µ", " DROP ",
                              "creat", "c", "drOp"};
    // The pieces are picked by arithmetic, not at random, so a failure comes back with the same
    // text. The texts run from 12 to 51 pieces; the first one begins with pieces 0, 8, 8 and 0.
    for (int semilla = 0; semilla < 40; ++semilla) {
        QString texto;
        for (int i = 0; i < 12 + semilla; ++i) texto += piezas[(i * 7 + semilla * 3 + i * i) % std::size(piezas)];
        for (const QString buscado : {"CREATE", "insert", "DROP", "SELECT", "ÑO", "T VALUES", "µc", "values (1,'x')x"}) {
            // The last start lies 70 characters before the end and is skipped when the text is too
            // short for it. A start of 64 may fall past the end, where 0 is expected.
            for (int desde : {1, 5, 64, int(texto.size()) - 70}) {
                if (desde < 1) continue;
                SCOPED_TRACE(QString(texto + " / " + buscado).toStdString());
                // indexOf counts from 0 and gives -1 when nothing is found, so adding one yields
                // both the position and the 0 of InStr. This needs UCase to keep the length of the
                // text, or the positions would shift.
                EXPECT_EQ(InStr(desde, texto, buscado, vbTextCompare),
                          desde > texto.size() ? 0 : int(UCase(texto).indexOf(UCase(buscado), desde - 1)) + 1);
            }
            EXPECT_EQ(ContainsText(texto, buscado), UCase(texto).contains(UCase(buscado)));
        }
    }
    EXPECT_EQ(Replace("a @Admin_T, @ADMIN_u @", "@admin_", "", 1, -1, vbTextCompare), "a T, u @");
    EXPECT_EQ(Replace("a b", " x", "-", 1, -1, vbTextCompare), "a b");
    EXPECT_EQ(Split("a,b,,c", ","), QStringList({"a", "b", "", "c"}));
    // The limit counts pieces, and the last one keeps the rest with its separators.
    EXPECT_EQ(Split("a,b,c", ",", 2), QStringList({"a", "b,c"}));
    // An empty text gives no pieces, unlike QString::split, which would give one empty piece.
    EXPECT_TRUE(Split("", ",").isEmpty());
    EXPECT_EQ(Split("aXbxc", "x", -1, vbTextCompare), QStringList({"a", "b", "c"}));
}

TEST_F(StringsTest, CaseTrimAndFill) {
    // "ß", "µ" and "ƒ" stay as they are: their capitals are two letters or fall outside the
    // Windows code page.
    EXPECT_EQ(UCase("ñandú ÿ àéíóüç šœž ß µ ƒ abc"), "ÑANDÚ Ÿ ÀÉÍÓÜÇ ŠŒŽ ß µ ƒ ABC");
    EXPECT_EQ(LCase("ÑANDÚ Ÿ ÀÉÍÓÜÇ ABC"), "ñandú ÿ àéíóüç abc");
    // Proper case starts a word only after a separator: "50/100" and "ÑANDÚ-SUR" keep one capital.
    EXPECT_EQ(ProperCase("MIL QUINIENTOS  pesos con 50/100"), "Mil Quinientos  Pesos Con 50/100");
    EXPECT_EQ(ProperCase("ÑANDÚ-SUR\tuno\ndos"), "Ñandú-sur\tUno\nDos");
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim("  a "), "  a");
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");  // blanks only
    EXPECT_EQ(Trim(""), "");
    EXPECT_EQ(Len("ñandú"), 5);
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(String(3, "xyz"), "xxx");
    EXPECT_EQ(String(0, QChar(u'x')), "");
    EXPECT_EQ(StrReverse("abc"), "cba");
}

TEST_F(StringsTest, StrCompAndLike) {
    EXPECT_EQ(StrComp("a", "b"), -1);
    EXPECT_EQ(StrComp("b", "a"), 1);
    // Binary comparison goes by code, and "a" (97) comes after "A" (65).
    EXPECT_EQ(StrComp("abc", "ABC"), 1);
    EXPECT_EQ(StrComp("abc", "ABC", vbTextCompare), 0);
    EXPECT_EQ(StrComp("a", "á", vbTextCompare), -1);
    EXPECT_EQ(StrComp("á", "b", vbTextCompare), -1);
    EXPECT_EQ(StrComp("árbol", "Arco", vbTextCompare), -1);  // the letters decide before the accent
    EXPECT_EQ(StrComp("ñu", "nz", vbTextCompare), 1);        // Ñ after every N
    EXPECT_EQ(StrComp("ñu", "o", vbTextCompare), -1);
    EXPECT_EQ(StrComp("ab", "abc", vbTextCompare), -1);
    EXPECT_EQ(StrComp("", ""), 0);

    struct Case {
        const char* text;
        const char* pattern;
        // Expected result under the default comparison; the next field is the one under
        // vbTextCompare.
        bool binary;
        bool text_;
    };
    // "#" stands for one digit, "[!a-c]" for a character outside the range, and "[]" for nothing
    // at all, so "a[]b" matches "ab". "ñ" is outside "[a-z]" even when case is ignored.
    const std::vector<Case> cases = {{"ABC123", "ABC###", true, true},
                                     {"abc", "A*", false, true},
                                     {"abc", "a*", true, true},
                                     {"a1", "[a-c]#", true, true},
                                     {"d1", "[!a-c]#", true, true},
                                     {"B1", "[a-c]#", false, true},
                                     {"", "*", true, true},
                                     {"x", "", false, false},
                                     {"*", "[*]", true, true},
                                     {"aXb", "a?b", true, true},
                                     {"abcbd", "a*b?", true, true},
                                     {"abcbd", "a*c", false, false},
                                     {"ab", "a[]b", true, true},
                                     {"ñ", "[a-z]", false, false},
                                     {"AÑO", "A?O", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " Like " + c.pattern);
        EXPECT_EQ(Like(c.text, c.pattern), c.binary);
        EXPECT_EQ(Like(c.text, c.pattern, vbTextCompare), c.text_);
    }
    // A bracket left open is an error of its own, not a failed match.
    EXPECT_EQ(errorOf([] { Like("ab", "a["); }), 93);
}

TEST_F(StringsTest, ChrAndAscUseTheWindowsCodePage) {
    EXPECT_EQ(Chr(241), QChar(u'ñ'));
    EXPECT_EQ(Chr(128), QChar(u'€'));
    EXPECT_EQ(Chr(65), QChar(u'A'));
    EXPECT_EQ(Asc("€uro"), 128);
    EXPECT_EQ(Asc("ñ"), 241);
    // A character the code page lacks reads as "?", code 63; AscW gives its UTF-16 code instead.
    EXPECT_EQ(Asc("Ω"), 63);
    EXPECT_EQ(AscW("Ω"), 0x3A9);
    // Every code must survive the round trip, including the few that Windows-1252 leaves
    // unassigned and code 0, which still makes a text of one character.
    for (int code = 0; code < 256; ++code) EXPECT_EQ(Asc(QString(Chr(code))), code) << code;
    EXPECT_EQ(errorOf([] { Chr(256); }), err::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { Chr(-1); }), err::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { Asc(""); }), err::InvalidProcedureCall);
}
