/*
 * Lexes a statement once into tokens and notes beside each how many parentheses enclose it, so
 * that keyword searches compare whole words at a known depth instead of scanning text. The public
 * searches all end in seek(), and whereBefore() builds on them to look inside the last query of a
 * UNION. Results are offsets into the original text, not token indexes.
 */
#include "platform/tsql/Clauses.h"

#include "platform/vb/Error.h"

#include <QStringList>

namespace tsql {

using detail::Tok;
using detail::Token;

Clauses::Clauses(const QString& statement) {
    try {
        tokens_ = detail::lex(statement);
    } catch (const vb::Error&) {
        // tokens_ is still empty here, so each later search returns -1.
        readable_ = false;
        return;
    }
    depth_.reserve(tokens_.size());
    int depth = 0;
    for (const Token& t : tokens_) {
        // A closing parenthesis steps out before its depth is noted and an opening one steps in
        // after, so both carry the depth outside them.
        if (t.is(Tok::RParen) && depth > 0) --depth;
        depth_ << depth;
        if (t.is(Tok::LParen)) ++depth;
    }
}

int Clauses::find(const char* words, int from) const { return seek(words, from, true); }

int Clauses::findAnywhere(const char* words, int from) const { return seek(words, from, false); }

int Clauses::seek(const char* words, int from, bool topLevel) const {
    const QStringList parts = QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<QByteArray> upper;
    for (const QString& w : parts) upper << w.toUpper().toLatin1();
    if (upper.isEmpty()) return -1;
    const int n = int(tokens_.size());
    for (int i = 0; i + int(upper.size()) <= n; ++i) {
        if ((topLevel && depth_[i] != 0) || tokens_[i].pos < from) continue;
        bool all = true;
        for (int k = 0; k < int(upper.size()) && all; ++k) all = tokens_[i + k].isWord(upper[k].constData());
        if (all) return tokens_[i].pos;
    }
    return -1;
}

int Clauses::findAny(std::initializer_list<const char*> alternatives, int from) const {
    int first = -1;
    for (const char* words : alternatives) {
        const int p = find(words, from);
        if (p >= 0 && (first < 0 || p < first)) first = p;
    }
    return first;
}

int Clauses::whereBefore(int end) const {
    int from = 0;
    for (int p = findAny({"UNION", "EXCEPT", "INTERSECT"}); p >= 0 && p < end;
         p = findAny({"UNION", "EXCEPT", "INTERSECT"}, p + 1))
        from = p + 1;
    const int w = find("WHERE", from);
    return w >= 0 && w < end ? w : -1;
}

bool hasTopLevelWhere(const QString& text) { return Clauses(text).whereBefore(int(text.size()) + 1) >= 0; }

}  // namespace tsql
