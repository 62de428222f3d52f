#pragma once
// Where the clauses of a statement stand, read from its tokens: a keyword inside a literal, a comment, a bracketed
// name or parentheses (a sub-query, a function's arguments) is not one of the statement's own clauses. Values typed
// by the operator go into statements as literals and may hold any of these words.
#include "platform/tsql/Lexer.h"

#include <QList>
#include <QString>
#include <initializer_list>

namespace tsql {

class Clauses {
public:
    explicit Clauses(const QString& statement);

    // False when the text cannot be read as T-SQL (an unclosed literal or comment, a character of no token): then
    // no keyword is found in it.
    bool readable() const { return readable_; }
    // The offset in the text of the first keyword sequence ("ORDER BY", "WHERE") standing at the statement's top
    // level at or after offset `from`, words compared without regard to case; -1 when there is none.
    int find(const char* words, int from = 0) const;
    // The same at any depth (in a sub-query too), still outside literals, comments and bracketed names.
    int findAnywhere(const char* words, int from = 0) const;
    // The first of several such sequences ({"GROUP BY", "ORDER BY"}): the least offset, -1 when none stands.
    int findAny(std::initializer_list<const char*> alternatives, int from = 0) const;
    // The WHERE of the last query that ends before offset `end` (the part after the statement's last top-level
    // UNION, EXCEPT or INTERSECT before `end`): its offset, -1 when that query has no WHERE of its own.
    int whereBefore(int end) const;

private:
    int seek(const char* words, int from, bool topLevel) const;

    QList<detail::Token> tokens_;
    QList<int> depth_;   // parentheses open around each token
    bool readable_ = true;
};

// Whether a text (a statement, or a caller's condition that may come with or without its keyword) holds a WHERE at
// its top level, in its last query when it joins several: where a condition appended at its end would stand.
bool hasTopLevelWhere(const QString& text);

}  // namespace tsql
