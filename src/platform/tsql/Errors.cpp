/*
 * Turns failures on the embedded SQLite engine into diagnostics with SQL Server's number, SQLSTATE
 * and a Spanish message. An error raised in C++ is thrown by throwSql, written by encode as marked
 * text that SQLite can carry as an ordinary error message, and read back by decode when the
 * failing call reaches fromSqlite. Errors of SQLite's own have no mark: fromSqlite sorts them by
 * extended code, then by primary code, then by matching the English message. That order matters,
 * since each stage is less specific than the one before it.
 */
#include "platform/tsql/Errors.h"

#include "platform/tsql/Lexer.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace tsql::detail {

namespace {

// Begins with an escape character, which ordinary message text does not contain, so decode can
// look for it at any position. The t after \x1b is no hex digit and therefore ends the escape.
const QString Marker = QStringLiteral("\x1btsql:");

// Names the statement for messages that quote it. The first word counts in any letter case, so
// "update T set ..." gives UPDATE; whatever is neither UPDATE nor DELETE, an empty text included,
// gives INSERT.
QString statementVerb(const QString& sql) {
    const QString head = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    if (head == QLatin1String("UPDATE") || head == QLatin1String("DELETE")) return head;
    return QStringLiteral("INSERT");
}

// Runs a one-parameter query and returns the first column of its first row. A failed prepare, no
// row and a NULL column all give an empty string, so callers need a fallback and not an error
// path.
QString querySingle(sqlite3* db, const QString& sql, const QString& arg) {
    sqlite3_stmt* st = nullptr;
    QString out;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        const QByteArray a = arg.toUtf8();
        sqlite3_bind_text(st, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    // Column text belongs to the statement, so it is copied into out before this call. Finalizing
    // a null statement, as after a failed prepare, does nothing.
    sqlite3_finalize(st);
    return out;
}

// The columns of "UNIQUE constraint failed: T.a, T.b".
void failedColumns(const QString& message, QString& table, QStringList& columns) {
    // "UNIQUE constraint failed: T.a, T.b" gives table T and columns a and b. Without a colon the
    // index is -1 and the whole message is split.
    const int colon = int(message.indexOf(QLatin1Char(':')));
    for (const QString& part : message.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        // The last dot parts table from column. With no dot, left(-1) and mid(0) both return the
        // whole part.
        const int dot = int(p.lastIndexOf(QLatin1Char('.')));
        table = p.left(dot);
        columns << p.mid(dot + 1);
    }
}

// Tells a broken primary key, UNIQUE constraint and unique index apart by asking the schema. These
// queries run on the failing connection and replace its error state, so the message must be a copy
// taken before the call, as fromSqlite does.
Diagnostic duplicate(sqlite3* db, int ext, const QString& message) {
    QString table;
    QStringList cols;
    failedColumns(message, table, cols);
    // The CREATE TABLE text is needed because SQLite's message names the columns but not the
    // constraint. If it can't be read, create is empty, the patterns below fail and a name is made
    // up from the table's.
    const QString create = querySingle(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1"), table);
    if (ext == SQLITE_CONSTRAINT_UNIQUE) {
        // A unique index made by CREATE UNIQUE INDEX is 2601; a UNIQUE constraint 2627.
        sqlite3_stmt* st = nullptr;
        // Origin 'c' marks indexes made by CREATE INDEX. The index is found by its column list: a
        // failure on T.a, T.b looks for an index of T whose columns join to "a,b", in that order.
        // The word unique is quoted because it is an SQL keyword.
        const QByteArray sql = QStringLiteral("SELECT il.name FROM pragma_index_list(?1) il WHERE il.\"unique\" AND il.origin = 'c' "
                                              "AND (SELECT group_concat(name, ',') FROM pragma_index_info(il.name)) = ?2").toUtf8();
        QString index;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
            const QByteArray t = table.toUtf8(), c = cols.join(QLatin1Char(',')).toUtf8();
            sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, c.constData(), int(c.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW)
                index = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
        if (!index.isEmpty())
            return {2601, QStringLiteral("23000"),
                    QStringLiteral("No se puede insertar una fila de clave duplicada en el objeto 'dbo.%1' con índice único '%2'.")
                        .arg(table, index)};
        // Reads the name out of text such as CONSTRAINT "UQ_X" UNIQUE, which gives UQ_X. A
        // constraint declared without a name is reported as UQ_ plus the table.
        const QRegularExpression uq(QStringLiteral("CONSTRAINT\\s+\"([^\"]+)\"\\s+UNIQUE"));
        const QString name = uq.match(create).hasMatch() ? uq.match(create).captured(1) : QStringLiteral("UQ_") + table;
        return {2627, QStringLiteral("23000"),
                QStringLiteral("Infracción de la restricción UNIQUE KEY '%1'. No se puede insertar una clave duplicada en el "
                               "objeto 'dbo.%2'.").arg(name, table)};
    }
    // Same reading for the primary key, with PK_ plus the table as the fallback. Both kinds share
    // number 2627 and differ in the text alone.
    const QRegularExpression pk(QStringLiteral("CONSTRAINT\\s+\"([^\"]+)\"\\s+PRIMARY KEY"));
    const QString name = pk.match(create).hasMatch() ? pk.match(create).captured(1) : QStringLiteral("PK_") + table;
    return {2627, QStringLiteral("23000"),
            QStringLiteral("Infracción de la restricción PRIMARY KEY '%1'. No se puede insertar una clave duplicada en el "
                           "objeto 'dbo.%2'.").arg(name, table)};
}

}  // namespace

void throwSql(int native, const QString& sqlState, const QString& message) { throw SqlError(native, sqlState, message); }

void unsupported(const QString& construct) {
    throwSql(50000, QStringLiteral("42000"),
             QStringLiteral("La base de datos embebida no admite %1.").arg(construct));
}

// The message goes last because it is the one field that may hold colons itself. Number 8134 with
// state 22012 gives the marker, then "8134:22012:" and the message.
QString encode(int native, const QString& sqlState, const QString& message) {
    return Marker + QString::number(native) + QLatin1Char(':') + sqlState + QLatin1Char(':') + message;
}

// Reverses encode. Text before the marker is skipped, and out is left untouched when the result is
// false, so a caller can go on to other readings of the same message.
bool decode(const QString& text, Diagnostic& out) {
    const int at = int(text.indexOf(Marker));
    if (at < 0) return false;
    const QString rest = text.mid(at + Marker.size());
    // For "8134:22012:text", a is 4 and b is 10, so the state is the 5 characters from position 5.
    // Later colons stay in the message. If the first colon is missing, the second search starts at
    // 0 and fails as well.
    const int a = int(rest.indexOf(QLatin1Char(':')));
    const int b = int(rest.indexOf(QLatin1Char(':'), a + 1));
    if (a < 0 || b < 0) return false;
    out.nativeError = rest.left(a).toInt();
    out.sqlState = rest.mid(a + 1, b - a - 1);
    out.message = rest.mid(b + 1);
    return true;
}

// Tries the richest source first: a SqlError has its own SQLSTATE, other errors may still carry
// encoded text in their description, and the rest keep their number under the general state HY000.
Diagnostic fromError(const vb::Error& e) {
    if (auto* s = dynamic_cast<const SqlError*>(&e)) return {s->number, s->sqlState, s->description};
    Diagnostic d;
    if (decode(e.description, d)) return d;
    return {e.number, QStringLiteral("HY000"), e.description};
}

// Call it right after the failing call, before anything else uses db, because code and message are
// read from the connection. Without a connection, rc is the sole source for both.
Diagnostic fromSqlite(sqlite3* db, int rc, const QString& sqlText) {
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    Diagnostic d;
    // Encoded text wins over the result code. An error raised from a trigger arrives as a
    // constraint failure and would otherwise end up as a plain 547 below.
    if (decode(message, d)) return d;
    const QString verb = statementVerb(sqlText);
    // The first switch needs the full extended code, since all constraint kinds share one primary
    // code.
    switch (ext) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        return duplicate(db, ext, message);
    case SQLITE_CONSTRAINT_NOTNULL: {
        QString table;
        QStringList cols;
        failedColumns(message, table, cols);
        return {515, QStringLiteral("23000"),
                QStringLiteral("No se puede insertar el valor NULL en la columna '%1', tabla '%2'. La columna no admite valores "
                               "NULL. Error de %3.").arg(cols.value(0), table, verb)};
    }
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return {547, QStringLiteral("23000"),
                QStringLiteral("La instrucción %1 entró en conflicto con la restricción FOREIGN KEY.").arg(verb)};
    case SQLITE_CONSTRAINT_CHECK: {
        // Takes all that follows the first colon, so a constraint name that contains a colon
        // itself stays whole.
        const QString name = message.section(QLatin1Char(':'), 1).trimmed();
        return {547, QStringLiteral("23000"),
                QStringLiteral("La instrucción %1 entró en conflicto con la restricción CHECK \"%2\".").arg(verb, name)};
    }
    default: break;
    }
    // The low byte is the primary code, so variants fall in with their family:
    // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    switch (ext & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {1222, QStringLiteral("HYT00"), QStringLiteral("Se ha superado el tiempo de espera del bloqueo.")};
    case SQLITE_INTERRUPT:
        return {0, QStringLiteral("HY008"), QStringLiteral("Operación cancelada.")};
    // Constraint kinds not handled above keep SQLite's own message.
    case SQLITE_CONSTRAINT:
        return {547, QStringLiteral("23000"), message};
    // Failures of the database file itself: SQL Server's numbers for the same conditions, in the operator's words.
    case SQLITE_FULL:
        return {1105, QStringLiteral("42000"),
                QStringLiteral("No se pudo asignar espacio en la base de datos: el disco está lleno.")};
    case SQLITE_IOERR:
        return {823, QStringLiteral("HY000"),
                QStringLiteral("Error de entrada/salida al leer o escribir el archivo de la base de datos.")};
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return {824, QStringLiteral("HY000"),
                QStringLiteral("El archivo de la base de datos está dañado o no es una base de datos.")};
    case SQLITE_READONLY:
        return {3906, QStringLiteral("42000"),
                QStringLiteral("No se puede actualizar la base de datos porque es de solo lectura.")};
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return {5120, QStringLiteral("HY000"), QStringLiteral("No se puede abrir el archivo de la base de datos.")};
    default: break;
    }
    // One rule for a message known by its wording: the expression, then number, state and text. %1
    // in the text stands for the expression's first capture.
    struct Pattern { const char* re; int native; const char* state; const char* text; };
    // Order counts, as the first match wins. "no such column: c.Name" must meet the rule with a
    // dot (4104) before the general one (207), which would match it too.
    static const Pattern patterns[] = {
        {"^no such table: (?:main\\.|temp\\.)?(.+)$", 208, "42S02", "El nombre de objeto '%1' no es válido."},
        {"^no such view: (?:main\\.)?(.+)$", 3701, "42S02",
         "No se puede quitar la vista '%1' porque no existe o no tiene permiso."},
        {"^no such index: (.+)$", 3701, "42S02", "No se puede quitar el índice '%1' porque no existe o no tiene permiso."},
        {"^no such column: ([^.]+\\..+)$", 4104, "42000", "No se pudo enlazar el identificador formado por varias partes \"%1\"."},
        {"^no such column: (.+)$", 207, "42S22", "El nombre de columna '%1' no es válido."},
        {"^table .+ has no column named (.+)$", 207, "42S22", "El nombre de columna '%1' no es válido."},
        {"^no tables specified$", 263, "42000", "Debe especificar la tabla de la que se va a seleccionar."},
        {"^row value misused$", 102, "42000", "Sintaxis incorrecta cerca de ','."},
        {"^Cannot add a NOT NULL column with default value NULL$", 4901, "42000",
         "ALTER TABLE solo permite agregar columnas que admitan valores NULL o que tengan una definición DEFAULT."},
        {"^Cannot add a column with non-constant default$", 50000, "42000",
         "La base de datos embebida no admite ALTER TABLE ADD con un DEFAULT que no sea constante."},
        {"^no such function: (?:tsql_)?(.+)$", 195, "42000", "'%1' no es un nombre de función integrada reconocido."},
        {"^wrong number of arguments to function (?:tsql_)?(.+)\\(\\)$", 174, "42000",
         "La función %1 requiere otro número de argumentos."},
        {"^(?:table|view|index|trigger) \"?(.+?)\"? already exists$", 2714, "42S01",
         "Ya hay un objeto con el nombre '%1' en la base de datos."},
        {"^duplicate column name: (.+)$", 2705, "42S21",
         "Los nombres de columna de cada tabla deben ser únicos. El nombre de columna '%1' se especificó más de una vez."},
        {"^cannot modify (.+) because it is a view$", 4405, "42000",
         "La vista o función '%1' no es actualizable porque la modificación afecta a varias tablas base."},
        {"^(?:parser stack overflow|Expression tree is too large.*)$", 191, "42000",
         "Alguna parte de la instrucción SQL está anidada demasiado profundamente. Vuelva a escribir la consulta o "
         "divídala en consultas más pequeñas."},
        {"^ambiguous column name: (.+)$", 209, "42000", "El nombre de columna '%1' es ambiguo."},
        {"^table .+ has \\d+ columns but \\d+ values were supplied$", 213, "21S01",
         "El nombre de columna o los valores especificados no corresponden a la definición de la tabla."},
        {"^\\d+ values for \\d+ columns$", 109, "21S01",
         "Hay más columnas en la instrucción INSERT que valores especificados en la cláusula VALUES."},
        {"^cannot commit - no transaction is active$", 3902, "25000",
         "La solicitud COMMIT TRANSACTION no tiene la correspondiente BEGIN TRANSACTION."},
        {"^cannot rollback - no transaction is active$", 3903, "25000",
         "La solicitud ROLLBACK TRANSACTION no tiene la correspondiente BEGIN TRANSACTION."},
        {"^misuse of aggregate(?: function)?:? ?(.*)$", 147, "42000",
         "Un agregado no puede aparecer en la cláusula WHERE. %1"},
    };
    for (const Pattern& p : patterns) {
        const QRegularExpression re(QString::fromLatin1(p.re));
        const auto m = re.match(message);
        if (m.hasMatch()) {
            QString t = QString::fromUtf8(p.text);
            // arg() on a text without a placeholder makes Qt print a warning, hence the test;
            // several rules have fixed texts.
            if (t.contains(QLatin1String("%1"))) t = t.arg(m.captured(1));
            return {p.native, QString::fromLatin1(p.state), t};
        }
    }
    // The greedy capture keeps a token that itself contains a quote whole. Keywords get number 156
    // and are shown in capitals, other tokens get 102 as they were written.
    const QRegularExpression near(QStringLiteral("^near \"(.*)\": syntax error$"));
    const auto m = near.match(message);
    if (m.hasMatch()) {
        const QString w = m.captured(1);
        if (keyword(w.toUpper()))
            return {156, QStringLiteral("42000"), QStringLiteral("Sintaxis incorrecta cerca de la palabra clave '%1'.").arg(w.toUpper())};
        return {102, QStringLiteral("42000"), QStringLiteral("Sintaxis incorrecta cerca de '%1'.").arg(w)};
    }
    // These messages name no token, so the last word of the statement stands in: "SELECT * FROM"
    // is reported as an error near FROM.
    if (message.contains(QLatin1String("incomplete input")) || message.contains(QLatin1String("syntax error"))) {
        const QString last = sqlText.trimmed().section(QLatin1Char(' '), -1);
        return {102, QStringLiteral("42000"), QStringLiteral("Sintaxis incorrecta cerca de '%1'.").arg(last)};
    }
    // A message no rule knows is passed on unchanged rather than hidden behind a general text.
    return {50000, QStringLiteral("HY000"), message};
}

namespace msg {
QString truncated() { return QStringLiteral("Se truncarían la cadena o los datos binarios."); }
QString divideByZero() { return QStringLiteral("Se encontró un error de división entre cero."); }
// The two-argument arg() fills both places in one pass, so a value such as '50%2' is shown as it
// is and its %2 is not taken for the type's place.
QString conversion(const QString& value, const QString& type) {
    return QStringLiteral("Error de conversión al convertir el valor varchar '%1' al tipo de datos %2.").arg(value, type);
}
QString dateConversion() {
    return QStringLiteral("Error de conversión al convertir una fecha u hora a partir de una cadena de caracteres.");
}
QString overflow(const QString& type) {
    return QStringLiteral("Error de desbordamiento aritmético al convertir la expresión al tipo de datos %1.").arg(type);
}
}  // namespace msg

}  // namespace tsql::detail
