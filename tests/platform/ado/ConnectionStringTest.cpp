/*
 * Checks the translation of OLE DB and ODBC connection strings into a target: the engine, the ODBC
 * string that opens it, the database name and, if no engine can be used, a message. The expected
 * strings depend on driver names kept in settings shared between tests, so the fixture restores
 * the defaults after each one. A separate user and password can replace those in the string, and
 * another function removes the password item from it.
 */
#include "platform/ado/ConnectionString.h"

#include <gtest/gtest.h>

using ado::ConnectionTarget;

namespace {

struct Case {
    const char* text;
    ConnectionTarget::Kind kind;
    const char* odbc;
    const char* database;
};

class ConnectionStringTest : public ::testing::Test {
protected:
    // The default Access driver is empty, and without one Jet strings resolve as unavailable.
    void TearDown() override {
        ado::OdbcDrivers::setSqlServer("FreeTDS");
        ado::OdbcDrivers::setOracle("Oracle");
        ado::OdbcDrivers::setAccess(QString());
    }
};

}  // namespace

// Keys are matched whatever their case and with a blank before the equals sign, and synonyms meet:
// UId and User Id both give UID, and Data Source is the server or, for Oracle, both DBQ and
// database. For SQL Server a missing user or password still gives an empty item. The password
// a;b}c= becomes {a;b}}c=}.
TEST_F(ConnectionStringTest, SuiteStringsReachTheirEngine) {
    const Case cases[] = {
        {"PROVIDER=SQLOLEDB;Server=SRV01;Database =EMPRESA;UId=EMPRESA;Pwd=EMPRESA;", ConnectionTarget::SqlServer,
         "Driver={FreeTDS};Server=SRV01;Database=EMPRESA;UID=EMPRESA;PWD=EMPRESA;ClientCharset=UTF-8;", "EMPRESA"},
        // SQL Server's host,port is FreeTDS's Server and Port; named instances pass as written.
        {"PROVIDER=SQLOLEDB;Server=10.0.0.5,1433;Database =E;UId=E;Pwd=E;", ConnectionTarget::SqlServer,
         "Driver={FreeTDS};Server=10.0.0.5;Port=1433;Database=E;UID=E;PWD=E;ClientCharset=UTF-8;", "E"},
        {"PROVIDER=SQLOLEDB;Server=SRV\\DORSANK;Database =E;UId=E;Pwd=E;", ConnectionTarget::SqlServer,
         "Driver={FreeTDS};Server=SRV\\DORSANK;Database=E;UID=E;PWD=E;ClientCharset=UTF-8;", "E"},
        // A value that would end or break the item is braced, a closing brace doubled.
        {"PROVIDER=SQLOLEDB;Server=S;Database =E;UId=x;Pwd=\"a;b}c=\";", ConnectionTarget::SqlServer,
         "Driver={FreeTDS};Server=S;Database=E;UID=x;PWD={a;b}}c=};ClientCharset=UTF-8;", "E"},
        {"PROVIDER=SQLOLEDB;Server=(embebido);Database =EMPRESA;UId=EMPRESA;Pwd=EMPRESA;",
         ConnectionTarget::Embedded, "", "EMPRESA"},
        {"Provider=SQLOLEDB;Data Source=(EMBEBIDO);Initial Catalog=Demo", ConnectionTarget::Embedded, "", "Demo"},
        {"Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=U;Password=P;", ConnectionTarget::Oracle,
         "Driver={Oracle};DBQ=ORCL;UID=U;PWD=P;", "ORCL"},
        {"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =C:\\datos\\x.mdb;User Id=admin;Password=;",
         ConnectionTarget::Unavailable, "", "C:\\datos\\x.mdb"},
        {"Driver=/usr/lib/libx.so;Database=/tmp/a b.db", ConnectionTarget::Odbc,
         "Driver=/usr/lib/libx.so;Database=/tmp/a b.db;", "/tmp/a b.db"},
        {"Provider=MSDASQL;DSN=contab;UID=a;PWD=b", ConnectionTarget::Odbc, "DSN=contab;UID=a;PWD=b;", ""},
        {"Provider=SQLOLEDB.1;Server=S;Database=E", ConnectionTarget::SqlServer,
         "Driver={FreeTDS};Server=S;Database=E;UID=;PWD=;ClientCharset=UTF-8;", "E"},
        {"Provider=Foo.Bar;Server=S", ConnectionTarget::Unavailable, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ConnectionTarget t = ado::resolveConnectionString(QString::fromUtf8(c.text));
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.odbc, QString::fromUtf8(c.odbc));
        EXPECT_EQ(t.database, QString::fromUtf8(c.database));
        // One comparison covers both directions: an unavailable target must carry a message and
        // any other must have none.
        EXPECT_EQ(t.kind == ConnectionTarget::Unavailable, !t.message.isEmpty());
    }
}

// With FreeTDS the port is split off and ClientCharset added; with this SQL Server driver h,1433
// stays one value, braced, and the charset is left out.
TEST_F(ConnectionStringTest, ConfiguredDriversAreUsed) {
    ado::OdbcDrivers::setSqlServer("ODBC Driver 18 for SQL Server");
    ado::OdbcDrivers::setOracle("Oracle 19 ODBC driver");
    ado::OdbcDrivers::setAccess("MDBTools");
    EXPECT_EQ(ado::resolveConnectionString("PROVIDER=SQLOLEDB;Server=h,1433;Database =E;UId=u;Pwd=p;").odbc,
              "Driver={ODBC Driver 18 for SQL Server};Server={h,1433};Database=E;UID=u;PWD=p;");
    EXPECT_EQ(ado::resolveConnectionString("Provider=OraOLEDB.Oracle.1;Data Source=X;User Id=U;Password=P;").odbc,
              "Driver={Oracle 19 ODBC driver};DBQ=X;UID=U;PWD=P;");
    // A Jet string, unavailable by default, resolves to an Access target once a driver is named.
    const ConnectionTarget access =
        ado::resolveConnectionString("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =/d/x.mdb;User Id=a;Password=b;");
    EXPECT_EQ(access.kind, ConnectionTarget::Access);
    EXPECT_EQ(access.odbc, "Driver={MDBTools};DBQ=/d/x.mdb;UID=a;PWD=b;");
}

// The separate login replaces user and password in both kinds of string and is escaped like other
// values: s3cr}t becomes {s3cr}}t}. withoutPassword drops Pwd or Password as a whole item; the
// semicolon inside {a;b} does not end it, so x=1 after it survives, and the other items keep their
// spelling.
TEST_F(ConnectionStringTest, SeparateLoginReplacesTheStringsAndPasswordsAreNotReported) {
    const QString suite = "PROVIDER=SQLOLEDB;Server=S;Database =E;UId=E;Pwd=E;";
    EXPECT_EQ(ado::resolveConnectionString(suite, "ana", "s3cr}t").odbc,
              "Driver={FreeTDS};Server=S;Database=E;UID=ana;PWD={s3cr}}t};ClientCharset=UTF-8;");
    EXPECT_EQ(ado::resolveConnectionString("DSN=x;UID=a;PWD=b;", "c", "d").odbc, "DSN=x;UID=c;PWD=d;");
    EXPECT_EQ(ado::withoutPassword(suite), "PROVIDER=SQLOLEDB;Server=S;Database =E;UId=E;");
    EXPECT_EQ(ado::withoutPassword("Provider=OraOLEDB.Oracle.1;Data Source=X;User Id=U;Password={a;b};x=1"),
              "Provider=OraOLEDB.Oracle.1;Data Source=X;User Id=U;x=1");
}
