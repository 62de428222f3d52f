/*
 * Converts Windows-1252 text both ways: each of the 256 bytes decodes to one UTF-16 unit and
 * encodes back to itself, and a character the page lacks is written as a question mark.
 */
#include "VbTest.h"

#include "platform/vb/Cp1252.h"

using namespace vb;

TEST(Cp1252Test, EveryByteValueSurvivesARoundTrip) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    const QString text = cp1252::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(cp1252::encode(text), all);
    EXPECT_EQ(text[0x80], QChar(u'€'));
    EXPECT_EQ(text[0x9F], QChar(u'Ÿ'));
    EXPECT_EQ(text[0xF1], QChar(u'ñ'));
    EXPECT_EQ(text[0x81], QChar(char16_t(0x81)));  // undefined in the code page: kept as the control
}

TEST(Cp1252Test, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(cp1252::encode(QStringLiteral("Añá €")), QByteArray("A\xF1\xE1 \x80"));
    EXPECT_EQ(cp1252::encode(QStringLiteral("Ω\u0100x")), QByteArray("??x"));
    EXPECT_EQ(cp1252::encode(QString::fromUtf8("\xF0\x9F\x98\x80")), QByteArray("?"));  // one character, one byte
    EXPECT_EQ(cp1252::encode(QString()), QByteArray());
    // fromUnicode reports a miss as -1, where encode writes a question mark for the same Ω.
    EXPECT_EQ(cp1252::fromUnicode(QChar(u'Ω')), -1);
}
