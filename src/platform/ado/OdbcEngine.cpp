/*
 * Runs statements, transactions and catalog queries on a server through the ODBC driver manager.
 * Each operation makes its own statement handle, executes, and lets drain read the results into an
 * Outcome; diagnostics are copied from the handle that failed. Values come back through readValue
 * by the column's ADO type and go out through bind as typed parameters. Transactions opened by
 * beginTrans are tracked apart from those a statement text opens on the server, and
 * endOpenTransaction chooses between the two.
 */
#include "platform/ado/OdbcEngine.h"

#include "platform/ado/Constants.h"
#include "platform/vb/Error.h"

#include <deque>
#include <optional>
#include <sql.h>
#include <sqlext.h>

namespace ado::detail {

namespace {

SQLHENV henv(void* p) { return static_cast<SQLHENV>(p); }
SQLHDBC hdbc(void* p) { return static_cast<SQLHDBC>(p); }

// Every diagnostic of a handle; warnings (class 01) and notices are not failures and stay out of the list.
void collect(SQLSMALLINT type, SQLHANDLE handle, QList<tsql::Diagnostic>& out) {
    // Diagnostic records count from 1, and the loop ends at the first number for which the driver
    // has none.
    for (SQLSMALLINT i = 1;; ++i) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR message[4096] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRec(type, handle, i, state, &native, message, sizeof message, &length);
        if (!SQL_SUCCEEDED(rc)) break;
        const QString st = QString::fromLatin1(reinterpret_cast<const char*>(state));
        if (st.startsWith(u"01") || st == u"00000") continue;
        // The driver reports the full length of a message even when it cut it to fit, so the
        // length is held to the 4095 bytes the buffer can contain.
        const int n = std::min<int>(length, int(sizeof message) - 1);
        out.append({int(native), st, QString::fromUtf8(reinterpret_cast<const char*>(message), n).trimmed()});
    }
}

// Owns one statement handle for the length of an operation, so every early return frees it.
// Allocation may fail, which leaves h null: callers test it before use.
struct Statement {
    SQLHSTMT h = SQL_NULL_HSTMT;
    SQLHDBC dbc;
    explicit Statement(SQLHDBC connection) : dbc(connection) {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h))) h = SQL_NULL_HSTMT;
    }
    // The diagnostics of the statement, or of the connection when the statement could not be made.
    void collectInto(QList<tsql::Diagnostic>& out) const {
        if (h) collect(SQL_HANDLE_STMT, h, out);
        else collect(SQL_HANDLE_DBC, dbc, out);
    }
    ~Statement() {
        if (h) SQLFreeHandle(SQL_HANDLE_STMT, h);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

// The type name is looked at first, because the server's money types arrive with a decimal SQL
// type and would end as adNumeric. For the variable-length types a size of 0 means no declared
// limit, and gives the long ADO type.
int adoTypeFor(SQLSMALLINT sqlType, const QString& typeName, bool isUnsigned, SQLULEN size) {
    const QString tn = typeName.toLower();
    if (tn == u"money" || tn == u"smallmoney") return adCurrency;
    switch (sqlType) {
    case SQL_CHAR: return adChar;
    case SQL_VARCHAR: return size == 0 ? adLongVarChar : adVarChar;   // varchar(max)
    case SQL_LONGVARCHAR: return adLongVarChar;
    case SQL_WCHAR: return adWChar;
    case SQL_WVARCHAR: return size == 0 ? adLongVarWChar : adVarWChar;
    case SQL_WLONGVARCHAR: return adLongVarWChar;
    case SQL_DECIMAL: case SQL_NUMERIC: return adNumeric;
    case SQL_SMALLINT: return adSmallInt;
    case SQL_INTEGER: return adInteger;
    case SQL_REAL: return adSingle;
    case SQL_FLOAT: case SQL_DOUBLE: return adDouble;
    case SQL_BIT: return adBoolean;
    case SQL_TINYINT: return isUnsigned ? adUnsignedTinyInt : adTinyInt;
    case SQL_BIGINT: return adBigInt;
    case SQL_BINARY: return adBinary;
    case SQL_VARBINARY: return size == 0 ? adLongVarBinary : adVarBinary;
    case SQL_LONGVARBINARY: return adLongVarBinary;
    case SQL_TYPE_DATE: case SQL_DATE: return adDBDate;
    case SQL_TYPE_TIME: case SQL_TIME: return adDBTime;
    case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP: return adDBTimeStamp;
    case SQL_GUID: return adGUID;
    default: return adVarWChar;
    }
}

// ADO's DefinedSize: characters for texts, bytes for fixed-size types.
int definedSizeFor(int adoType, SQLULEN size) {
    switch (adoType) {
    case adSmallInt: return 2;
    case adInteger: case adSingle: return 4;
    case adDouble: case adCurrency: case adBigInt: return 8;
    case adBoolean: return 2;
    case adTinyInt: case adUnsignedTinyInt: return 1;
    case adNumeric: case adDecimal: return 19;
    case adDBTimeStamp: return 16;
    case adDBDate: case adDBTime: return 6;
    case adGUID: return 16;
    case adLongVarChar: case adLongVarBinary: return 2147483647;
    case adLongVarWChar: return 1073741823;
    // The remaining types report the column size as it is, held to the largest int.
    default: return size > 2147483647 ? 2147483647 : int(size);
    }
}

void describe(tsql::Column& c, SQLSMALLINT sqlType, const QString& typeName, bool isUnsigned, SQLULEN size,
              SQLSMALLINT digits) {
    // The type comes first: the defined size and the precision below are both chosen by it. A
    // numeric(10,2) column gets size 19, precision 10 and scale 2.
    c.adoType = adoTypeFor(sqlType, typeName, isUnsigned, size);
    c.definedSize = definedSizeFor(c.adoType, size);
    c.declaredType = typeName;
    switch (c.adoType) {
    case adNumeric: case adDecimal: c.precision = int(size); c.numericScale = digits; break;
    case adCurrency: c.precision = 19; c.numericScale = 4; break;
    case adInteger: c.precision = 10; break;
    case adSmallInt: c.precision = 5; break;
    case adTinyInt: case adUnsignedTinyInt: c.precision = 3; break;
    case adBigInt: c.precision = 19; break;
    case adDouble: c.precision = 15; break;
    case adSingle: c.precision = 7; break;
    case adDBTimeStamp: c.precision = 23; c.numericScale = 3; break;
    default: c.precision = 255; break;
    }
}

QString textAttribute(SQLHSTMT h, SQLUSMALLINT col, SQLUSMALLINT field) {
    SQLCHAR buf[512] = {};
    SQLSMALLINT len = 0;
    // An attribute the driver cannot give reads as empty text, which callers take as not known.
    if (!SQL_SUCCEEDED(SQLColAttribute(h, col, field, buf, sizeof buf, &len, nullptr))) return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(buf)).trimmed();
}

// The whole value of a column of the current row, read in pieces; null when the value is NULL.
bool readBytes(SQLHSTMT h, SQLUSMALLINT col, SQLSMALLINT cType, QByteArray& data, QList<tsql::Diagnostic>& errors) {
    char buf[8192];
    // For character data the driver ends each piece with a zero byte, so a full buffer carries one
    // byte less than its size.
    const SQLLEN cap = cType == SQL_C_CHAR ? SQLLEN(sizeof buf) - 1 : SQLLEN(sizeof buf);
    for (;;) {
        SQLLEN ind = 0;
        const SQLRETURN rc = SQLGetData(h, col, cType, buf, sizeof buf, &ind);
        if (rc == SQL_NO_DATA) return true;
        if (!SQL_SUCCEEDED(rc)) {
            collect(SQL_HANDLE_STMT, h, errors);
            return true;
        }
        if (ind == SQL_NULL_DATA) return false;
        // The indicator tells what was left before this call, not what was copied. A text of 10000
        // bytes gives 10000 on the first call, of which 8191 are taken, then 1809 on the second,
        // which ends the loop. With SQL_NO_TOTAL the length is unknown, so a piece that was cut is
        // taken as full.
        const SQLLEN got = ind == SQL_NO_TOTAL ? cap : std::min(ind, cap);
        data.append(buf, got);
        if (rc == SQL_SUCCESS || (ind != SQL_NO_TOTAL && ind <= cap)) return true;
    }
}

// Drivers may leave out the zero before the point: ".5" becomes "0.5" and "-.5" becomes "-0.5"
// before parsing.
QString numericText(QByteArray text) {
    text = text.trimmed();
    if (text.startsWith('.')) text.prepend('0');
    if (text.startsWith("-.")) text.insert(1, '0');
    return QString::fromLatin1(text);
}

// A fixed-size value of the current row; none when it is NULL or cannot be read.
template <typename T>
std::optional<T> fixedValue(SQLHSTMT h, SQLUSMALLINT col, SQLSMALLINT cType, QList<tsql::Diagnostic>& errors) {
    // The template type must match cType, since the driver writes straight into v. An empty result
    // does not tell NULL from failure: only the latter adds to errors.
    T v{};
    SQLLEN ind = 0;
    if (!SQL_SUCCEEDED(SQLGetData(h, col, cType, &v, sizeof v, &ind))) {
        collect(SQL_HANDLE_STMT, h, errors);
        return std::nullopt;
    }
    if (ind == SQL_NULL_DATA) return std::nullopt;
    return v;
}

vb::Variant readValue(SQLHSTMT h, SQLUSMALLINT col, int adoType, QList<tsql::Diagnostic>& errors) {
    switch (adoType) {
    case adSmallInt: case adInteger: case adTinyInt: case adUnsignedTinyInt: case adBigInt: case adBoolean: {
        // Integers of any width are fetched as 64 bits and narrowed afterwards to the variant type
        // of the column, so one read serves them all.
        const auto v = fixedValue<SQLBIGINT>(h, col, SQL_C_SBIGINT, errors);
        if (!v) return vb::Variant::null();
        if (adoType == adBoolean) return vb::Variant(*v != 0);
        if (adoType == adSmallInt || adoType == adTinyInt) return vb::Variant::integer(int16_t(*v));
        if (adoType == adUnsignedTinyInt) return vb::Variant::byte(uint8_t(*v));
        // A 64-bit value does not fit the 32-bit Long, so it is carried as a Decimal.
        if (adoType == adBigInt) return vb::Variant(vb::Decimal::fromInt(*v));
        return vb::Variant(int32_t(*v));
    }
    case adSingle: case adDouble: {
        const auto v = fixedValue<double>(h, col, SQL_C_DOUBLE, errors);
        if (!v) return vb::Variant::null();
        return adoType == adSingle ? vb::Variant::single(float(*v)) : vb::Variant(*v);
    }
    case adDBTimeStamp: case adDBDate: case adDBTime: case adDate: {
        // Dates, times and timestamps share one fetch; the driver fills the parts a type lacks.
        const auto ts = fixedValue<SQL_TIMESTAMP_STRUCT>(h, col, SQL_C_TYPE_TIMESTAMP, errors);
        if (!ts) return vb::Variant::null();
        QDate d(ts->year, ts->month, ts->day);
        // A time-only column drops whatever date the driver put in, so its values compare by time
        // alone.
        if (adoType == adDBTime || !d.isValid()) d = QDate(1899, 12, 30);   // the language's day zero
        // ODBC gives the fraction in billionths of a second: 123000000 becomes 123 milliseconds.
        return vb::Variant(QDateTime(d, QTime(ts->hour, ts->minute, ts->second, int(ts->fraction / 1000000))));
    }
    default: break;
    }
    const bool binary = adoType == adBinary || adoType == adVarBinary || adoType == adLongVarBinary;
    QByteArray data;
    // Currency and decimals are read as text, like strings, so their digits never pass through a
    // binary floating-point value.
    if (!readBytes(h, col, binary ? SQL_C_BINARY : SQL_C_CHAR, data, errors)) return vb::Variant::null();
    try {
        if (adoType == adCurrency) return vb::Variant(vb::Currency::parse(numericText(data)));
        if (adoType == adNumeric || adoType == adDecimal) return vb::Variant(vb::Decimal::parse(numericText(data)));
    } catch (const vb::Error&) {
        // A number the parser refuses is handed over as the text the driver gave, instead of
        // failing the whole row.
        return vb::Variant(QString::fromLatin1(data));
    }
    return binary ? vb::Variant::bytes(data) : vb::Variant(QString::fromUtf8(data));
}

// Describes the columns first, because readValue picks its fetch by the ADO type found there, then
// reads the rows to the end. The statement must have an open result of at least `columns` columns.
tsql::ResultSet readResult(SQLHSTMT h, SQLSMALLINT columns, QList<tsql::Diagnostic>& errors) {
    tsql::ResultSet rs;
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
        SQLCHAR name[512] = {};
        SQLSMALLINT nameLen = 0, sqlType = 0, digits = 0, nullable = SQL_NULLABLE_UNKNOWN;
        SQLULEN size = 0;
        SQLDescribeCol(h, c, name, sizeof name, &nameLen, &sqlType, &size, &digits, &nullable);
        tsql::Column col;
        col.name = QString::fromUtf8(reinterpret_cast<const char*>(name));
        SQLLEN isUnsigned = SQL_FALSE;
        SQLColAttribute(h, c, SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &isUnsigned);
        describe(col, sqlType, textAttribute(h, c, SQL_DESC_TYPE_NAME), isUnsigned == SQL_TRUE, size, digits);
        // Unknown counts as nullable; only a column the driver declares NOT NULL is marked
        // otherwise.
        col.nullable = nullable != SQL_NO_NULLS;
        col.baseTable = textAttribute(h, c, SQL_DESC_BASE_TABLE_NAME);
        col.baseColumn = textAttribute(h, c, SQL_DESC_BASE_COLUMN_NAME);
        // With a known table but no base column name, the column is taken to have the name it
        // shows in the result.
        if (col.baseColumn.isEmpty() && !col.baseTable.isEmpty()) col.baseColumn = col.name;
        rs.columns << col;
    }
    for (;;) {
        const SQLRETURN rc = SQLFetch(h);
        if (rc == SQL_NO_DATA) break;
        // A failed fetch ends the reading; the rows before it are kept and the diagnostics go with
        // them.
        if (!SQL_SUCCEEDED(rc)) {
            collect(SQL_HANDLE_STMT, h, errors);
            break;
        }
        QList<vb::Variant> row;
        row.reserve(columns);
        // Columns are read from left to right, the one order SQLGetData is sure to support in
        // every driver.
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c)
            row << readValue(h, c, rs.columns[c - 1].adoType, errors);
        rs.rows << row;
    }
    return rs;
}

// Every result of the statement handle after its execution (rc is what the execution returned): rows, counts,
// and the errors of the first statement and of later ones.
void drain(SQLHSTMT h, SQLRETURN rc, Outcome& out) {
    // Diagnostics are copied before any other call on the handle, since the next ODBC call on it
    // discards them. SQL_SUCCESS_WITH_INFO is included, and collect leaves out the plain warnings.
    if (rc != SQL_SUCCESS && rc != SQL_NO_DATA) collect(SQL_HANDLE_STMT, h, out.errors);
    // The count bounds the loop should a driver go on reporting results without end.
    for (int guard = 0; guard < 100000; ++guard) {
        if (rc == SQL_NO_DATA) {   // a searched UPDATE or DELETE that touched no row
            // Lifts the initial -1 to 0 and leaves a count already made alone, so "no rows
            // touched" differs from "no count known".
            out.recordsAffected = std::max(out.recordsAffected, 0LL);
        } else if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) {
            SQLSMALLINT columns = 0;
            SQLNumResultCols(h, &columns);
            // A result with columns is a row set; one without is a count.
            if (columns > 0) {
                out.resultSets << readResult(h, columns, out.errors);
            } else {
                SQLLEN count = -1;
                // Counts add up over the batch: from -1, an update of 3 rows gives 3 and a
                // following one of 2 gives 5. A driver that has no count reports -1, which is
                // skipped.
                if (SQL_SUCCEEDED(SQLRowCount(h, &count)) && count >= 0)
                    out.recordsAffected = std::max(out.recordsAffected, 0LL) + count;
            }
        }
        rc = SQLMoreResults(h);
        // This is the normal end of the loop. SQL_NO_DATA here means no more results, unlike the
        // same code from the execution, handled above.
        if (rc == SQL_NO_DATA || rc == SQL_INVALID_HANDLE) return;
        const qsizetype before = out.errors.size();
        if (rc != SQL_SUCCESS) collect(SQL_HANDLE_STMT, h, out.errors);
        // A failed statement does not stop the reading, as later ones in the batch may still have
        // results. The loop gives up only when an error comes without a new diagnostic.
        if (rc == SQL_ERROR && out.errors.size() == before) return;   // nothing more to tell: the driver is done
    }
}

// Storage behind one bound parameter. SQLBindParameter keeps only addresses, and the driver reads
// through them at SQLExecute, so a buffer must live, unmoved and unchanged, until then.
struct ParamBuffer {
    QByteArray bytes;
    SQLBIGINT integer = 0;
    double real = 0;
    unsigned char bit = 0;
    SQL_TIMESTAMP_STRUCT timestamp{};
    SQLLEN indicator = 0;
};

SQLRETURN bind(SQLHSTMT h, SQLUSMALLINT n, const vb::Variant& v, ParamBuffer& b) {
    using vb::VarType;
    switch (v.type()) {
    case VarType::Integer: case VarType::Long: case VarType::Byte:
        // The three integer types travel as one 64-bit value, and the server converts it to the
        // column's type.
        b.integer = v.type() == VarType::Integer ? v.integerValue()
                    : v.type() == VarType::Long  ? v.longValue()
                                                 : v.byteValue();
        // Without an indicator a fixed-size value is taken as present and not NULL, so none is
        // needed here.
        return SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 19, 0, &b.integer, 0, nullptr);
    case VarType::Boolean:
        b.bit = v.boolValue() ? 1 : 0;
        return SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_BIT, SQL_BIT, 1, 0, &b.bit, 0, nullptr);
    case VarType::Single: case VarType::Double:
        b.real = v.type() == VarType::Single ? v.singleValue() : v.doubleValue();
        return SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &b.real, 0, nullptr);
    case VarType::Currency: case VarType::Decimal: {
        const bool cur = v.type() == VarType::Currency;
        // Sent as decimal text with its scale, to keep the exact digits: a Currency always
        // declares 4 decimals, a Decimal its own number of them.
        b.bytes = (cur ? v.currencyValue().toString() : v.decimalValue().toString()).toLatin1();
        b.indicator = b.bytes.size();
        const SQLSMALLINT scale = SQLSMALLINT(cur ? 4 : v.decimalValue().scale());
        return SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_DECIMAL, 28, scale, b.bytes.data(),
                                b.bytes.size(), &b.indicator);
    }
    case VarType::Date: {
        const QDateTime& d = v.dateValue();
        // Milliseconds become billionths of a second: 250 gives a fraction of 250000000.
        b.timestamp = {SQLSMALLINT(d.date().year()), SQLUSMALLINT(d.date().month()), SQLUSMALLINT(d.date().day()),
                       SQLUSMALLINT(d.time().hour()), SQLUSMALLINT(d.time().minute()),
                       SQLUSMALLINT(d.time().second()), SQLUINTEGER(d.time().msec()) * 1000000u};
        return SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 23, 3,
                                &b.timestamp, sizeof b.timestamp, nullptr);
    }
    case VarType::String: {
        b.bytes = v.stringValue().toUtf8();
        b.indicator = b.bytes.size();
        // The declared size counts characters and the indicator bytes: "año" has size 3 and length
        // 4 in UTF-8. An empty text declares size 1, while its indicator still says 0.
        const SQLULEN chars = std::max<SQLULEN>(1, SQLULEN(v.stringValue().size()));
        return SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_CHAR, chars > 8000 ? SQL_LONGVARCHAR : SQL_VARCHAR,
                                chars, 0, b.bytes.data(), b.bytes.size(), &b.indicator);
    }
    case VarType::ByteArray: {
        b.bytes = v.bytesValue();
        b.indicator = b.bytes.size();
        if (b.bytes.isEmpty()) b.bytes = QByteArray(1, '\0');   // a buffer to point at; the length says 0
        // As with texts, the declared size is at least 1 even for an empty array; beyond 8000
        // bytes the parameter is declared as a long type.
        const SQLULEN size = std::max<SQLULEN>(1, SQLULEN(b.indicator));
        return SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_BINARY, size > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY,
                                size, 0, b.bytes.data(), b.indicator, &b.indicator);
    }
    default:   // Empty and Null
        b.bytes = QByteArray(1, '\0');
        // NULL is told by the indicator alone; the one-byte buffer is never read as a value.
        b.indicator = SQL_NULL_DATA;
        return SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, b.bytes.data(), 0,
                                &b.indicator);
    }
}

// Catalog numbers may arrive in several variant types depending on the driver. Null, other types
// and text that is no number all give 0.
int toInt(const vb::Variant& v) {
    switch (v.type()) {
    case vb::VarType::Integer: return v.integerValue();
    case vb::VarType::Long: return v.longValue();
    case vb::VarType::Byte: return v.byteValue();
    case vb::VarType::Decimal: return int(v.decimalValue().toDouble());
    case vb::VarType::Double: return int(v.doubleValue());
    case vb::VarType::String: return v.stringValue().toInt();
    default: return 0;
    }
}

QString toText(const vb::Variant& v) { return v.isString() ? v.stringValue().trimmed() : QString(); }

}  // namespace

// On failure returns null with the diagnostics in out. Each handle is stored in the engine as soon
// as it exists, so an early return frees through the destructor whatever was made.
std::unique_ptr<OdbcEngine> OdbcEngine::open(const ConnectionTarget& target, int loginTimeout, int commandTimeout,
                                             Outcome& out) {
    std::unique_ptr<OdbcEngine> e(new OdbcEngine);
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
        out = Outcome::failure(0, QStringLiteral("HY001"), QStringLiteral("No se puede iniciar ODBC."));
        return nullptr;
    }
    e->env_ = env;
    // The ODBC version must be declared before a connection handle is allocated; the driver
    // manager refuses the allocation otherwise.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        out = Outcome::failure(0, QStringLiteral("HY001"), QStringLiteral("No se puede iniciar ODBC."));
        return nullptr;
    }
    e->dbc_ = dbc;
    // Set before connecting, when it takes effect. Negative values are raised to 0, which means
    // waiting without a limit.
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(std::max(0, loginTimeout))),
                      0);
    QByteArray text = target.odbc.toUtf8();
    const SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                                          SQLSMALLINT(text.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    text.fill('\0');   // the password goes no further than the driver
    if (!SQL_SUCCEEDED(rc)) {
        collect(SQL_HANDLE_DBC, dbc, out.errors);
        // A failed connection must carry at least one diagnostic, so one is made up when the
        // driver gives none.
        if (out.errors.isEmpty())
            out.errors.append({0, QStringLiteral("08001"), QStringLiteral("No se puede conectar por ODBC.")});
        out.firstFailed = true;
        return nullptr;
    }
    // Set before the first execute below, which uses it as its time-out.
    e->commandTimeout_ = commandTimeout;
    SQLCHAR quote[8] = {};
    SQLSMALLINT quoteLen = 0;
    // A blank is ODBC's way of saying that identifiers cannot be quoted; quote_ then keeps the
    // value it already had.
    if (SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &quoteLen)) && quoteLen > 0 &&
        quote[0] != ' ')
        e->quote_ = QChar(quote[0]);
    SQLCHAR catalog[512] = {};
    SQLINTEGER catalogLen = 0;
    if (SQL_SUCCEEDED(SQLGetConnectAttr(dbc, SQL_ATTR_CURRENT_CATALOG, catalog, sizeof catalog, &catalogLen)))
        e->database_ = QString::fromUtf8(reinterpret_cast<const char*>(catalog)).trimmed();
    // Without a catalog from the driver, the name in the connection target is used.
    if (e->database_.isEmpty()) e->database_ = target.database;
    // The system writes dates as dd/mm/yyyy texts, as the suite's servers are set to read them.
    if (target.kind == ConnectionTarget::SqlServer) e->execute(QStringLiteral("SET DATEFORMAT dmy"));
    return e;
}

OdbcEngine::~OdbcEngine() {
    if (dbc_) {
        // An open transaction has to end first, because ODBC refuses to disconnect while one is
        // active. Then the handles go in the reverse order of their making, the environment last.
        if (manualTransaction_) SQLEndTran(SQL_HANDLE_DBC, hdbc(dbc_), SQL_ROLLBACK);
        SQLDisconnect(hdbc(dbc_));
        SQLFreeHandle(SQL_HANDLE_DBC, hdbc(dbc_));
    }
    if (env_) SQLFreeHandle(SQL_HANDLE_ENV, henv(env_));
}

Outcome OdbcEngine::execute(const QString& text) {
    Outcome out;
    Statement st(hdbc(dbc_));
    if (!st.h) {
        st.collectInto(out.errors);
        out.firstFailed = true;
        return out;
    }
    // Applies to this statement only, so a changed time-out counts from the next call on. Zero
    // means no limit.
    SQLSetStmtAttr(st.h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(std::max(0, commandTimeout_))),
                   0);
    QByteArray sql = text.toUtf8();
    const SQLRETURN rc = SQLExecDirect(st.h, reinterpret_cast<SQLCHAR*>(sql.data()), SQLINTEGER(sql.size()));
    // Only the first result decides this flag. Errors of later statements are added by drain to
    // the list without setting it, and a first statement that touches no row is no failure.
    if (rc == SQL_ERROR) out.firstFailed = true;
    drain(st.h, rc, out);
    // Asked after drain, once the results of the text are used up. The test spares texts without
    // the word a second trip to the server.
    if (text.contains(u"TRAN", Qt::CaseInsensitive)) noteServerTransaction(text);
    return out;
}

// After a text that may open or end a transaction the server is asked; a link that is gone cannot answer, and
// then the text's last transaction statement tells.
void OdbcEngine::noteServerTransaction(const QString& text) {
    Statement st(hdbc(dbc_));
    QByteArray sql("SELECT @@TRANCOUNT");
    if (st.h && SQL_SUCCEEDED(SQLExecDirect(st.h, reinterpret_cast<SQLCHAR*>(sql.data()), SQLINTEGER(sql.size())))) {
        QList<tsql::Diagnostic> ignored;
        const tsql::ResultSet rs = readResult(st.h, 1, ignored);
        // The answer counts only when it is one clean value; anything else falls through to the
        // reading of the text.
        if (ignored.isEmpty() && rs.rows.size() == 1 && rs.rows.front().size() == 1) {
            // The server counts nested BEGIN TRAN statements, so any value above 0 means a
            // transaction is still open.
            serverTransaction_ = toInt(rs.rows.front().front()) > 0;
            return;
        }
    }
    const auto last = [&](const char* word) { return text.lastIndexOf(QLatin1String(word), -1, Qt::CaseInsensitive); };
    // Compares the last positions, -1 when absent. In "BEGIN TRAN ... COMMIT" the end lies later,
    // so the transaction is taken as closed; with neither word both are -1 and the flag stays as
    // it was.
    const qsizetype begin = last("BEGIN TRAN"), end = std::max(last("COMMIT"), last("ROLLBACK"));
    if (begin > end) serverTransaction_ = true;
    else if (end > begin) serverTransaction_ = false;
}

Outcome OdbcEngine::beginTrans() {
    if (manualTransaction_)
        return Outcome::failure(0, QStringLiteral("25000"),
                                QStringLiteral("Ya hay una transacción abierta en esta conexión."));
    Outcome out;
    // ODBC has no call to begin a transaction: with autocommit off, the next statement opens one
    // and it lasts until SQLEndTran.
    if (!SQL_SUCCEEDED(SQLSetConnectAttr(hdbc(dbc_), SQL_ATTR_AUTOCOMMIT,
                                         reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0))) {
        collect(SQL_HANDLE_DBC, hdbc(dbc_), out.errors);
        out.firstFailed = true;
        return out;
    }
    // Set only after the driver has agreed, since the flag decides how the transaction is ended
    // and whether the destructor rolls back.
    manualTransaction_ = true;
    return out;
}

Outcome OdbcEngine::endTransaction(bool commit) {
    if (!manualTransaction_)
        return Outcome::failure(0, QStringLiteral("25000"), QStringLiteral("No hay ninguna transacción abierta."));
    Outcome out;
    if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, hdbc(dbc_), commit ? SQL_COMMIT : SQL_ROLLBACK))) {
        collect(SQL_HANDLE_DBC, hdbc(dbc_), out.errors);
        out.firstFailed = true;
        if (commit) return out;   // a failed commit leaves the transaction for the caller's rollback
    }
    // Follows SQLEndTran because turning autocommit back on would itself commit a transaction
    // still open. From here each statement commits on its own again.
    SQLSetConnectAttr(hdbc(dbc_), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    manualTransaction_ = false;
    return out;
}

Outcome OdbcEngine::commitTrans() { return endTransaction(true); }
Outcome OdbcEngine::rollbackTrans() { return endTransaction(false); }

Outcome OdbcEngine::endOpenTransaction(bool commit) {
    if (manualTransaction_) return endTransaction(commit);
    // The transaction was opened by a statement, so a statement ends it. Both texts contain TRAN,
    // so execute also brings serverTransaction_ up to date.
    return execute(commit ? QStringLiteral("COMMIT TRANSACTION") : QStringLiteral("ROLLBACK TRANSACTION"));
}

Outcome OdbcEngine::setIsolationLevel(int adoLevel) {
    // Read committed serves for every level not named below; adXactChaos has no ODBC counterpart
    // and takes the weakest one.
    SQLULEN level = SQL_TXN_READ_COMMITTED;
    if (adoLevel == adXactReadUncommitted || adoLevel == adXactChaos) level = SQL_TXN_READ_UNCOMMITTED;
    else if (adoLevel == adXactRepeatableRead) level = SQL_TXN_REPEATABLE_READ;
    else if (adoLevel == adXactSerializable) level = SQL_TXN_SERIALIZABLE;
    Outcome out;
    if (!SQL_SUCCEEDED(SQLSetConnectAttr(hdbc(dbc_), SQL_ATTR_TXN_ISOLATION, reinterpret_cast<SQLPOINTER>(level), 0))) {
        // Gathered apart from out, so that the states for an unsupported option can be left
        // behind.
        QList<tsql::Diagnostic> errors;
        collect(SQL_HANDLE_DBC, hdbc(dbc_), errors);
        // A driver without that level keeps its own, as ADO providers do; other failures are reported.
        for (const tsql::Diagnostic& d : errors)
            if (d.sqlState != u"HYC00" && d.sqlState != u"HY024" && d.sqlState != u"HY092") out.errors << d;
    }
    // Judged by the diagnostics that remain: a level the driver merely lacks ends as success with
    // the old level still in force.
    out.firstFailed = !out.errors.isEmpty();
    return out;
}

Outcome OdbcEngine::setDatabase(const QString& name) {
    Outcome out;
    QByteArray n = name.trimmed().toUtf8();
    if (!SQL_SUCCEEDED(SQLSetConnectAttr(hdbc(dbc_), SQL_ATTR_CURRENT_CATALOG, n.data(), SQLINTEGER(n.size())))) {
        collect(SQL_HANDLE_DBC, hdbc(dbc_), out.errors);
        out.firstFailed = true;
        return out;
    }
    // Changed only once the driver has switched, so the name kept matches the database in use.
    database_ = name.trimmed();
    return out;
}

QList<TableEntry> OdbcEngine::tables(Outcome& out) {
    QList<TableEntry> list;
    Statement st(hdbc(dbc_));
    QByteArray types("TABLE,VIEW");
    // Null catalog, schema and name set no restriction, so the type list alone filters: tables and
    // views are returned, system tables are not.
    if (!st.h || !SQL_SUCCEEDED(SQLTables(st.h, nullptr, 0, nullptr, 0, nullptr, 0,
                                          reinterpret_cast<SQLCHAR*>(types.data()), SQL_NTS))) {
        st.collectInto(out.errors);
        return list;
    }
    SQLSMALLINT n = 0;
    SQLNumResultCols(st.h, &n);
    const tsql::ResultSet rs = readResult(st.h, n, out.errors);
    // The positions are those ODBC fixes for SQLTables, counted from 0: schema 1, name 2, type 3.
    // Shorter rows are passed over.
    for (const auto& row : rs.rows)
        if (row.size() >= 4)
            list.append({toText(row[2]), toText(row[1]), toText(row[3]).compare(u"VIEW", Qt::CaseInsensitive) == 0});
    return list;
}

QList<tsql::Column> OdbcEngine::columnsOf(const QString& table, Outcome& out) {
    QList<tsql::Column> cols;
    Statement st(hdbc(dbc_));
    QByteArray t = table.toUtf8();
    if (!st.h || !SQL_SUCCEEDED(SQLColumns(st.h, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(t.data()),
                                           SQL_NTS, nullptr, 0))) {
        st.collectInto(out.errors);
        return cols;
    }
    SQLSMALLINT n = 0;
    SQLNumResultCols(st.h, &n);
    const tsql::ResultSet rs = readResult(st.h, n, out.errors);
    for (const auto& row : rs.rows) {
        // The last position read below is 10, so a row needs 11 values.
        if (row.size() < 11) continue;
        // Table names are patterns to SQLColumns ("_" matches any character): keep the exact ones.
        if (toText(row[2]).compare(table, Qt::CaseInsensitive) != 0) continue;
        tsql::Column c;
        c.name = toText(row[3]);
        // Uses the same mapping as query results, here from the catalog's type code (4), type name
        // (5), size (6) and decimal digits (8). A NULL size becomes 0, which a variable-length
        // type takes as no limit.
        describe(c, SQLSMALLINT(toInt(row[4])), toText(row[5]), false, SQLULEN(std::max(0, toInt(row[6]))),
                 SQLSMALLINT(toInt(row[8])));
        c.nullable = toInt(row[10]) != SQL_NO_NULLS;
        c.baseTable = toText(row[2]);
        c.baseColumn = c.name;
        cols << c;
    }
    return cols;
}

// An empty list means either that the table has no key or that the driver could not tell; no
// diagnostics are reported.
QStringList OdbcEngine::primaryKey(const QString& table) {
    QStringList key;
    Statement st(hdbc(dbc_));
    QByteArray t = table.toUtf8();
    if (!st.h ||
        !SQL_SUCCEEDED(SQLPrimaryKeys(st.h, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(t.data()), SQL_NTS)))
        return key;
    QList<tsql::Diagnostic> ignored;
    SQLSMALLINT n = 0;
    SQLNumResultCols(st.h, &n);
    const tsql::ResultSet rs = readResult(st.h, n, ignored);
    // ODBC returns the rows in key order, so the columns of a composite key keep their sequence.
    for (const auto& row : rs.rows)
        if (row.size() >= 4 && toText(row[2]).compare(table, Qt::CaseInsensitive) == 0) key << toText(row[3]);
    return key;
}

Outcome OdbcEngine::write(const RowWrite& w) {
    QList<vb::Variant> params;
    // writeStatement fills params in the order of its ? markers, the order in which
    // executeParameters binds them. The rowid limit is turned off, being SQLite's.
    const QString text = writeStatement(w, quote_, quote_, false, params);
    return executeParameters(text, params);
}

Outcome OdbcEngine::executeParameters(const QString& text, const QList<vb::Variant>& params) {
    Outcome out;
    Statement st(hdbc(dbc_));
    QByteArray sql = text.toUtf8();
    // When the handle itself is missing nothing is prepared, and collectInto then reads the
    // connection's diagnostics instead.
    if (!st.h || !SQL_SUCCEEDED(SQLPrepare(st.h, reinterpret_cast<SQLCHAR*>(sql.data()), SQLINTEGER(sql.size())))) {
        st.collectInto(out.errors);
        out.firstFailed = true;
        return out;
    }
    SQLSetStmtAttr(st.h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(std::max(0, commandTimeout_))),
                   0);
    std::deque<ParamBuffer> buffers(size_t(params.size()));   // addresses stay put while bound
    for (int i = 0; i < params.size(); ++i) {
        // Parameters count from 1 in ODBC and from 0 in the list. One that cannot be bound ends
        // the call before anything has run.
        if (!SQL_SUCCEEDED(bind(st.h, SQLUSMALLINT(i + 1), params[i], buffers[size_t(i)]))) {
            collect(SQL_HANDLE_STMT, st.h, out.errors);
            out.firstFailed = true;
            return out;
        }
    }
    const SQLRETURN rc = SQLExecute(st.h);
    if (rc == SQL_ERROR) out.firstFailed = true;
    // From here on the results are treated as in execute: row sets, counts and later errors all go
    // into out.
    drain(st.h, rc, out);
    return out;
}

}  // namespace ado::detail
