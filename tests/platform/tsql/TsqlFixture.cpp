/*
 * Gives each test its own SQLite file, filled by running the fleet script through a T-SQL session,
 * and compares query results as plain text. SetUp opens the connection, then builds the session on
 * it, and TearDown drops them in the reverse order. run() turns diagnostics into test failures and
 * scalar() builds on it, while expectAnswer() calls the session directly because an error can be
 * the expected answer. show() gives values the text that the tables of cases are written in.
 */
#include "TsqlFixture.h"

#include <QFile>
#include <sqlite3.h>

void TsqlTest::SetUp() {
    UnidariosTest::SetUp();
    file = tempFile(QStringLiteral("flota.db"));
    // A fatal failure here leaves SetUp early and gtest skips the test body, but TearDown still
    // runs: resetting an empty session and closing a null handle both do nothing.
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    // WAL is stored in the file, so a connection from openSecond() works in it too, and its reads
    // aren't blocked by a writer on this one.
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    session = std::make_unique<tsql::Session>(db);
    QFile script(QStringLiteral(TSQL_FIXTURES "/fleet.sql"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    run(QString::fromUtf8(script.readAll()));
}

void TsqlTest::TearDown() {
    // The session works on db, so it goes before the handle is closed.
    session.reset();
    sqlite3_close(db);
    UnidariosTest::TearDown();
}

tsql::BatchResult TsqlTest::run(const QString& batch) {
    tsql::BatchResult r = session->execute(batch);
    for (const tsql::Diagnostic& d : r.errors)
        ADD_FAILURE() << batch.toStdString() << "\n -> " << d.nativeError << " " << d.message.toStdString();
    return r;
}

vb::Variant TsqlTest::scalar(const QString& query) {
    const tsql::BatchResult r = run(query);
    if (r.resultSets.isEmpty() || r.resultSets[0].rows.isEmpty()) {
        ADD_FAILURE() << "no row: " << query.toStdString();
        return {};
    }
    return r.resultSets[0].rows[0].value(0);
}

void TsqlTest::expectAnswer(const char* rule, const char* query, const char* expected, int adoType) {
    const tsql::BatchResult r = session->execute(QString::fromUtf8(query));
    // "#8134" expects exactly one diagnostic with native error 8134. The return comes before any
    // look at rows or adoType.
    if (expected[0] == '#') {
        ASSERT_EQ(r.errors.size(), 1) << rule;
        EXPECT_EQ(r.errors[0].nativeError, QByteArray(expected + 1).toInt()) << rule << ": " << r.errors[0].message.toStdString();
        return;
    }
    ASSERT_TRUE(r.errors.isEmpty()) << rule << ": " << r.errors.value(0).message.toStdString();
    ASSERT_FALSE(r.resultSets.isEmpty() || r.resultSets[0].rows.isEmpty()) << rule;
    EXPECT_EQ(show(r.resultSets[0].rows[0][0]).toStdString(), expected) << rule << "\n" << query;
    if (adoType) {
        EXPECT_EQ(r.resultSets[0].columns[0].adoType, adoType) << rule << "\n" << query;
    }
}

// The caller owns the handle and closes it. EXPECT is used since ASSERT can't leave a function
// that returns a value.
sqlite3* TsqlTest::openSecond(int busyMs) {
    sqlite3* other = nullptr;
    EXPECT_EQ(sqlite3_open(file.toUtf8().constData(), &other), SQLITE_OK);
    sqlite3_busy_timeout(other, busyMs);
    return other;
}

QString show(const vb::Variant& v) {
    switch (v.type()) {
    case vb::VarType::Null: return QStringLiteral("NULL");
    case vb::VarType::Empty: return QStringLiteral("EMPTY");
    case vb::VarType::Integer: return QString::number(v.integerValue());
    case vb::VarType::Long: return QString::number(v.longValue());
    case vb::VarType::Byte: return QString::number(v.byteValue());
    case vb::VarType::Single: return QString::number(v.singleValue());
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as 0.3.
    case vb::VarType::Double: return QString::number(v.doubleValue(), 'g', 15);
    case vb::VarType::Currency: return v.currencyValue().toString();
    case vb::VarType::Decimal: return v.decimalValue().toString();
    case vb::VarType::Boolean: return v.boolValue() ? QStringLiteral("true") : QStringLiteral("false");
    case vb::VarType::Date: return v.dateValue().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case vb::VarType::String: return v.stringValue();
    case vb::VarType::ByteArray: return QStringLiteral("0x") + QString::fromLatin1(v.bytesValue().toHex().toUpper());
    default: return QStringLiteral("?");
    }
}
