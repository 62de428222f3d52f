// A statement's own clauses are found from its tokens: the same words inside literals, comments, bracketed names or
// parentheses are no clause.
#include "platform/tsql/Clauses.h"

#include <gtest/gtest.h>

// Every row is checked by turning the index from find back into text with mid, so a failure shows
// which occurrence was picked rather than a bare number.
TEST(Clauses, KeywordsAreFoundOnlyAtTheStatementsTopLevel) {
    struct Caso {
        const char* sql;
        const char* palabras;
        const char* desde;   // the text from the clause found; nullptr: none
    };
    // Most rows set a decoy before the real clause. In 'x'' order by y' the doubled quote keeps
    // the literal open, and the inner comment of the nested pair must close before the outer one
    // does. The first row has two blanks between its words and still matches "ORDER BY".
    const Caso casos[] = {
        {"SELECT A FROM T order  by A", "ORDER BY", "order  by A"},
        {"SELECT A FROM T WHERE B LIKE '%order by%' ORDER BY A", "ORDER BY", "ORDER BY A"},
        {"SELECT A FROM T WHERE B = 'x'' order by y' ORDER BY A", "ORDER BY", "ORDER BY A"},
        {"SELECT A FROM T -- order by B\nORDER BY A", "ORDER BY", "ORDER BY A"},
        {"SELECT A FROM T /* group by /* order by */ */ GROUP BY A", "GROUP BY", "GROUP BY A"},
        {"SELECT [order by], A FROM T ORDER BY A", "ORDER BY", "ORDER BY A"},
        {"SELECT A, (SELECT TOP 1 B FROM U ORDER BY B) AS C FROM T ORDER BY A", "ORDER BY", "ORDER BY A"},
        {"SELECT A, ROW_NUMBER() OVER (ORDER BY A) FROM T", "ORDER BY", nullptr},
        {"SELECT A FROM T WHERE B LIKE '%order by%'", "ORDER BY", nullptr},
        {"SELECT A FROM T WHERE B = 'order' ORDER BY A", "ORDER", "ORDER BY A"},
        {"SELECT (SELECT X FROM U) FROM T", "FROM", "FROM T"},
        // Unreadable text (an unclosed literal): nothing is found in it.
        {"SELECT A FROM T WHERE B = 'x ORDER BY A", "ORDER BY", nullptr},
    };
    for (const Caso& c : casos) {
        const QString sql = QString::fromUtf8(c.sql);
        const int p = tsql::Clauses(sql).find(c.palabras);
        // A null desde must be told apart first: comparing a std::string with a null const char*
        // is undefined.
        if (!c.desde)
            EXPECT_EQ(p, -1) << c.sql;
        else
            EXPECT_EQ(sql.mid(p).toStdString(), c.desde) << c.sql;
    }
    EXPECT_FALSE(tsql::Clauses("SELECT 'x").readable());

    // The inner GROUP BY stands before the outer WHERE and the outer GROUP BY after it, so the
    // order of the positions tells which one a search returned.
    const tsql::Clauses c("SELECT A FROM (SELECT B FROM U WHERE C = 1 GROUP BY B) q WHERE D = ';' GROUP BY A");
    EXPECT_EQ(c.findAny({"ORDER BY", "GROUP BY"}), c.find("GROUP BY"));
    EXPECT_GT(c.find("GROUP BY"), c.find("WHERE"));
    // Unlike find, findAnywhere also looks inside parentheses, so it stops at the sub-select's
    // GROUP BY.
    EXPECT_LT(c.findAnywhere("GROUP BY"), c.find("WHERE"));
}

// A UNION starts a new query: a WHERE before it does not count, one after it does. A bare fragment
// such as "WHERE B = 1" counts too.
TEST(Clauses, AConditionJoinsTheWhereOfTheLastQuery) {
    const struct {
        const char* texto;
        bool where;
    } casos[] = {
        {"SELECT A FROM T WHERE B = 1", true},
        {"WHERE B = 1", true},
        {"B = 1", false},
        {"B = 'where'", false},
        {"SELECT A FROM T WHERE B IN (SELECT C FROM U WHERE D = 1)", true},
        {"SELECT A FROM (SELECT A FROM U WHERE D = 1) q", false},
        {"SELECT A FROM T WHERE B = 1 UNION SELECT A FROM U", false},
        {"SELECT A FROM T UNION SELECT A FROM U WHERE B = 1", true},
    };
    for (const auto& c : casos) EXPECT_EQ(tsql::hasTopLevelWhere(QString::fromUtf8(c.texto)), c.where) << c.texto;
}
