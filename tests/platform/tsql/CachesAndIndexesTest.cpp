// What the engine keeps from one statement to the next (prepared statements and their columns, the zone's offset of
// each day) must never show: results stay those of a fresh statement. And indexes carry the table's key.
#include "TsqlFixture.h"

#include "platform/tsql/Dates.h"
#include "platform/tsql/Lexer.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Error.h"

#include <QFile>
#include <functional>
#include <sqlite3.h>

namespace {

QStringList indexColumns(sqlite3* db, const char* index) {
    QStringList out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM pragma_index_info(?1) ORDER BY seqno", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, index, -1, SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW) out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

QString queryPlan(sqlite3* db, const char* sql) {
    QString plan;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, (QByteArray("EXPLAIN QUERY PLAN ") + sql).constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) plan += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))) + u'\n';
    sqlite3_finalize(st);
    return plan;
}

class ZoneScope {
public:
    ZoneScope() : saved_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {}
    ~ZoneScope() {
        if (had_) qputenv("TZ", saved_);
        else qunsetenv("TZ");
        tsql::detail::zoneChanged();
    }
    void set(const char* zone) {
        qputenv("TZ", zone);
        tsql::detail::zoneChanged();
    }

private:
    QByteArray saved_;
    bool had_;
};

}  // namespace

// A date comes back as the wall time stored, the same value a local date of that day and time makes, in zones with
// and without daylight saving, on the days the clock jumps (an hour that does not exist, an hour that happens twice)
// and before the zone's present rules.
TEST_F(TsqlTest, DatesReadBackAsTheLocalDateOfTheStoredWallTime) {
    vb::SetClock({});   // GETDATE is checked against the workstation's own clock in each zone
    const char* const stored[] = {"2024-01-31 10:15:00.250", "2008-10-19 00:30:00.000", "2018-11-04 00:30:00.000",
                                  "2024-03-31 02:30:00.000", "2024-10-27 02:30:00.000", "1950-06-01 12:00:00.000",
                                  "2024-07-01 23:59:59.997"};
    const int repeatedHour = 4;   // in Madrid
    run(QStringLiteral("CREATE TABLE #FECHAS (N int NOT NULL, F datetime NULL)"));
    for (int i = 0; i < int(std::size(stored)); ++i)
        run(QStringLiteral("INSERT INTO #FECHAS (N, F) VALUES (%1, '%2')").arg(i).arg(QLatin1String(stored[i])));
    ZoneScope zone;
    for (const char* tz : {"America/Argentina/Buenos_Aires", "America/Sao_Paulo", "Europe/Madrid", "UTC"}) {
        SCOPED_TRACE(tz);
        zone.set(tz);
        // A declared datetime column, and an expression typed by its value.
        for (const char* query : {"SELECT N, F FROM #FECHAS ORDER BY N", "SELECT N, DATEADD(day, 0, F) FROM #FECHAS ORDER BY N"}) {
            SCOPED_TRACE(query);
            const tsql::BatchResult r = run(QString::fromLatin1(query));
            ASSERT_EQ(r.resultSets.value(0).rows.size(), qsizetype(std::size(stored)));
            for (int i = 0; i < int(std::size(stored)); ++i) {
                const vb::Variant& v = r.resultSets[0].rows[i][1];
                ASSERT_TRUE(v.isDate()) << stored[i];
                const QDateTime wall = QDateTime::fromString(QString::fromLatin1(stored[i]), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
                // The hour that happens twice is either one (the C library's choice, as for any local date).
                if (i != repeatedHour) {
                    EXPECT_EQ(v.dateValue(), QDateTime(wall.date(), wall.time())) << stored[i];
                }
                EXPECT_EQ(v.dateValue().toLocalTime().toString(Qt::ISODateWithMs),
                          QDateTime(wall.date(), wall.time()).toString(Qt::ISODateWithMs)) << stored[i];
                // The program's own conversions see a Date of that wall time, however it is held.
                const vb::Variant local = QDateTime(wall.date(), wall.time());
                EXPECT_EQ(v.type(), vb::VarType::Date) << stored[i];
                EXPECT_EQ(vb::CStr(v), vb::CStr(local)) << stored[i];
                EXPECT_DOUBLE_EQ(vb::CDbl(v), vb::CDbl(local)) << stored[i];
            }
        }
        const QDateTime now = scalar(QStringLiteral("SELECT GETDATE()")).dateValue();
        EXPECT_LE(std::abs(now.toLocalTime().secsTo(QDateTime::currentDateTime())), 5);
        EXPECT_LE(std::abs(QDateTime(now.date(), now.time()).secsTo(QDateTime::currentDateTime())), 5)
            << "GETDATE() is the workstation's wall time";
    }
}

// A statement kept prepared describes its columns again when another workstation changed the table under it.
TEST_F(TsqlTest, KeptStatementsFollowATableChangedByAnotherConnection) {
    const QString query = QStringLiteral("SELECT * FROM TA_CCOSTO WHERE CODIGO = 'V001'");
    ASSERT_EQ(run(query).resultSets.value(0).columns.size(), 2);
    sqlite3* other = openSecond(1000);
    {
        tsql::Session second(other);
        EXPECT_TRUE(second.execute(QStringLiteral("ALTER TABLE TA_CCOSTO ADD TITULO int NULL, ALTA datetime NULL")).errors.isEmpty());
        EXPECT_TRUE(second.execute(QStringLiteral("UPDATE TA_CCOSTO SET TITULO = 7, ALTA = '05/01/2024'")).errors.isEmpty());
    }
    sqlite3_close(other);
    const tsql::BatchResult r = run(query);
    const tsql::ResultSet& rs = r.resultSets.value(0);
    ASSERT_EQ(rs.columns.size(), 4);
    EXPECT_EQ(rs.columns[2].name, QStringLiteral("TITULO"));
    EXPECT_EQ(rs.columns[3].adoType, 135);
    ASSERT_EQ(rs.rows.size(), 1);
    EXPECT_EQ(show(rs.rows[0][2]), QStringLiteral("7"));
    EXPECT_EQ(show(rs.rows[0][3]), QStringLiteral("2024-01-05 00:00:00"));
}

// Indexes made by the scripts end with the table's one-column key, so that ordering by an indexed column and reading
// the key (the grid's pages) is answered from the index alone. Unique indexes and tables without a one-column key
// are left as written.
TEST_F(TsqlTest, IndexesCarryTheTablesKeyAsTheirLastColumn) {
    run(QStringLiteral("CREATE TABLE dbo.AC_PAR (A int NOT NULL, B int NOT NULL, C int NULL, CONSTRAINT PK_AC_PAR PRIMARY KEY (A, B))\n"
                       "CREATE INDEX IX_FECHA ON dbo.MV_ASIENTOSCCOSTO (FECHA DESC)\n"
                       "CREATE NONCLUSTERED INDEX IX_CCOSTO ON MV_ASIENTOSCCOSTO ([CCOSTO], id)\n"
                       "CREATE INDEX IX_MODELO ON MA_UNIDARIOS (MODELO) WHERE MODELO IS NOT NULL\n"
                       "CREATE UNIQUE INDEX IX_DESC ON TA_CCOSTO (DESCRIPCION)\n"
                       "CREATE INDEX IX_PAR ON AC_PAR (C)\n"
                       "CREATE INDEX IX_AUX ON AUX_MV_CPTE (TC)"));
    const struct {
        const char* index;
        QStringList columns;
    } cases[] = {
        {"IX_FECHA", {"FECHA", "ID"}},
        {"IX_CCOSTO", {"CCOSTO", "ID"}},
        {"IX_MODELO", {"MODELO", "PATENTE"}},
        {"IX_DESC", {"DESCRIPCION"}},
        {"IX_MV_ASIENTOSCCOSTO_NUMERO", {"NUMERO"}},
        {"IX_PAR", {"C"}},
        {"IX_AUX", {"TC"}},
    };
    for (const auto& c : cases) EXPECT_EQ(indexColumns(db, c.index), c.columns) << c.index;
    EXPECT_TRUE(queryPlan(db, "SELECT ID FROM MV_ASIENTOSCCOSTO ORDER BY FECHA LIMIT 2").contains(QLatin1String("COVERING INDEX IX_FECHA")));
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT TOP 1 ID FROM MV_ASIENTOSCCOSTO ORDER BY FECHA DESC"))), QStringLiteral("3"));
}

namespace {

// Statements whose values become parameters, next to cases that must stay as written; faults included.
const char* const valueStatements[] = {
    "INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, [DEBE-HABER], Importe, FECHA, PERIODO, NUMERO) VALUES ('V001', 'D', 12.5, '15/03/2024', 2024, '00000010')",
    "INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, [DEBE-HABER], Importe, FECHA, PERIODO, NUMERO) VALUES (N'v002', 'H', -7, '2024-03-16T08:30:00', -1, '00000011')",
    "INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, [DEBE-HABER], Importe, FECHA, PERIODO) VALUES ('V001', 'D', 0.00005, '20240317', '2024')",
    "INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, [DEBE-HABER], Importe, FECHA) VALUES ('V001', 'D', 1e2, '31/02/2024')",
    "INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, [DEBE-HABER], Importe, FECHA) VALUES ('V001', 'DH', 1, '01/04/2024')",
    "INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, [DEBE-HABER], Importe, FECHA) VALUES ('V001', 'D', 'mucho', '01/04/2024')",
    "INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, [DEBE-HABER], Importe, FECHA) VALUES ('ZZZZ', 'D', 1, '01/04/2024')",
    "INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, [DEBE-HABER], Importe, FECHA, NUMERO) VALUES ('V002', 'D', 1, '01/04/2024', '00000001')",
    "INSERT INTO MA_UNIDARIOS (PATENTE, MODELO, TIPO, CAP_KILOS, VTO_SEGURO) VALUES ('DDD444', '', ' ', 9223372036854775807, '')",
    "INSERT INTO MA_UNIDARIOS (PATENTE, MODELO, CAP_KILOS) VALUES ('EEE555', 'x', 99999999999999999999)",
    "INSERT INTO MA_UNIDARIOS (PATENTE, TIPO) VALUES ('FFF666', 'TT')",
    "INSERT INTO MA_UNIDARIOS (PATENTE, MODELO, VTO_SEGURO, CAP_KILOS) VALUES ('GGG777', ISNULL(NULL, '01/02/2024'), "
    "'05/02/2024', 7)",
    "INSERT INTO AUX_MV_CPTE (TC, COLUMNA1, IMPORTE, CANTIDAD) VALUES ('FC', 'uno', 1.23456, 2.345)",
    "INSERT INTO AUX_MV_CPTE VALUES ('FC', 'sin lista', 'dos', 3, 4)",
    // Texts beyond ASCII and beyond a few hundred characters, and a decimal met before (12.5).
    "INSERT INTO AUX_MV_CPTE (TC, USUARIO, COLUMNA1, IMPORTE) VALUES ('FC', 'José Muñoz', 'ñandú', 12.5)",
    "INSERT INTO AUX_MV_CPTE (TC, USUARIO, IMPORTE) VALUES ('FC', '"
    "Patente dada de baja por venta Patente dada de baja por venta Patente dada de baja por venta "
    "Patente dada de baja por venta Patente dada de baja por venta Patente dada de baja por venta "
    "Patente dada de baja por venta Patente dada de baja por venta Patente dada de baja por venta "
    "Patente dada de baja por venta ', 1)",
    "SELECT COUNT(*) FROM AUX_MV_CPTE WHERE USUARIO = '"
    "Patente dada de baja por venta Patente dada de baja por venta Patente dada de baja por venta "
    "Patente dada de baja por venta Patente dada de baja por venta Patente dada de baja por venta "
    "Patente dada de baja por venta Patente dada de baja por venta Patente dada de baja por venta "
    "Patente dada de baja por venta ' OR IMPORTE = 12.5 OR COLUMNA1 = 'ÑANDÚ'",
    "UPDATE MA_UNIDARIOS SET VTO_SEGURO = '29/02/2024', CAP_KILOS = -5 WHERE PATENTE = 'aaa111  '",
    "UPDATE MA_UNIDARIOS SET VTO_SEGURO = '30/02/2024' WHERE PATENTE = 'BBB222'",
    "UPDATE MA_UNIDARIOS SET MODELO = 'Scania R500' WHERE CAP_KILOS = 0 AND TIPO = 't'",
    "UPDATE MA_UNIDARIOS SET CAP_KILOS = 'mucho' WHERE PATENTE = 'BBB222'",
    "UPDATE MV_ASIENTOSCCOSTO SET Importe = Importe * 2 WHERE FECHA >= '06/01/2024' AND Importe > 0.15",
    "SELECT ID, Importe FROM MV_ASIENTOSCCOSTO WHERE Importe = 1000.1 OR Importe = 0.2",
    "SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE PERIODO = '2024' AND [DEBE-HABER] <> ''",
    "SELECT PATENTE FROM MA_UNIDARIOS WHERE VTO_SEGURO < '01/02/2024' AND CAP_KILOS >= -1 ORDER BY PATENTE",
    "SELECT PATENTE FROM MA_UNIDARIOS WHERE MODELO = '   ' OR PATENTE = 'ccc333'",
    "SELECT c.CODIGO, SUM(a.Importe) FROM TA_CCOSTO c INNER JOIN MV_ASIENTOSCCOSTO a ON a.CCOSTO = c.CODIGO AND a.Importe > 0.1 "
    "GROUP BY c.CODIGO HAVING SUM(a.Importe) > 1 ORDER BY c.CODIGO",
    "SELECT CASE WHEN [DEBE-HABER] = 'H' THEN -Importe ELSE Importe END FROM MV_ASIENTOSCCOSTO WHERE ID IN "
    "(SELECT ID FROM MV_ASIENTOSCCOSTO WHERE NUMERO > '00000001') ORDER BY ID",
    "SELECT 'x' + CCOSTO FROM MV_ASIENTOSCCOSTO WHERE 'V001' = CCOSTO AND 2 > 1",
    "SELECT PATENTE FROM MA_UNIDARIOS WHERE CAP_KILOS = 'abc'",
    "SELECT  [ID], [Importe]  FROM (SELECT TOP 2 *  FROM MV_ASIENTOSCCOSTO WHERE ID NOT IN (SELECT TOP 1 ID FROM MV_ASIENTOSCCOSTO "
    "  ORDER BY FECHA  )   ORDER BY FECHA  ) AS Paginacion   ORDER BY FECHA  ",
    "SELECT TOP 0 ID FROM MV_ASIENTOSCCOSTO",
    "SELECT TOP 50 PERCENT ID FROM MV_ASIENTOSCCOSTO ORDER BY ID",
    "DELETE FROM MV_ASIENTOSCCOSTO WHERE NUMERO = '00000003' AND Importe < 1",
    "DELETE MA_UNIDARIOS WHERE PATENTE = 'ccc333'",
};

QString outcome(const tsql::BatchResult& r) {
    QStringList out;
    for (const tsql::Diagnostic& d : r.errors) out << QStringLiteral("error %1 %2 %3").arg(d.nativeError).arg(d.sqlState, d.message);
    for (const tsql::ResultSet& rs : r.resultSets)
        for (const auto& row : rs.rows) {
            QStringList cells;
            for (const vb::Variant& v : row) cells << QString::number(int(v.type())) + u':' + show(v);
            out << cells.join(u'|');
        }
    out << QStringLiteral("affected %1").arg(r.recordsAffected);
    return out.join(u'\n');
}

QString contents(tsql::Session& s) {
    QString all;
    for (const char* table : {"MA_UNIDARIOS", "MV_ASIENTOSCCOSTO", "AUX_MV_CPTE"})
        all += outcome(s.executeNative(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)), {})) + u'\n';
    return all;
}

}  // namespace

// Values taken out of statements as parameters change nothing: every statement gives the rows, counts, errors and
// stored values that its text run as written gives (on a second copy of the database, inside a block).
TEST_F(TsqlTest, ValuesAsParametersGiveWhatTheWrittenStatementGives) {
    const QString copy = tempFile(QStringLiteral("escrita.db"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(copy.toUtf8().constData(), &other), SQLITE_OK);
    {
        tsql::Session written(other);
        QFile script(QStringLiteral(TSQL_FIXTURES "/fleet.sql"));
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        ASSERT_TRUE(written.execute(QString::fromUtf8(script.readAll())).errors.isEmpty());
        for (const char* statement : valueStatements) {
            const QString text = QString::fromUtf8(statement);
            SCOPED_TRACE(statement);
            // Inside a block a statement runs as written: only statements on their own are shaped.
            const tsql::BatchResult asWritten = written.execute(QStringLiteral("BEGIN\n%1\nEND").arg(text));
            EXPECT_EQ(outcome(session->execute(text)), outcome(asWritten));
        }
        EXPECT_EQ(contents(*session), contents(written));
    }
    sqlite3_close(other);
}

// Statements differing only in their values share one prepared statement.
TEST_F(TsqlTest, StatementsOfOneShapeShareAPreparedStatement) {
    auto prepared = [&] {
        int n = 0;
        for (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st)) ++n;
        return n;
    };
    const int before = prepared();
    for (int i = 0; i < 50; ++i) {
        run(QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, [DEBE-HABER], Importe, FECHA) VALUES ('V002', 'D', %1.25, '%2/05/2024')")
                .arg(i)
                .arg(i % 28 + 1));
        run(QStringLiteral("UPDATE TA_CCOSTO SET DESCRIPCION = 'D%1' WHERE CODIGO = 'V001'").arg(i));
        EXPECT_EQ(show(scalar(QStringLiteral("SELECT DESCRIPCION FROM TA_CCOSTO WHERE CODIGO = 'v001 ' AND %1 >= 0").arg(i))),
                  QStringLiteral("D%1").arg(i));
        // The grid's pages: the fixture's three lines, one a page.
        EXPECT_EQ(show(scalar(QStringLiteral("SELECT TOP 1 ID FROM MV_ASIENTOSCCOSTO WHERE ID NOT IN (SELECT TOP %1 ID FROM "
                                             "MV_ASIENTOSCCOSTO ORDER BY FECHA) ORDER BY FECHA").arg(i % 3))),
                  QString::number(i % 3 + 1));
    }
    EXPECT_LE(prepared() - before, 8);
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT SUM(Importe) FROM MV_ASIENTOSCCOSTO WHERE FECHA >= '01/05/2024'"))),
              QStringLiteral("1237.5"));
}

// An identity value drawn within the INSERT numbers rows as the trigger numbers them: a counter that goes down,
// explicit values, two workstations taking turns.
TEST_F(TsqlTest, IdentityNumbersStayWhoeverWritesTheRow) {
    run(QStringLiteral("CREATE TABLE AUX_BAJA (ID int IDENTITY(10,-2) NOT NULL PRIMARY KEY, N varchar(5) NULL)\n"
                       "INSERT INTO AUX_BAJA (N) VALUES ('a')\nINSERT INTO AUX_BAJA (N) VALUES ('b')"));
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT MIN(ID) FROM AUX_BAJA"))), QStringLiteral("8"));
    EXPECT_EQ(session->lastIdentity(), 8);

    sqlite3* other = openSecond(2000);
    {
        tsql::Session second(other);
        for (int i = 0; i < 6; ++i) {
            run(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, COLUMNA1) VALUES ('FC', 'primera %1')").arg(i));
            EXPECT_TRUE(second.execute(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, COLUMNA1) VALUES ('FC', 'segunda %1')").arg(i)).errors.isEmpty());
            EXPECT_EQ(second.lastIdentity(), 2 * i + 2);
        }
    }
    sqlite3_close(other);
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT COUNT(DISTINCT ID) FROM AUX_MV_CPTE"))), QStringLiteral("12"));
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT MAX(ID) FROM AUX_MV_CPTE"))), QStringLiteral("12"));
    const tsql::BatchResult r = session->execute(QStringLiteral("INSERT INTO AUX_MV_CPTE (ID, TC) VALUES (13, 'FC')"));
    EXPECT_EQ(r.errors.value(0).nativeError, 544);
}

// A statement prepared for its values may fill the cache of prepared statements and empty it; the statement being
// run stays valid.
TEST_F(TsqlTest, AStatementRunsWhileTheCacheOfPreparedStatementsEmpties) {
    run(QStringLiteral("CREATE TABLE AUX_VACIA (N int NULL)"));   // a schema change empties the cache
    for (int i = 0; i < 255; ++i) run(QStringLiteral("SELECT %1 AS N%1").arg(i));
    run(QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, [DEBE-HABER], Importe, FECHA) VALUES ('V002', 'D', 5, '09/01/2024')"));
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT FECHA FROM MV_ASIENTOSCCOSTO WHERE Importe = 5"))), QStringLiteral("2024-01-09 00:00:00"));
}

// Words of the language are told from names as their upper case tells them, in any case, beside names of the same
// first letter and length, and beyond ASCII too (a dotless i or a long s upper-cases to an ASCII letter, a sharp s
// to two).
TEST(TsqlWords, KeywordsAreFoundAsTheirUpperCaseFindsThem) {
    const char16_t* const words[] = {
        u"select",      u"SeLeCt",     u"selects",     u"selec",
        u"sElEcTx",     u"from",       u"fRoM",        u"frog",
        u"cross",       u"check",      u"chekc",       u"collate",
        u"colLATE",     u"column",     u"Inner",       u"\u0131nner",
        u"\u017Felect", u"\u017Felec", u"stra\u00DFe", u"STRASSE",
        u"Paginacion",  u"TOP",        u"top_",        u"_top",
        u"#top",        u"",           u"percent",     u"PERCENTAGE",
        u"e\u00F1e",    u"Ties",       u"nulls",       u"a_name_longer_than_thirty_two_characters"};
    for (const char16_t* w : words) {
        const QString word = QString::fromUtf16(w);
        EXPECT_EQ(tsql::detail::keywordAnyCase(word), tsql::detail::keywordSet().contains(word.toUpper()))
            << qPrintable(word);
    }
    const tsql::detail::WordTable table("CASE CAST CHAR STRASSE");
    for (const char16_t* w :
         {u"case", u"cAsT", u"chaR", u"cash", u"cas", u"casts", u"\u017Ftra\u00DFe", u"stra\u00DFe", u"strasse"}) {
        const QString word = QString::fromUtf16(w);
        EXPECT_EQ(table.containsAnyCase(word), table.words().contains(word.toUpper())) << qPrintable(word);
    }
}

namespace {

// Errors by number, then each result set as its columns (name:ADO type) and values, then the rows affected.
QString summary(const tsql::BatchResult& r) {
    QStringList out;
    for (const tsql::Diagnostic& d : r.errors) out << QStringLiteral("#%1").arg(d.nativeError);
    for (const tsql::ResultSet& rs : r.resultSets) {
        QStringList columns;
        for (const tsql::Column& c : rs.columns) columns << QStringLiteral("%1:%2").arg(c.name).arg(c.adoType);
        QStringList rows;
        for (const auto& row : rs.rows) {
            QStringList cells;
            for (const vb::Variant& v : row) cells << show(v);
            rows << cells.join(u',');
        }
        out << columns.join(u',') + u'=' + rows.join(u';');
    }
    if (r.recordsAffected >= 0) out << QStringLiteral("n=%1").arg(r.recordsAffected);
    return out.join(u' ');
}

}  // namespace

// A batch run again comes from what the session kept of it (its statements, shapes and plans); whatever changed in
// between (the schema, a temporary table, a SET option, a transaction, another workstation's lock) shows as it would
// in a text never run before, and a statement that fails fails again each time.
TEST_F(TsqlTest, ABatchRunAgainAnswersForWhatChangedInBetween) {
    sqlite3* other = openSecond(0);
    struct Case {
        const char* name;
        const char* setup;
        const char* batch;                  // run three times (kept from the second), `between`, then once more
        std::function<void()> between;
        const char* expected;               // summary of the last run
    };
    auto runs = [&](const char* text) { return [this, text] { run(QString::fromUtf8(text)); }; };
    auto otherRuns = [&](const char* text) {
        return [other, text] { ASSERT_EQ(sqlite3_exec(other, text, nullptr, nullptr, nullptr), SQLITE_OK) << text; };
    };
    const Case cases[] = {
        {"a table made again with another type", "CREATE TABLE AUX_C (N int NULL)\nINSERT INTO AUX_C (N) VALUES (2)",
         "SELECT N * 2 AS D FROM AUX_C WHERE N > 1",
         runs("DROP TABLE AUX_C\nCREATE TABLE AUX_C (N money NULL)\nINSERT INTO AUX_C (N) VALUES (2.5)"), "D:6=5"},
        {"a temporary table made again", "CREATE TABLE #t (N int NULL)\nINSERT INTO #t (N) VALUES (3)",
         "SELECT N * 2 AS D FROM #t WHERE N > 0",
         runs("DROP TABLE #t\nCREATE TABLE #t (N decimal(9,2) NULL, M int NULL)\nINSERT INTO #t (N) VALUES (3.5)"),
         "D:131=7"},
        {"a temporary table the batch makes and drops", "",
         "CREATE TABLE #u (N int NULL)\nINSERT INTO #u (N) VALUES (1)\nSELECT N * 2 AS D FROM #u\nDROP TABLE #u",
         runs("CREATE TABLE #u (N int NULL)"), "#2714 D:3=2 n=1"},
        {"SET NOCOUNT in between", "", "UPDATE TA_CCOSTO SET DESCRIPCION = 'X' WHERE CODIGO = 'V001'",
         runs("SET NOCOUNT ON"), ""},
        {"SET IDENTITY_INSERT in between",
         "SET NOCOUNT OFF\nCREATE TABLE AUX_I (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, N varchar(5) NULL)",
         "DELETE AUX_I\nINSERT INTO AUX_I (ID, N) VALUES (40, 'a')\nSELECT COUNT(*) AS C FROM AUX_I",
         runs("SET IDENTITY_INSERT AUX_I ON"), "C:3=1 n=1"},
        {"statements that fail", "CREATE TABLE AUX_E (N int NULL)",
         "INSERT INTO AUX_E (N) VALUES (1)\nINSERT INTO AUX_E (N) VALUES ('x')\nSET ROWCOUNT 5\n"
         "SELECT COUNT(*) AS C FROM AUX_E",
         [] {}, "#245 #50000 C:3=4 n=1"},
        {"nested transactions, rolled back", "DELETE AUX_E",
         "BEGIN TRANSACTION\nBEGIN TRANSACTION\nINSERT INTO AUX_E (N) VALUES (7)\nSELECT @@TRANCOUNT AS T\n"
         "COMMIT TRANSACTION\nSELECT @@TRANCOUNT AS T\nROLLBACK TRANSACTION\nSELECT @@TRANCOUNT AS T, COUNT(*) AS C FROM AUX_E",
         [] {}, "T:3=2 T:3=1 T:3,C:3=0,0 n=1"},
        {"a commit without its begin", "", "COMMIT TRANSACTION\nROLLBACK TRANSACTION\nSELECT @@TRANCOUNT AS T", [] {},
         "#3902 #3903 T:3=0"},
        {"another workstation holds the write lock", "",
         "BEGIN TRANSACTION\nINSERT INTO AUX_E (N) VALUES (8)\nCOMMIT TRANSACTION\nSELECT @@TRANCOUNT AS T",
         otherRuns("BEGIN IMMEDIATE"), "#1222 #1222 #3902 T:3=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.setup) run(QString::fromUtf8(c.setup));
        const QString batch = QString::fromUtf8(c.batch);
        for (int i = 0; i < 3; ++i) session->execute(batch);
        c.between();
        EXPECT_EQ(summary(session->execute(batch)).toStdString(), c.expected);
    }
    // The lock let go: the same batch commits, and the other workstation reads its row.
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    const QString commits = QStringLiteral("BEGIN TRANSACTION\nINSERT INTO AUX_E (N) VALUES (8)\nCOMMIT TRANSACTION\nSELECT @@TRANCOUNT AS T");
    EXPECT_EQ(summary(session->execute(commits)).toStdString(), "T:3=0 n=1");
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT COUNT(*) FROM AUX_E WHERE N = 8", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 4);   // three runs before the lock, and this one
    sqlite3_finalize(st);
    sqlite3_close(other);
}

// A batch that differs from one run before only in the values its statements take out as parameters is split from
// what the session kept of the other (its skeleton) and gives what the batch read anew gives: rows, counts, errors,
// stored values. A literal left in the text that differs, a value of another kind, other names, another comment or
// a text that does not read is a batch of its own. The batch read anew runs on a copy of the database, in a session
// that never saw its skeleton.
TEST_F(TsqlTest, BatchesDifferingOnlyInTheirValuesGiveWhatTheyGiveReadAnew) {
    const QString copy = tempFile(QStringLiteral("fria.db"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(copy.toUtf8().constData(), &other), SQLITE_OK);
    struct Case {
        const char* name;
        const char* before;   // run twice first: its skeleton is kept
        const char* batch;
        bool kept;            // split from the skeleton kept
    };
    const Case cases[] = {
        {"a row of other values", "INSERT INTO AUX_MV_CPTE (TC, COLUMNA1, IMPORTE) VALUES ('FC', 'a', 5)",
         "INSERT INTO AUX_MV_CPTE (TC, COLUMNA1, IMPORTE) VALUES ('NCRE', 'O''Brien', 123456)", true},
        {"statements that move as the values before them grow",
         "INSERT INTO AUX_MV_CPTE (TC, COLUMNA1, CANTIDAD) VALUES ('ND', 'x', 1.5)\n"
         "UPDATE TA_CCOSTO SET DESCRIPCION = 'A' WHERE CODIGO = 'V001';\n"
         "SELECT COLUMNA1, CANTIDAD, 'fijo' AS F FROM AUX_MV_CPTE WHERE TC = 'ND' ORDER BY ID",
         "INSERT INTO AUX_MV_CPTE (TC, COLUMNA1, CANTIDAD) VALUES ('ND', 'un texto largo', 9.5)\n"
         "UPDATE TA_CCOSTO SET DESCRIPCION = 'Otra descripción' WHERE CODIGO = 'V2';\n"
         "SELECT COLUMNA1, CANTIDAD, 'fijo' AS F FROM AUX_MV_CPTE WHERE TC = 'ND' ORDER BY ID",
         true},
        {"a whole number of the same type", "SELECT PATENTE FROM MA_UNIDARIOS WHERE CAP_KILOS > 5 ORDER BY 1",
         "SELECT PATENTE FROM MA_UNIDARIOS WHERE CAP_KILOS > 100 ORDER BY 1", true},
        {"a number beyond int", "SELECT PATENTE FROM MA_UNIDARIOS WHERE CAP_KILOS > 5 ORDER BY 1",
         "SELECT PATENTE FROM MA_UNIDARIOS WHERE CAP_KILOS > 5000000000 ORDER BY 1", false},
        {"a number beyond 64 bits", "SELECT PATENTE FROM MA_UNIDARIOS WHERE CAP_KILOS > 5 ORDER BY 1",
         "SELECT PATENTE FROM MA_UNIDARIOS WHERE CAP_KILOS > 50000000000000000000 ORDER BY 1", false},
        {"a decimal of the same scale", "SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE Importe > 5.25",
         "SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE Importe > 1.15", true},
        {"a decimal of another scale", "SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE Importe > 5.25",
         "SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE Importe > 5.250", false},
        {"a blank text", "SELECT PATENTE FROM MA_UNIDARIOS WHERE MODELO = 'x' OR PATENTE = 'AAA111'",
         "SELECT PATENTE FROM MA_UNIDARIOS WHERE MODELO = '  ' OR PATENTE = 'BBB222'", false},
        {"a national text", "SELECT PATENTE FROM MA_UNIDARIOS WHERE MODELO = 'x' OR PATENTE = 'AAA111'",
         "SELECT PATENTE FROM MA_UNIDARIOS WHERE MODELO = N'Camión José' OR PATENTE = 'AAA111'", false},
        {"a literal of the select list", "SELECT 'a' AS L, CODIGO FROM TA_CCOSTO WHERE CODIGO = 'V001'",
         "SELECT 'b' AS L, CODIGO FROM TA_CCOSTO WHERE CODIGO = 'V002'", false},
        {"a literal within a call", "SELECT CODIGO FROM TA_CCOSTO WHERE LEFT(DESCRIPCION, 1) = 'A'",
         "SELECT CODIGO FROM TA_CCOSTO WHERE LEFT(DESCRIPCION, 2) = 'BB'", false},
        {"names with digits", "SELECT T1.CODIGO AS [c1] FROM TA_CCOSTO T1 WHERE T1.CODIGO = 'V001' AND [T1].DESCRIPCION <> 'x1'",
         "SELECT T2.CODIGO AS [c2] FROM TA_CCOSTO T2 WHERE T2.CODIGO = 'V002' AND [T2].DESCRIPCION <> 'x1'", false},
        {"names with digits kept", "SELECT T1.CODIGO AS \"x1\", @@TRANCOUNT AS n1 FROM TA_CCOSTO T1 WHERE T1.CODIGO = 'V001'",
         "SELECT T1.CODIGO AS \"x1\", @@TRANCOUNT AS n1 FROM TA_CCOSTO T1 WHERE T1.CODIGO = 'V002'", true},
        {"another comment", "SELECT CODIGO FROM TA_CCOSTO WHERE CODIGO = 'V001' -- it's one\n/* /* 'two' */ */",
         "SELECT CODIGO FROM TA_CCOSTO WHERE CODIGO = 'V002' -- it's two\n/* /* 'two' */ */", false},
        {"the same comment", "SELECT CODIGO FROM TA_CCOSTO WHERE CODIGO = 'V001' -- it's one\n/* /* 'two' */ */",
         "SELECT CODIGO FROM TA_CCOSTO WHERE CODIGO = 'V002' -- it's one\n/* /* 'two' */ */", true},
        {"a value that does not convert", "UPDATE MA_UNIDARIOS SET CAP_KILOS = 'abc' WHERE PATENTE = 'BBB222'",
         "UPDATE MA_UNIDARIOS SET CAP_KILOS = 'mucho' WHERE PATENTE = 'AAA111'", true},
        {"a key written twice",
         "INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, [DEBE-HABER], Importe, FECHA, NUMERO) VALUES ('V001', 'D', 1, '01/02/2024', '00000001')",
         "INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, [DEBE-HABER], Importe, FECHA, NUMERO) VALUES ('V002', 'H', 2, '02/02/2024', '00000002')",
         true},
        {"a national text with a quote", "UPDATE TA_CCOSTO SET DESCRIPCION = N'x' WHERE CODIGO = 'V002'\nSELECT DESCRIPCION FROM TA_CCOSTO",
         "UPDATE TA_CCOSTO SET DESCRIPCION = N'D''Angelo' WHERE CODIGO = 'V002'\nSELECT DESCRIPCION FROM TA_CCOSTO", true},
        {"a text not closed", "SELECT CODIGO FROM TA_CCOSTO WHERE CODIGO = 'V001'",
         "SELECT CODIGO FROM TA_CCOSTO WHERE CODIGO = 'V001", false},
    };
    {
        tsql::Session fresh(other);
        QFile script(QStringLiteral(TSQL_FIXTURES "/fleet.sql"));
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        ASSERT_TRUE(fresh.execute(QString::fromUtf8(script.readAll())).errors.isEmpty());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const QString before = QString::fromUtf8(c.before), batch = QString::fromUtf8(c.batch);
            for (int i = 0; i < 2; ++i) {
                // The copy runs the same statements under another skeleton (a comment after the last).
                EXPECT_EQ(outcome(session->execute(before)), outcome(fresh.execute(before + QStringLiteral("\n-- copia"))));
            }
            const long long kept = session->skeletonRuns();
            EXPECT_EQ(outcome(session->execute(batch)), outcome(fresh.execute(batch)));
            EXPECT_EQ(session->skeletonRuns() - kept, c.kept ? 1 : 0);
        }
        EXPECT_EQ(fresh.skeletonRuns(), 0);
        EXPECT_EQ(contents(*session), contents(fresh));
    }
    sqlite3_close(other);
}

// A skeleton kept rests on the schema as it was: once a table it reads is made again with other types, or a batch
// changes the schema before its own statements run, its statements are planned again and read as they now are.
TEST_F(TsqlTest, AKeptSkeletonFollowsTheSchema) {
    run(QStringLiteral("CREATE TABLE AUX_S (N int NULL)\nINSERT INTO AUX_S (N) VALUES (20)"));
    const QString read = QStringLiteral("SELECT N * 2 AS D FROM AUX_S WHERE N > %1");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(summary(session->execute(read.arg(i))).toStdString(), "D:3=40");
    EXPECT_EQ(session->skeletonRuns(), 1);
    run(QStringLiteral("DROP TABLE AUX_S\nCREATE TABLE AUX_S (N money NULL)\nINSERT INTO AUX_S (N) VALUES (25.5)"));
    EXPECT_EQ(summary(session->execute(read.arg(1))).toStdString(), "D:6=51");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(summary(session->execute(read.arg(i))).toStdString(), "D:6=51");
    EXPECT_EQ(session->skeletonRuns(), 3);

    // The batch drops and makes the table it then writes and reads: every run plans its statements again.
    const QString remade = QStringLiteral(
        "DROP TABLE AUX_S\nCREATE TABLE AUX_S (N %1 NULL)\nINSERT INTO AUX_S (N) VALUES (%2)\nSELECT N * 2 AS D FROM AUX_S WHERE N > 0");
    const char* const types[] = {"int", "int", "int", "money", "decimal(9,2)", "int"};
    const char* const expected[] = {"D:3=2", "D:3=4", "D:3=6", "D:6=8", "D:131=10", "D:3=12"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(summary(session->execute(remade.arg(QLatin1String(types[i])).arg(i + 1))).toStdString(),
                  std::string(expected[i]) + " n=1") << i;
}

// The scan that finds a batch's literals reads a text as lex does: the same literals at the same places with the
// same values, numbers told from names and operators, and a text it refuses where lex refuses it.
TEST(TsqlLiterals, TheScanFindsTheLiteralsLexFinds) {
    const char16_t* const texts[] = {
        u"SELECT 'a', N'b', n'c', 'O''Brien', N'D''Angelo', '', N'' FROM T",
        u"SELECT [col1], \"x1\", [a]]b], @p1, @@IDENTITY, T1.c2, _x3, #t4 FROM T1 WHERE a1 = 5",
        u"SELECT 5, 5000000000, 5.25, .5, 1e3, 1E+3, 2e, 0x1F, 0X, 12abc, 3.e2 FROM T",
        u"SELECT a-1, b--1 'not a literal'\n, c/*1 /* '2' */ 3*/, 4 FROM T",
        u"INSERT INTO T (A) VALUES (-5);\nGO\nUPDATE T SET A = 'x' WHERE B<>'y'",
        u"SELECT 'caf\u00e9', N'\u00f1' WHERE x = \u0663",
        u"SELECT 'abc",
        u"SELECT [abc",
        u"SELECT 1 /* open",
        u"SELECT 1 ! 2",
        u"SELECT {1}",
    };
    for (const char16_t* t : texts) {
        const QString text = QString::fromUtf16(t);
        SCOPED_TRACE(text.toStdString());
        QList<tsql::detail::Token> tokens;
        bool lexed = true;
        try {
            tokens = tsql::detail::lex(text);
        } catch (const vb::Error&) {
            lexed = false;
        }
        QVarLengthArray<tsql::detail::Literal, 64> literals;
        ASSERT_EQ(tsql::detail::scanLiterals(text, literals), lexed);
        if (!lexed) continue;
        QStringList fromLex, fromScan;
        for (const tsql::detail::Token& k : tokens)
            if (k.is(tsql::detail::Tok::String) || k.is(tsql::detail::Tok::Number))
                fromLex << QStringLiteral("%1-%2 %3 %4").arg(k.pos).arg(k.end).arg(k.is(tsql::detail::Tok::Number) ? 2 : k.national ? 1 : 0).arg(k.text);
        for (const tsql::detail::Literal& l : literals)
            fromScan << QStringLiteral("%1-%2 %3 %4").arg(l.pos).arg(l.end).arg(int(l.kind)).arg(tsql::detail::literalText(text, l));
        EXPECT_EQ(fromScan.join(u'|').toStdString(), fromLex.join(u'|').toStdString());
    }
    // Values as lex gives them, beside the scan's.
    const QList<tsql::detail::Token> quoted = tsql::detail::lex(QStringLiteral("N'D''Angelo' [a]]b] 'x''' ''''"));
    QStringList values;
    for (const tsql::detail::Token& k : quoted) values << k.text;
    EXPECT_EQ(values.join(u'|').toStdString(), "D'Angelo|a]b|x'|'");
}

// A statement run again shares the texts and dates it read last time when the stored bytes are the same: whatever
// changed in between (one letter, the case, a letter beyond ASCII, Null, a day) reads as stored now.
TEST_F(TsqlTest, AStatementReadAgainGivesTheValuesStoredNow) {
    run(QStringLiteral("CREATE TABLE AUX_R (ID int NOT NULL PRIMARY KEY, T varchar(10) NULL, F datetime NULL)\n"
                       "INSERT INTO AUX_R (ID, T, F) VALUES (1, 'x', '20260101')"));
    const QString read = QStringLiteral("SELECT T, F, T AS U FROM AUX_R WHERE ID = 1");
    const struct {
        const char* text;   // nullptr: Null
        const char* day;
    } stored[] = {{"AB12", "20261215"}, {"AB12", "20261215"}, {"AB13", "20261216"}, {"ab13", "20261216"},
                  {"ñb1", "20261216"}, {"ñb1", "20261215"},  {nullptr, "20261215"}, {"AB13", "20261215"}};
    for (const auto& s : stored) {
        const QString text = s.text ? QString::fromUtf8(s.text) : QString();
        SCOPED_TRACE(text.toStdString() + " " + s.day);
        run(QStringLiteral("UPDATE AUX_R SET T = %1, F = '%2' WHERE ID = 1")
                .arg(s.text ? QLatin1Char('\'') + text + QLatin1Char('\'') : QStringLiteral("NULL"), QLatin1String(s.day)));
        const tsql::BatchResult r = run(read);
        ASSERT_EQ(r.resultSets.size(), 1);
        ASSERT_EQ(r.resultSets.front().rows.size(), 1);
        const QList<vb::Variant>& row = r.resultSets.front().rows.front();
        for (int column : {0, 2}) {
            if (s.text) {
                EXPECT_EQ(row[column].stringValue(), text);
            } else {
                EXPECT_TRUE(row[column].isNull());
            }
        }
        EXPECT_EQ(row[1].dateValue().date(), QDate::fromString(QLatin1String(s.day), QStringLiteral("yyyyMMdd")));
    }
}
