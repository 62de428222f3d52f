/*
 * Splits connection strings into items and turns them into the engine to open, with an ODBC string
 * for the engines reached that way. One scanner feeds the whole file: it yields each item's key,
 * its unquoted value and its raw span, so callers can either interpret an item or copy it exactly
 * as written. The resolver gathers values under their synonyms, lets the caller's login replace
 * them, then picks a branch by provider prefix. The driver names are process-wide and read at each
 * resolution, so a change affects only strings resolved afterwards.
 */
#include "platform/ado/ConnectionString.h"

#include <QStringList>

namespace ado {

namespace {

QString gSqlServerDriver = QStringLiteral("FreeTDS");
QString gOracleDriver = QStringLiteral("Oracle");
QString gAccessDriver;

// Spans are half open: "A=1;B=2" gives [0,4) and [4,7). Copying a span keeps the quoting that
// value has lost.
struct Item {
    QString key;
    QString value;
    qsizetype start = 0;   // raw span of the item, its ';' included
    qsizetype end = 0;
};

// Takes any text without failing: a quote left open simply runs to the end of the string.
QList<Item> scan(const QString& s) {
    QList<Item> items;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        Item it;
        it.start = i;
        const qsizetype eq = s.indexOf(u'=', i);
        const qsizetype semi = s.indexOf(u';', i);
        // In "abc;X=1" the ';' at 3 comes before the '=' at 5, so "abc" is a key with no value.
        // Blank items, as in ";;", are dropped.
        if (eq < 0 || (semi >= 0 && semi < eq)) {   // an item without "=": kept as a bare key
            it.end = semi < 0 ? n : semi + 1;
            it.key = s.mid(i, (semi < 0 ? n : semi) - i).trimmed();
            i = it.end;
            if (!it.key.isEmpty()) items << it;
            continue;
        }
        it.key = s.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && s[i].isSpace()) ++i;
        const QChar q = i < n ? s[i] : QChar();
        if (q == u'{' || q == u'"' || q == u'\'') {
            // Inside quotes a ';' is part of the value, and a doubled closing character stands for
            // one: {a}}b;c} is read as a}b;c. Blanks inside the quotes are kept.
            const QChar close = q == u'{' ? QChar(u'}') : q;
            ++i;
            while (i < n) {
                if (s[i] == close) {
                    if (i + 1 < n && s[i + 1] == close) {
                        it.value += close;
                        i += 2;
                        continue;
                    }
                    // Whatever follows the closing quote is skipped up to the next ';'.
                    ++i;
                    break;
                }
                it.value += s[i++];
            }
            while (i < n && s[i] != u';') ++i;
        } else {
            // Only ';' ends a bare value, so "x=a=b" has the value "a=b".
            const qsizetype stop = s.indexOf(u';', i);
            it.value = s.mid(i, (stop < 0 ? n : stop) - i).trimmed();
            i = stop < 0 ? n : stop;
        }
        if (i < n) ++i;   // the ';'
        it.end = i;
        items << it;
    }
    return items;
}

// The whole key must match, inner blanks included: "User ID" matches "user id", "userid" does not.
bool keyIs(const QString& key, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Shared by the resolver and withoutPassword, so a spelling added here is both read as the
// password and left out of the reported string.
bool isPasswordKey(const QString& key) {
    return keyIs(key, {"pwd", "password", "jet oledb:database password"});
}

QString item(const QString& key, const QString& value) { return key + u'=' + odbcValue(value) + u';'; }

// Braces the name even when it is plain, unlike odbcValue: FreeTDS becomes Driver={FreeTDS};
QString driverItem(const QString& driver) {
    QString d = driver;
    return QStringLiteral("Driver={") + d.replace(u'}', QStringLiteral("}}")) + QStringLiteral("};");
}

}  // namespace

QString embeddedServer() { return QStringLiteral("(embebido)"); }

QString OdbcDrivers::sqlServer() { return gSqlServerDriver; }
void OdbcDrivers::setSqlServer(const QString& driver) { gSqlServerDriver = driver.trimmed(); }
QString OdbcDrivers::oracle() { return gOracleDriver; }
void OdbcDrivers::setOracle(const QString& driver) { gOracleDriver = driver.trimmed(); }
QString OdbcDrivers::access() { return gAccessDriver; }
// A name of blanks trims to empty, which the resolver takes as no Access driver.
void OdbcDrivers::setAccess(const QString& driver) { gAccessDriver = driver.trimmed(); }

QList<QPair<QString, QString>> connectionStringItems(const QString& text) {
    QList<QPair<QString, QString>> out;
    for (const Item& it : scan(text)) out.append({it.key, it.value});
    return out;
}

QString odbcValue(const QString& value) {
    static const QString special = QStringLiteral("[]{}(),;?*=!@");
    // The emptiness test comes first because front() and back() may not be called on an empty
    // string.
    bool plain = !value.isEmpty() && !value.front().isSpace() && !value.back().isSpace();
    for (QChar c : value)
        if (special.contains(c)) plain = false;
    if (plain || value.isEmpty()) return value;
    // "a;b" becomes {a;b} and "p}q" becomes {p}}q}.
    QString v = value;
    return u'{' + v.replace(u'}', QStringLiteral("}}")) + u'}';
}

// Copies raw spans, so the remaining items keep their spelling: "Server=a;Pwd=x;Database=b" gives
// "Server=a;Database=b".
QString withoutPassword(const QString& text) {
    QString out;
    for (const Item& it : scan(text))
        if (!isPasswordKey(it.key)) out += text.mid(it.start, it.end - it.start);
    return out;
}

ConnectionTarget resolveConnectionString(const QString& text, const QString& userId, const QString& password) {
    QString provider, server, database, user, pwd, dsn, driver;
    // Synonyms share one variable and the last one wins: "Server=a;Data Source=b" yields b.
    for (const Item& it : scan(text)) {
        if (keyIs(it.key, {"provider"})) provider = it.value;
        else if (keyIs(it.key, {"server", "data source", "address", "addr", "network address"})) server = it.value;
        else if (keyIs(it.key, {"database", "initial catalog", "dbq"})) database = it.value;
        else if (keyIs(it.key, {"uid", "user id", "user"})) user = it.value;
        else if (isPasswordKey(it.key)) pwd = it.value;
        else if (keyIs(it.key, {"dsn"})) dsn = it.value;
        else if (keyIs(it.key, {"driver"})) driver = it.value;
    }
    if (!userId.isEmpty()) user = userId;
    if (!password.isEmpty()) pwd = password;

    ConnectionTarget t;
    // Matching by prefix accepts versioned names such as SQLOLEDB.1.
    const auto startsWith = [&](const char* p) { return provider.startsWith(QLatin1String(p), Qt::CaseInsensitive); };
    const QString login = item(QStringLiteral("UID"), user) + item(QStringLiteral("PWD"), pwd);

    // A DSN or driver item decides only when no provider is named. This test must precede the SQL
    // Server branch, which also accepts an empty provider.
    if (startsWith("MSDASQL") || (provider.isEmpty() && (!dsn.isEmpty() || !driver.isEmpty()))) {
        t.kind = ConnectionTarget::Odbc;
        t.database = database;
        // A string meant for ODBC goes on as written, only the provider item dropped.
        QString odbc;
        for (const Item& it : scan(text)) {
            if (keyIs(it.key, {"provider"})) continue;
            // The string's own login items go only when the caller's replace them below, so the
            // result does not carry both.
            if (!userId.isEmpty() && keyIs(it.key, {"uid", "user id", "user"})) continue;
            if (!password.isEmpty() && isPasswordKey(it.key)) continue;
            QString raw = text.mid(it.start, it.end - it.start).trimmed();
            // The last item may lack its ';', and an appended UID would then run into its value.
            if (!raw.endsWith(u';')) raw += u';';
            odbc += raw;
        }
        if (!userId.isEmpty()) odbc += item(QStringLiteral("UID"), userId);
        if (!password.isEmpty()) odbc += item(QStringLiteral("PWD"), password);
        t.odbc = odbc;
        return t;
    }
    if (provider.isEmpty() || startsWith("SQLOLEDB") || startsWith("SQLNCLI") || startsWith("MSOLEDBSQL")) {
        t.database = database;
        t.user = user;
        // The embedded engine gets no ODBC string; the password is not passed on.
        if (server.compare(embeddedServer(), Qt::CaseInsensitive) == 0) {
            t.kind = ConnectionTarget::Embedded;
            return t;
        }
        t.kind = ConnectionTarget::SqlServer;
        const QString drv = OdbcDrivers::sqlServer();
        // Matches library paths such as libtdsodbc.so as well as the name FreeTDS.
        const bool freeTds = drv.contains(QLatin1String("tds"), Qt::CaseInsensitive);
        QString host = server, port;
        // "srv,1433" becomes Server=srv;Port=1433; while another driver receives
        // Server={srv,1433}; because odbcValue braces the comma.
        if (freeTds && server.contains(u',')) {   // SQL Server's "host,port" is FreeTDS's Server and Port
            host = server.section(u',', 0, 0).trimmed();
            port = server.section(u',', 1).trimmed();
        }
        t.odbc = driverItem(drv) + item(QStringLiteral("Server"), host);
        if (!port.isEmpty()) t.odbc += item(QStringLiteral("Port"), port);
        if (!database.isEmpty()) t.odbc += item(QStringLiteral("Database"), database);
        t.odbc += login;
        if (freeTds) t.odbc += QStringLiteral("ClientCharset=UTF-8;");
        return t;
    }
    if (startsWith("OraOLEDB") || startsWith("MSDAORA")) {
        t.kind = ConnectionTarget::Oracle;
        t.database = server;   // Oracle's data source is the service name
        t.odbc = driverItem(OdbcDrivers::oracle()) + item(QStringLiteral("DBQ"), server) + login;
        return t;
    }
    if (startsWith("Microsoft.Jet.OLEDB") || startsWith("Microsoft.ACE.OLEDB")) {
        // "Data Source" is gathered as the server, so here that variable holds the file's path.
        t.database = server;
        if (OdbcDrivers::access().isEmpty()) {
            t.kind = ConnectionTarget::Unavailable;
            t.message = QStringLiteral("Las bases de datos de Access no están disponibles en este equipo: "
                                       "configure un controlador ODBC de Access para abrir %1.")
                            .arg(server);
            return t;
        }
        t.kind = ConnectionTarget::Access;
        t.odbc = driverItem(OdbcDrivers::access()) + item(QStringLiteral("DBQ"), server) + login;
        return t;
    }
    t.kind = ConnectionTarget::Unavailable;
    t.message = QStringLiteral("El proveedor de datos \"%1\" no está disponible en este equipo.").arg(provider);
    return t;
}

}  // namespace ado
