#pragma once
// T-SQL data types as declared, their ADO description, and the conversions SQL Server applies between them.
#include "platform/tsql/Session.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

struct sqlite3_value;
struct sqlite3_context;
struct sqlite3_stmt;

namespace tsql::detail {

enum class Kind : int {
    Unknown = 0, Bit, TinyInt, SmallInt, Int, BigInt, Money, SmallMoney, Decimal, Float, Real,
    DateTime, SmallDateTime, Date, Char, VarChar, Text, NChar, NVarChar, NText, Binary, VarBinary, Image, Guid
};

struct TypeSpec {
    Kind kind = Kind::Unknown;
    int length = 0;        // characters for texts and binaries; -1 for (max) and the long types
    int precision = 0;     // decimal/numeric
    int scale = 0;

    bool isText() const { return kind >= Kind::Char && kind <= Kind::NText; }
    // Stored as written (the row triggers only check the length): texts of varying length and unknown types.
    // Every other type is converted to its stored form, binary ones to the bytes a text or number converts to.
    bool storedAsGiven() const {
        return kind == Kind::VarChar || kind == Kind::NVarChar || kind == Kind::Text || kind == Kind::NText || kind == Kind::Unknown;
    }
    bool isBinary() const { return kind == Kind::Binary || kind == Kind::VarBinary || kind == Kind::Image; }
    bool isDate() const { return kind == Kind::DateTime || kind == Kind::SmallDateTime || kind == Kind::Date; }
    bool isInteger() const { return kind >= Kind::Bit && kind <= Kind::BigInt; }
    bool isExactNumber() const { return isInteger() || kind == Kind::Money || kind == Kind::SmallMoney || kind == Kind::Decimal; }
    bool isNumber() const { return isExactNumber() || kind == Kind::Float || kind == Kind::Real; }
    // The T-SQL spelling: "varchar(30)", "decimal(18,2)", "nvarchar(max)", "datetime".
    QString tsqlName() const;
    // The declaration stored in SQLite: the T-SQL spelling, with a TEXT marker on dates so that SQLite gives them
    // text affinity ("datetime TEXT") and (max) written as (-1).
    QString sqliteDecl() const;
    // Packed into one integer for the row triggers: kind | length << 8 (precision * 100 + scale for decimals).
    int64_t code() const;
    static TypeSpec fromCode(int64_t code);
};

// "name" and 'text' as SQLite reads them.
QString quoteName(const QString& name);
QString quoteLiteral(const QString& text);

// Reads a declared type: T-SQL ("varchar(30)", "numeric(18, 2)", "[int]") or SQLite's stored form.
// inConvert: a text type without a length means 30 characters (CONVERT/CAST) instead of 1 (declarations).
// Unknown kind when the name is not a T-SQL type.
TypeSpec parseType(const QString& decl, bool inConvert = false);

// ADO description of a column of this type (adoType, definedSize, precision, numericScale, declaredType).
void describe(const TypeSpec& t, Column& c);

// A value as SQLite holds it.
struct Value {
    enum Type { Null, Int, Real, Text, Blob } type = Null;
    int64_t i = 0;
    double r = 0;
    QByteArray s;    // UTF-8 text or blob bytes

    static Value null() { return {}; }
    static Value ofInt(int64_t v) { Value x; x.type = Int; x.i = v; return x; }
    static Value ofReal(double v) { Value x; x.type = Real; x.r = v; return x; }
    static Value ofText(QByteArray v) { Value x; x.type = Text; x.s = std::move(v); return x; }
    static Value ofText(const QString& v) { return ofText(v.toUtf8()); }
    static Value from(sqlite3_value* v);
    // The same with a text read in place, not copied: it lives only as long as v does (the call of the SQL
    // function that was given v), and nothing made from it may outlive that call.
    static Value view(sqlite3_value* v);
    void result(sqlite3_context* ctx) const;
    bool isNumber() const { return type == Int || type == Real; }
    double toDouble() const { return type == Int ? double(i) : r; }
    QString text() const { return QString::fromUtf8(s); }
};

// SQL Server's conversion of v to t (CONVERT/CAST and storing into a column). Style as CONVERT's third argument
// (-1 none). from: the value's own type where known (money and decimal turn into text with their decimals).
// Throws SqlError with SQL Server's number when the value does not convert.
Value convert(const Value& v, const TypeSpec& t, int style = -1, const TypeSpec* from = nullptr);
// Text of a value as SQL Server writes it when a number or date meets a text (LTRIM, LEN, '+' with a text).
QByteArray textOf(const Value& v);
// A number from a value as SQL Server converts a text meeting a number; throws 245 naming target when it is not one.
// A blob gives the integer its bytes make.
Value numberOf(const Value& v, const char* target = "int");

// The value read back for the client: Variant by column type (Unknown: by the value itself); binary columns and
// blobs give byte arrays.
vb::Variant toVariant(const Value& v, const TypeSpec& t);
// The last date and the last short text read from one column: a list repeats its days and codes, and a read run
// again finds the same row; a repeated value is shared instead of made again.
struct RecentValue {
    char date[24] = {};
    int dateSize = -1;
    Kind dateKind = Kind::Unknown;   // the column's type the date was read as
    vb::Variant when;
    vb::Variant text;                // a String, or Empty
};

// The same for column i of a row of st, read in place: texts, whole numbers and dates, the bulk of what a list
// reads, without the intermediate copy.
vb::Variant columnVariant(sqlite3_stmt* st, int i, const TypeSpec& t, RecentValue* recent = nullptr);

}  // namespace tsql::detail
