#pragma once
// Rich text kept in a column: RTF (what the word processors of the suite store) read into the HTML subset that
// Qt's text documents draw. Bold, italic, underline, paragraphs, line breaks, tabs, code-page and Unicode
// escapes are kept; fonts, colours, pictures and every other destination are dropped.
#include <QString>

namespace report {

// HTML for a column's text: RTF when it starts with "{\rtf", otherwise plain text (escaped, lines kept).
QString richTextToHtml(const QString& text);

}  // namespace report
