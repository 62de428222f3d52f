#pragma once
// String functions of the original language: positions count from 1, lengths are in characters. A position or
// length the language rejects (negative length, start below 1) raises 5.
#include "platform/vb/Conversions.h"
#include <QString>
#include <QStringList>

namespace vb {

QString Left(const QString& s, int length);
QString Right(const QString& s, int length);
// From start to the end, or length characters; a start past the end gives "".
QString Mid(const QString& s, int start, int length = -1);
// The statement Mid(target, start[, length]) = replacement: overwrites in place, never changes the length.
void MidAssign(QString& target, int start, const QString& replacement, int length = -1);

// Position of find in s from start, 0 when absent; an empty find is found at start.
int InStr(const QString& s, const QString& find, CompareMethod compare = vbBinaryCompare);
int InStr(int start, const QString& s, const QString& find, CompareMethod compare = vbBinaryCompare);
// InStr(s, find, vbTextCompare) > 0, on texts as they stand: no copy of either is made.
bool ContainsText(QStringView s, QStringView find);
// Last position of find wholly within the first start characters (-1: all of s).
int InStrRev(const QString& s, const QString& find, int start = -1, CompareMethod compare = vbBinaryCompare);
// As the language does, the result begins at start: Replace("abcabc", "b", "x", 3) is "caxc".
QString Replace(const QString& s, const QString& find, const QString& replacement, int start = 1, int count = -1,
                CompareMethod compare = vbBinaryCompare);

// Blanks only (not tabs).
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
// Letter by letter over all of Latin-1 and Windows-1252 ("ñ" to "Ñ", "ÿ" to "Ÿ", "š" to "Š"); "ß", "µ" and "ƒ"
// stay, having no other case in the code page.
QString UCase(const QString& s);
QString LCase(const QString& s);
// StrConv(s, vbProperCase): each word's first letter in upper case, the rest of the word in lower case; words are
// separated by blanks, tabs, line and form feeds, carriage returns and NUL, as the language separates them.
QString ProperCase(const QString& s);
int Len(const QString& s);
QString Space(int count);
QString String(int count, QChar c);
QString String(int count, const QString& first);  // the first character of the text; "" raises 5
QString StrReverse(const QString& s);

// -1, 0 or 1. Text comparison ignores case and orders accented letters next to their base letter ("a" < "á" < "b").
int StrComp(const QString& a, const QString& b, CompareMethod compare = vbBinaryCompare);
// The Like operator: ? one character, * any run, # one digit, [a-z] [!a-z] character lists.
bool Like(const QString& s, const QString& pattern, CompareMethod compare = vbBinaryCompare);

// Characters and codes of the Windows-1252 code page: Chr(241) is "ñ", Asc("€") is 128; Asc of a character
// outside the code page is 63 ("?"). Chr outside 0..255 and Asc("") raise 5.
QChar Chr(int code);
int Asc(const QString& s);
QChar ChrW(int code);
int AscW(const QString& s);

// Split("", ",") is an empty list; limit -1 splits at every delimiter.
QStringList Split(const QString& s, const QString& delimiter = QStringLiteral(" "), int limit = -1,
                  CompareMethod compare = vbBinaryCompare);
QString Join(const QStringList& parts, const QString& delimiter = QStringLiteral(" "));

}  // namespace vb
