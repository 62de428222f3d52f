// The grid's page read (TOP n of the rows whose key is NOT IN the first m keys) is run as LIMIT n OFFSET m only where
// the two give the same rows: a key unique and never Null, the same table, conditions and order inside and out.
// An order that may tie rows is read with its ties ordered by the key, so the pages are slices of one order.
// Every case is compared with the same statement written so that it is run as it stands (its NOT IN condition in
// parentheses; for ties, with the key added to its order), on a table with ties, repeated keys and Nulls.
#include "CaseName.h"
#include "TsqlFixture.h"

#include <algorithm>
#include <sqlite3.h>

namespace {

struct PageCase {
    const char* what;
    const char* table;
    const char* key;
    const char* condition;  // the host's WHERE (with its search), "" for none
    const char* inside;     // what stands after the NOT IN condition in the page's own WHERE
    const char* order;
    bool offset;  // run as LIMIT/OFFSET
    const char* tiesByKey = nullptr;  // the order the page is read in when `order` may tie rows
};

const PageCase pageCases[] = {
    {"key order", "AUX_PAGINA", "ID", "", "", "ID", true},
    {"date then key", "AUX_PAGINA", "ID", "", "", "FECHA, ID", true},
    {"date descending then a unique code", "AUX_PAGINA", "ID", "", "", "FECHA DESC, [CODIGO]", true},
    {"a unique text key", "AUX_PAGINA", "CODIGO", "", "", "CODIGO DESC", true},
    {"host condition and search, in the grid's order", "AUX_PAGINA", "ID", "WHERE GRUPO = 1 AND FECHA >= '02/01/2024'",
     "and FECHA >= '02/01/2024' and GRUPO = 1", "FECHA, ID", true},
    {"BETWEEN keeps its AND", "AUX_PAGINA", "ID", "WHERE ID BETWEEN 3 AND 25 AND GRUPO = 2",
     "and GRUPO = 2 and ID BETWEEN 3 AND 25", "FECHA, ID", true},
    {"a view of one table", "V_AUX_PAGINA", "ID", "", "", "FECHA, ID", true},
    {"ties in the order", "AUX_PAGINA", "ID", "", "", "FECHA", true, "FECHA, ID"},
    {"ties, newest first", "AUX_PAGINA", "ID", "", "", "FECHA DESC", true, "FECHA DESC, ID DESC"},
    {"ties and Nulls, a unique text key", "AUX_PAGINA", "CODIGO", "WHERE REPETIDO > 2", "and REPETIDO > 2", "GRUPO",
     true, "GRUPO, CODIGO"},
    {"ties with repeated keys", "AUX_PAGINA", "REPETIDO", "", "", "FECHA", false},
    {"repeated keys", "AUX_PAGINA", "REPETIDO", "", "", "FECHA, ID", false},
    {"keys with Nulls", "AUX_PAGINA", "SUELTO", "", "", "FECHA, ID", false},
    {"a search on the shown page only", "AUX_PAGINA", "ID", "WHERE GRUPO = 1", "", "FECHA, ID", false},
    {"other values inside", "AUX_PAGINA", "ID", "WHERE GRUPO = 1", "and GRUPO = 2", "FECHA, ID", false},
    {"an OR that binds the NOT IN too", "AUX_PAGINA", "ID", "WHERE GRUPO = 1 OR GRUPO = 2",
     "and GRUPO = 1 OR GRUPO = 2", "FECHA, ID", false},
    {"a view over a join repeats keys", "V_AUX_PAGINA_CC", "ID", "", "", "FECHA, ID", false},
    // A view is read keys first (its look-ups for the page's rows only), still by OFFSET.
    {"a view with a look-up, another table joined on its key", "V_AUX_PAGINA_GRUPO", "ID", "", "", "FECHA DESC, ID",
     true},
    {"ties in a view joined on a key", "V_AUX_PAGINA_CON_GRUPO", "ID", "WHERE GRUPO = 1", "and GRUPO = 1", "FECHA",
     true, "FECHA, ID"},
    {"a join on a key OR another row repeats keys", "V_AUX_PAGINA_GRUPO_O", "ID", "", "", "FECHA, ID", false},
};

const int skips[] = {0, 3, 7, 14, 21, 28, 35};

class PageReadsTest : public TsqlTest, public ::testing::WithParamInterface<size_t> {
protected:
    void SetUp() override {
        TsqlTest::SetUp();
        run(QStringLiteral(
            "CREATE TABLE AUX_PAGINA (ID int IDENTITY(1,1) NOT NULL CONSTRAINT PK_AUX_PAGINA PRIMARY KEY, "
            "CODIGO varchar(6) NOT NULL, FECHA datetime NOT NULL, GRUPO int NULL, REPETIDO int NOT NULL, SUELTO int "
            "NULL)\n"
            "CREATE UNIQUE INDEX IX_AUX_PAGINA_CODIGO ON AUX_PAGINA (CODIGO)\n"
            "CREATE UNIQUE INDEX IX_AUX_PAGINA_SUELTO ON AUX_PAGINA (SUELTO)\n"
            "CREATE INDEX IX_AUX_PAGINA_FECHA ON AUX_PAGINA (FECHA)"));
        run(QStringLiteral(
            "CREATE VIEW V_AUX_PAGINA AS SELECT ID, CODIGO, FECHA, GRUPO FROM AUX_PAGINA WHERE GRUPO IS NOT NULL"));
        // Each row twice: V001 has two expense lines.
        run(
            QStringLiteral("CREATE VIEW V_AUX_PAGINA_CC AS SELECT p.ID, p.FECHA, a.NUMERO FROM AUX_PAGINA p "
                           "INNER JOIN MV_ASIENTOSCCOSTO a ON a.CCOSTO = 'V001'"));
        run(QStringLiteral(
            "CREATE TABLE AUX_GRUPO (ID int NOT NULL CONSTRAINT PK_AUX_GRUPO PRIMARY KEY, NOMBRE varchar(10) NULL)\n"
            "INSERT INTO AUX_GRUPO (ID, NOMBRE) VALUES (0, 'cero')\n"
            "INSERT INTO AUX_GRUPO (ID, NOMBRE) VALUES (1, 'uno')\n"
            "INSERT INTO AUX_GRUPO (ID, NOMBRE) VALUES (2, NULL)"));
        run(QStringLiteral("CREATE VIEW V_AUX_PAGINA_GRUPO AS SELECT p.ID, p.FECHA, "
                           "(SELECT COUNT(*) FROM AUX_PAGINA q WHERE q.GRUPO = p.GRUPO) AS EN_GRUPO, p.CODIGO, "
                           "g.NOMBRE FROM AUX_PAGINA p LEFT OUTER JOIN AUX_GRUPO g ON g.ID = p.GRUPO"));
        run(QStringLiteral("CREATE VIEW V_AUX_PAGINA_CON_GRUPO AS SELECT p.ID, p.FECHA, p.GRUPO, g.NOMBRE "
                           "FROM AUX_PAGINA AS p INNER JOIN AUX_GRUPO g ON g.ID < 2 AND g.ID = p.GRUPO"));
        run(QStringLiteral("CREATE VIEW V_AUX_PAGINA_GRUPO_O AS SELECT p.ID, p.FECHA, g.NOMBRE FROM AUX_PAGINA p "
                           "INNER JOIN AUX_GRUPO g ON g.ID = p.GRUPO OR g.ID = 0"));
        // Four dates for 30 rows, codes in the reverse order of the keys, repeated values, Nulls among unique ones.
        for (int i = 0; i < 30; ++i)
            run(QStringLiteral("INSERT INTO AUX_PAGINA (CODIGO, FECHA, GRUPO, REPETIDO, SUELTO) VALUES ('c%1', "
                               "'0%2/01/2024', %3, %4, %5)")
                    .arg(29 - i, 2, 10, QLatin1Char('0'))
                    .arg(1 + i % 4)
                    .arg(i % 5 == 0 ? QStringLiteral("NULL") : QString::number(i % 3))
                    .arg(i / 3)
                    .arg(i % 7 == 3 ? QStringLiteral("NULL") : QString::number(i)));
    }

    // The grid's page statement; `asWritten` puts the NOT IN condition in parentheses, which runs it as it stands.
    static QString page(const PageCase& c, int skip, const QString& marker, bool asWritten) {
        const QLatin1String order(asWritten && c.tiesByKey ? c.tiesByKey : c.order);
        QString notIn = QStringLiteral("%1 NOT IN (SELECT TOP %2 %1 FROM %3 %4  ORDER BY %5  )")
                            .arg(QLatin1String(c.key))
                            .arg(skip)
                            .arg(QLatin1String(c.table), QLatin1String(c.condition), order);
        if (asWritten) notIn = u'(' + notIn + u')';
        return QStringLiteral(
                   "SELECT  *  FROM (SELECT TOP 7 *  FROM %1 WHERE %2 %3  ORDER BY %4  ) AS %5 %6  ORDER BY %4  ")
            .arg(QLatin1String(c.table), notIn, QLatin1String(c.inside), order, marker, QLatin1String(c.condition));
    }

    QStringList rows(const QString& statement) {
        QStringList out;
        const tsql::BatchResult r = run(statement);
        for (const auto& row : r.resultSets.value(0).rows) {
            QStringList cells;
            for (const vb::Variant& v : row) cells << show(v);
            out << cells.join(u'|');
        }
        return out;
    }

    // Whether the statement SQLite was given for the text holding marker reads its page by OFFSET (or holds what).
    bool ranByOffset(const QString& marker, const QString& what = QStringLiteral(" OFFSET ")) {
        for (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st)) {
            const QString sql = QString::fromUtf8(sqlite3_sql(st));
            if (sql.contains(marker + u' ') || sql.contains(marker + u'"')) return sql.contains(what);
        }
        ADD_FAILURE() << "no statement for " << marker.toStdString();
        return false;
    }
};

TEST_P(PageReadsTest, GivesTheRowsOfTheStatementAsWritten) {
    const PageCase& c = pageCases[GetParam()];
    for (int skip : skips) {
        SCOPED_TRACE(skip);
        const QString marker = QStringLiteral("Pag%1_%2").arg(GetParam()).arg(skip);
        QStringList got = rows(page(c, skip, marker, false));
        QStringList want = rows(page(c, skip, QStringLiteral("Ref"), true));
        if (c.tiesByKey) {
            // The outer ORDER BY still leaves ties within the page in any order.
            got.sort();
            want.sort();
        }
        EXPECT_EQ(got, want);
        EXPECT_EQ(ranByOffset(marker), c.offset);
        // Again, from the plans kept.
        QStringList again = rows(page(c, skip, marker, false));
        if (c.tiesByKey) again.sort();
        EXPECT_EQ(again, got);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PageReadsTest, ::testing::Range(size_t(0), std::size(pageCases)),
                         [](const auto& info) { return caseName(info.param, pageCases[info.param].what); });

// Paged by date alone, with eight rows on most dates, every row is shown once.
TEST_F(PageReadsTest, TiedPagesShowEveryRowOnce) {
    const PageCase& c = pageCases[7];
    ASSERT_STREQ(c.order, "FECHA");
    QStringList ids;
    for (int skip = 0; skip < 35; skip += 7)
        for (const QString& row : rows(page(c, skip, QStringLiteral("PagTodo%1").arg(skip), false)))
            ids << row.section(u'|', 0, 0);
    EXPECT_EQ(ids.size(), 30);
    EXPECT_EQ(ids.removeDuplicates(), 0);
}

// A page read planned while a column was unique is planned again once its index is gone, here or on another
// connection, also inside IF or BEGIN...END: a code repeated across the page's edge afterwards is skipped as NOT IN
// skips it, both rows.
TEST_F(PageReadsTest, AnIndexDroppedElsewhereEndsTheRewrite) {
    const PageCase& c = pageCases[3];
    const QStringList wrappers = {QStringLiteral("%1"), QStringLiteral("IF 1 = 1 %1"), QStringLiteral("BEGIN %1 END")};
    auto statement = [&](int w) { return wrappers[w].arg(page(c, 7, QStringLiteral("PagCodigo%1").arg(w), false)); };
    for (int w = 0; w < wrappers.size(); ++w) {
        ASSERT_EQ(rows(statement(w)).size(), 7);
        ASSERT_TRUE(ranByOffset(QStringLiteral("PagCodigo%1").arg(w))) << w;
    }

    sqlite3* other = openSecond(2000);
    ASSERT_EQ(sqlite3_exec(other, "DROP INDEX IX_AUX_PAGINA_CODIGO", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    run(QStringLiteral("INSERT INTO AUX_PAGINA (CODIGO, FECHA, REPETIDO) VALUES ('c23', '05/01/2024', 0)"));

    // The nested ones first: the plain statement's re-check would make every plan again.
    const QStringList want = rows(page(c, 7, QStringLiteral("Ref"), true));
    for (int w = int(wrappers.size()) - 1; w >= 0; --w) {
        SCOPED_TRACE(wrappers[w].toStdString());
        EXPECT_EQ(rows(statement(w)), want);
        EXPECT_FALSE(ranByOffset(QStringLiteral("PagCodigo%1").arg(w)));
    }
}

// Far from the first rows a view's page and the key its key order skips to are taken from the rows numbered by a
// sort, and give the rows of the statement as written: sorted with ties, in key order both ways, on the last page
// and past it.
TEST_F(PageReadsTest, FarPagesOfAViewAreTheStatementsRows) {
    ASSERT_EQ(sqlite3_exec(db,
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
                           "INSERT INTO AUX_PAGINA (CODIGO, FECHA, GRUPO, REPETIDO) SELECT printf('d%05d', i), "
                           "'2024-01-0' || (1 + i % 4) || ' 00:00:00.000', i % 4, i FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    const PageCase sorted = {"", "V_AUX_PAGINA_GRUPO", "ID", "", "", "FECHA DESC", true, "FECHA DESC, ID DESC"};
    // The grid's page in key order: past the greatest (or least) of the keys skipped.
    auto byKey = [](int skip, const char* marker, bool asWritten, bool descending) {
        return QStringLiteral("SELECT * FROM (SELECT TOP 7 * FROM V_AUX_PAGINA_GRUPO WHERE ID %1 (SELECT %2(ID)%3 FROM "
                              "(SELECT TOP %4 ID FROM V_AUX_PAGINA_GRUPO ORDER BY ID%5) AS Salto) ORDER BY ID%5) AS %6 "
                              "ORDER BY ID%5")
            .arg(descending ? QStringLiteral("<") : QStringLiteral(">"))
            .arg(descending ? QStringLiteral("MIN") : QStringLiteral("MAX"))
            .arg(asWritten ? QStringLiteral(" + 0") : QString())
            .arg(skip)
            .arg(descending ? QStringLiteral(" DESC") : QString())
            .arg(QLatin1String(marker));
    };
    for (const int skip : {50001, 50025, 50030, 60000}) {
        SCOPED_TRACE(skip);
        const QString marker = QStringLiteral("Lejos%1").arg(skip);
        QStringList got = rows(page(sorted, skip, marker, false)), want = rows(page(sorted, skip, QStringLiteral("Ref"), true));
        got.sort();
        want.sort();
        EXPECT_EQ(got, want);
        EXPECT_EQ(got.size(), std::clamp(50030 - skip, 0, 7));
        EXPECT_TRUE(ranByOffset(marker, QStringLiteral("row_number")));
        for (const bool descending : {false, true}) {
            const QString m = marker + (descending ? QStringLiteral("Desc") : QStringLiteral("Asc"));
            const QStringList k = rows(byKey(skip, m.toLatin1().constData(), false, descending));
            EXPECT_EQ(k, rows(byKey(skip, "Ref", true, descending)));
            EXPECT_EQ(k.size(), std::clamp(50030 - skip, 0, 7));
            EXPECT_TRUE(ranByOffset(m, QStringLiteral("row_number")));
        }
    }
}

}  // namespace
