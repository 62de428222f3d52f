/*
 * Checks the text buffer behind cStringBuilder through its content, Length and Capacity. Capacity
 * is counted in characters and grows in whole multiples of ChunkSize; removing text keeps it,
 * while Clear, an empty TheString and HeapMinimize can give room back. Insert and Remove count
 * positions from 0, but Find counts from 1 and uses 0 for not found. Calls that are refused must
 * leave content and capacity as they were.
 */
#include "json/cStringBuilder.h"
#include "platform/vb/Error.h"

#include "JsonTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Filler of n equal characters, for reaching an exact length.
QString text(qsizetype n, char16_t c = u'x') { return QString(n, QChar(c)); }

}  // namespace

TEST(cStringBuilder, GrowsByWholeChunksFromZero) {
    cStringBuilder sb;
    EXPECT_EQ(sb.Length(), 0);
    EXPECT_EQ(sb.Capacity(), 0);
    EXPECT_EQ(sb.ChunkSize(), 8192);
    EXPECT_EQ(sb.toString(), QString());

    sb.Append(u"");
    // Appending nothing does not allocate the first chunk.
    EXPECT_EQ(sb.Capacity(), 0);
    sb.Append(text(10));
    EXPECT_EQ(sb.Capacity(), 8192);
    sb.Append(text(20000));
    EXPECT_EQ(sb.Length(), 20010);
    // 20010 characters do not fit in two chunks, 16384, so the buffer grows to three.
    EXPECT_EQ(sb.Capacity(), 24576);

    // Exactly full does not grow; one more character adds one chunk.
    cStringBuilder full;
    full.Append(text(8192));
    EXPECT_EQ(full.Capacity(), 8192);
    full.Append(u"y");
    EXPECT_EQ(full.Capacity(), 16384);
    EXPECT_EQ(full.toString(), text(8192) + u'y');

    full.Clear();
    // Clear gives the whole buffer back; the next Append starts again with one chunk.
    EXPECT_EQ(full.Capacity(), 0);
    EXPECT_EQ(full.toString(), QString());
    full.Append(u"a");
    EXPECT_EQ(full.Capacity(), 8192);
    EXPECT_EQ(full.toString(), u"a");
}

TEST(cStringBuilder, ChunkSizeIsTheGrowthStepAndMustBePositive) {
    cStringBuilder sb;
    sb.setChunkSize(4);
    sb.Append(u"abcde");
    // Five characters with a step of 4 need two chunks.
    EXPECT_EQ(sb.Capacity(), 8);
    EXPECT_EQ(errorOf([&] { sb.setChunkSize(0); }), vb::err::InvalidProcedureCall);
    EXPECT_EQ(sb.ChunkSize(), 4);
}

TEST(cStringBuilder, AppendNLInsertAndTheString) {
    cStringBuilder sb;
    sb.AppendNL(u"");
    EXPECT_EQ(sb.toString(), u"\r\n");

    sb.setTheString(u"camión");
    sb.Insert(sb.Length(), u" 12");      // at Length: appends
    sb.Insert(0, u"El ");
    // "El " and "camión" take 3 + 6 characters, so index 9 is the place just after the word and
    // before " 12".
    sb.InsertByVal(9, u"cito");
    EXPECT_EQ(sb.toString(), u"El camióncito 12");

    // An insertion larger than the free room plus one chunk grows by as many chunks as it needs.
    cStringBuilder big;
    big.Append(text(8000, u'a'));
    big.Insert(4000, text(9000, u'b'));
    // 8000 + 9000 characters need three chunks of 8192, two more than the one already held.
    EXPECT_EQ(big.Capacity(), 24576);
    EXPECT_EQ(big.toString(), text(4000, u'a') + text(9000, u'b') + text(4000, u'a'));

    // TheString never shrinks the buffer; an empty one empties the builder.
    big.setTheString(u"corto");
    EXPECT_EQ(big.toString(), u"corto");
    EXPECT_EQ(big.Capacity(), 24576);
    big.setTheString(u"");
    EXPECT_EQ(big.Length(), 0);
    EXPECT_EQ(big.Capacity(), 0);
}

TEST(cStringBuilder, PositionsOutsideTheContentRaise9AndChangeNothing) {
    cStringBuilder sb;
    sb.Append(u"abcdef");
    struct Case {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"insert before 0", [&] { sb.Insert(-1, u"z"); }},
        {"insert past Length", [&] { sb.Insert(7, u"z"); }},
        {"remove past the end", [&] { sb.Remove(4, 3); }},
        {"remove from a negative index", [&] { sb.Remove(-1, 1); }},
        {"remove a negative count", [&] { sb.Remove(2, -1); }},
    };
    // Content and capacity are checked after each refusal, so a call that moved text or grew the
    // buffer before testing its arguments would be noticed.
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf(c.call), vb::err::SubscriptOutOfRange) << c.what;
        EXPECT_EQ(sb.toString(), u"abcdef") << c.what;
        EXPECT_EQ(sb.Capacity(), 8192) << c.what;
    }
    // An index equal to Length is accepted when nothing is to be removed.
    sb.Remove(6, 0);
    EXPECT_EQ(sb.toString(), u"abcdef");
    sb.Remove(1, 2);
    EXPECT_EQ(sb.toString(), u"adef");
    EXPECT_EQ(sb.Capacity(), 8192);
}

TEST(cStringBuilder, FindSearchesTheContentOnly) {
    cStringBuilder sb;
    sb.Append(u"abcdef");
    sb.Remove(3, 3);   // content "abc"; "def" stays behind as free room
    EXPECT_EQ(sb.Find(u"c"), 3);
    // The leftover "def" still follows "c" in the buffer; a search running past Length would find
    // "cd" here.
    EXPECT_EQ(sb.Find(u"cd"), 0);
    EXPECT_EQ(sb.Find(u"d"), 0);

    sb.setTheString(u"Patente AB123CD patente");
    // The second argument is the place to start from and the third is 0 for exact case or 1 to
    // ignore it. The text has Patente at 1 and patente at 17. A start below 1 searches from the
    // beginning, and one past the 23 characters finds nothing.
    EXPECT_EQ(sb.Find(u"patente", 1, 0), 17);
    EXPECT_EQ(sb.Find(u"patente", 1, 1), 1);
    EXPECT_EQ(sb.Find(u"patente", 2, 1), 17);
    EXPECT_EQ(sb.Find(u"Patente", -5), 1);
    EXPECT_EQ(sb.Find(u"e", 24), 0);
    EXPECT_EQ(errorOf([&] { sb.Find(u"a", 1, 2); }), vb::err::InvalidProcedureCall);
}

TEST(cStringBuilder, HeapMinimizeLeavesAtMostOneChunkOfFreeRoom) {
    cStringBuilder sb;
    sb.Append(text(20000));
    sb.Remove(100, 19900);
    ASSERT_EQ(sb.Capacity(), 24576);
    sb.HeapMinimize();
    // The 100 characters left need just one of the three chunks.
    EXPECT_EQ(sb.Capacity(), 8192);
    EXPECT_EQ(sb.toString(), text(100));

    // This makes 8202 characters in 16384, leaving 8182 free.
    sb.Append(text(8192 - 100 + 10));   // Capacity 16384, free room below one chunk: nothing to give back
    sb.HeapMinimize();
    EXPECT_EQ(sb.Capacity(), 16384);
}
