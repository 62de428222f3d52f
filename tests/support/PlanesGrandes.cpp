/*
 * Fills the test's database with generated rows and judges how SQLite would read them. A text is
 * run through a tsql::Session on a connection of its own with a statement trace on; each SQLite
 * statement that names a table or view of the schema is noted with its values written in,
 * interrupted, and then explained on the same connection. CadaPlan hands these plans, with a map
 * from aliases to tables, to one of two checks: large tables read whole, or sorts with a subquery
 * run per row. GeneraEmpresaGrande has to run first, since the planner's choices rest on the
 * statistics it gathers.
 */
#include "PlanesGrandes.h"

#include "data/DB_Dll.h"
#include "platform/ado/EmbeddedDatabase.h"
#include "platform/tsql/Session.h"
#include "platform/vb/Error.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The tables that grow with the company's work.
const QStringList kGrandes = {QStringLiteral("MV_ASIENTOS"),      QStringLiteral("MV_ASIENTOSCCOSTO"),
                              QStringLiteral("V_MV_CPTE"),        QStringLiteral("V_MV_CPTEINSUMOS"),
                              QStringLiteral("V_MV_CPTETAREAS"),  QStringLiteral("V_MV_DIARIOS"),
                              QStringLiteral("AUX_MV_CPTE"),      QStringLiteral("MA_UNIDARIOS"),
                              QStringLiteral("TA_CCOSTO"),        QStringLiteral("MA_CUENTASCCOSTO")};

// The fleet, the journal, the vouchers and the staged rows, in the engine's stored forms. Keys and numbers stay
// clear of the demo's rows.
const char* const kGeneracion[] = {
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
    "INSERT INTO MA_UNIDARIOS (IDREGISTRO, ID, PATENTE, TIPO_UNIDARIO, MARCA_UNIDARIO, MODELO, ANIO, TIPO, "
    "VTO_SEGURO, VTO_VTV, VTO_C_VERDE) SELECT 100000 + i, 1000 + i, printf('G%05d', i), 'TRAC', 'SCAN', "
    "'Tractor ' || i, 2020, 'T', date('2026-01-01', '+' || (i % 500) || ' days') || ' 00:00:00.000', "
    "date('2026-02-01', '+' || (i % 400) || ' days') || ' 00:00:00.000', "
    "date('2026-03-01', '+' || (i % 300) || ' days') || ' 00:00:00.000' FROM n",
    "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION, TITULO) SELECT 'V' || ID, PATENTE, 0 FROM MA_UNIDARIOS "
    "WHERE IDREGISTRO > 100000",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000), "
    "d(i, f) AS (SELECT i, date('2026-01-01', '+' || ((i - 1) * 365 / 20000) || ' days') FROM n) "
    "INSERT INTO MV_ASIENTOSCCOSTO (ID, FECHA, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, SECUENCIA, [DEBE-HABER], "
    "IMPORTE, PERIODO, TIPO_REG, CCOSTO, MONEDA, UNEGOCIO) SELECT 1000000 + i, f || ' 00:00:00.000', "
    "CAST(strftime('%m', f) AS INTEGER), 100000 + i, '422001', 2, CASE WHEN i % 9 = 0 THEN 'H' ELSE 'D' END, "
    "(i * 7919 % 100000) + 0.25, 2026, 'CAJ', 'V' || (1001 + i % 2000), '   1', '   1' FROM d",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
    "INSERT INTO MV_ASIENTOS (ID, FECHA, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, SECUENCIA, CABIMPORTE, "
    "FECHASUBDIARIO, [DEBE-HABER], IMPORTE, PERIODO, TC, SUCURSAL, NUMERO, LETRA, TIPO_REG, DETALLE, MONEDA, "
    "CPTE_ORIGEN, TC_ORIGEN, CABCUENTA, CABNOMBRE, ESTADO) SELECT 1000000 + i, c.FECHA, c.MES_OPERATIVO, "
    "c.[NUMERO ASIENTO], CASE WHEN i % 2 = 1 THEN '111001' ELSE c.CUENTA END, 2 - i % 2, c.IMPORTE, c.FECHA, "
    "CASE WHEN i % 2 = 1 THEN 'H' ELSE 'D' END, c.IMPORTE, 2026, CASE WHEN i % 10 < 2 THEN 'NCPE' ELSE ' CJA' END, "
    "'0001', printf('%08d', c.[NUMERO ASIENTO]), 'X', 'CAJ', 'Gasoil', '   1', '0001' || printf('%08d', i) || 'A', "
    "'  FC', '211001', 'Proveedor ' || (i % 300), 0 "
    "FROM n JOIN MV_ASIENTOSCCOSTO c ON c.ID = 1000000 + (i + 1) / 2",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
    "INSERT INTO V_MV_CPTE (ID, TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, NOMBRE, IDVENDEDOR, MONEDA, "
    "IMPORTE, USUARIO, ANULADA) SELECT 1000000 + i, CASE WHEN i % 7 = 0 THEN '  NC' ELSE '  FC' END, "
    "'0099' || printf('%08d', i) || 'A', 0, date('2026-01-01', '+' || (i * 365 / 10000) || ' days') || "
    "' 00:00:00.000', '1120' || printf('%02d', i % 50), 'Cliente ' || (i % 400), printf('%4d', i % 9), '   1', "
    "1000 + i, 'ADMIN', 0 FROM n",
    "INSERT INTO V_MV_CPTEINSUMOS (ID, TC, IDCOMPROBANTE, IDCOMPLEMENTO, RENGLON, IdArticulo, Descripcion, IdUnidad, "
    "Cantidad, COSTO, Importe, Total, AlicIVA) SELECT ID, TC, IDCOMPROBANTE, 0, 1, 'ART' || (ID % 500), "
    "'Artículo ' || (ID % 500), 'UN', 1 + ID % 5, 10, IMPORTE, IMPORTE, 21 FROM V_MV_CPTE WHERE ID > 1000000",
    "INSERT INTO V_MV_CPTETAREAS (ID, TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, Descripcion, Horas) "
    "SELECT ID, TC, IDCOMPROBANTE, 0, 'T' || (ID % 20), 'Tarea', 60 FROM V_MV_CPTE WHERE ID > 1000000",
    "INSERT INTO V_MV_DIARIOS (ID, TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, Descripcion, Minutos) "
    "SELECT ID, TC, IDCOMPROBANTE, 0, 'T' || (ID % 20), 'Trabajo', 30 FROM V_MV_CPTE WHERE ID > 1000000",
    "INSERT INTO AUX_MV_CPTE (ID, Usuario, TC, IdComprobante, IdComplemento, Tipo, COPIA) "
    "SELECT ID, 'PUESTO' || (ID % 100) || '|ADMIN', TC, IDCOMPROBANTE, '0', 'IN', 1 FROM V_MV_CPTE WHERE ID > 1000000",
};

// The tables written, whose row triggers (which check identity values and convert values written by T-SQL) are set
// aside while the rows, written in their stored forms with their keys, go in.
const char* const kTablasGeneradas[] = {"MA_UNIDARIOS", "TA_CCOSTO", "MV_ASIENTOSCCOSTO", "MV_ASIENTOS", "V_MV_CPTE",
                                        "V_MV_CPTEINSUMOS", "V_MV_CPTETAREAS", "V_MV_DIARIOS", "AUX_MV_CPTE"};

QString archivo() { return ado::embedded::fileFor(QStringLiteral("EMPRESA")); }

// A connection of its own on the test's file, with the engine's functions and collations.
class Conexion {
public:
    // Opened without SQLITE_OPEN_CREATE, so a missing file is a failure here and not a new, empty
    // database whose plans would mean nothing.
    Conexion() {
        if (sqlite3_open_v2(QFile::encodeName(archivo()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            ADD_FAILURE() << "no se abre " << archivo().toStdString();
        // Other connections use the same file, gDB's among them; a lock one of them holds is
        // waited for up to 10 seconds before SQLite reports it busy.
        sqlite3_busy_timeout(db, 10000);
        sesion = std::make_unique<tsql::Session>(db);
    }
    ~Conexion() {
        // The session works on db, so it has to go before the handle is closed; left to the
        // member's own destruction it would go after.
        sesion.reset();
        sqlite3_close_v2(db);
    }
    sqlite3* db = nullptr;
    std::unique_ptr<tsql::Session> sesion;
};

// One row of EXPLAIN QUERY PLAN. padre is the id of the line this one is nested under, 0 at the
// top level; lines with the same padre are the steps of one level, its loops listed from the
// outermost in.
struct LineaPlan {
    int id = 0, padre = 0;
    QString detalle;
};

// Explaining prepares the statement without running it, so even a writing statement changes
// nothing. Text that does not prepare is recorded as a failure and gives an empty list, in which
// the checks then find nothing to object to.
QList<LineaPlan> plan(sqlite3* db, const QString& sql) {
    QList<LineaPlan> lineas;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << "\n  " << sql.toStdString();
        return lineas;
    }
    while (sqlite3_step(st) == SQLITE_ROW)
        lineas.append({sqlite3_column_int(st, 0), sqlite3_column_int(st, 1),
                       QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)))});
    sqlite3_finalize(st);
    return lineas;
}

// The statements the engine starts while running a text, caught at their start and stopped there. The engine's
// own reads of the schema are let run.
struct Captura {
    sqlite3* db = nullptr;
    QSet<QString> nombres;   // the schema's tables and views, upper case
    // In the order they started, with the bound values in place of the parameters.
    QStringList sentencias;
};

// SQLite's trace callback: p is the prepared statement that is starting and x its text before the
// values are filled in. A return without noting the statement lets it run on.
int alComenzar(unsigned, void* ctx, void* p, void* x) {
    auto* c = static_cast<Captura*>(ctx);
    const char* texto = static_cast<const char*>(x);
    if (!texto || std::strncmp(texto, "--", 2) == 0) return 0;   // a trigger's program
    static const QRegularExpression interna(QStringLiteral("sqlite_master|sqlite_schema|sqlite_temp|pragma_|__tsql_"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression palabra(QStringLiteral("\\w+"));
    const QString sql = QString::fromUtf8(texto);
    // These reads must run to their end: stopped, they could not give the engine what it needs to
    // reach the statement wanted.
    if (interna.match(sql).hasMatch()) return 0;
    bool nombra = false;
    // One word of the text that is a table or view name is enough. Words are compared whole and in
    // upper case, so MV_ASIENTOSCCOSTO does not count as MV_ASIENTOS.
    for (auto it = palabra.globalMatch(sql); it.hasNext() && !nombra;)
        nombra = c->nombres.contains(it.next().captured().toUpper());
    if (!nombra) return 0;
    // The values are written in so that the text can be explained later without binding anything.
    // SQLite gives null when it cannot build the expanded text, and the text with its parameters
    // is kept instead.
    char* expandido = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
    c->sentencias << QString::fromUtf8(expandido ? expandido : texto);
    sqlite3_free(expandido);
    // The statement has started but read no rows yet; the interrupt makes it end with an error, so
    // nothing large is read and nothing is written.
    sqlite3_interrupt(c->db);
    return 0;
}

// The names are read before the trace is set, so that this query does not pass through the
// callback, and they have to be complete by then, since the callback picks statements by them. The
// underscores of __tsql are escaped because LIKE takes a bare underscore as any character.
QStringList sentenciasDe(Conexion& cn, const QString& sql) {
    Captura c;
    c.db = cn.db;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(cn.db,
                       "SELECT upper(name) FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE "
                       "'sqlite%' AND name NOT LIKE '\\_\\_tsql%' ESCAPE '\\'",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        c.nombres.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    sqlite3_finalize(st);
    sqlite3_trace_v2(cn.db, SQLITE_TRACE_STMT, &alComenzar, &c);
    try {
        // An interrupted statement is expected to end in an error, so a vb::Error is dropped. One
        // raised for another reason is dropped too; if it came before a statement was caught, the
        // list is empty and CadaPlan reports that.
        cn.sesion->execute(gDB().SS_TSinonimos(sql));
    } catch (const vb::Error&) {
    }
    // The callback holds a pointer to the local c, so the trace must be off before this function
    // returns.
    sqlite3_trace_v2(cn.db, 0, nullptr, nullptr);
    return c.sentencias;
}

// The table each name a plan shows stands for (a table's own name, or an alias the statement or a view gives
// it), upper case; a name given to two tables stands for both.
QHash<QString, QSet<QString>> tablasDeNombres(sqlite3* db, const QString& sql) {
    // A plan shows the aliases used inside a view, which the statement's own text does not
    // contain, so the text of every view in the schema is searched as well.
    QStringList textos = {sql};
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type = 'view'", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) textos << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    static const QRegularExpression origen(
        QStringLiteral("\\b(?:FROM|JOIN)\\s+(?:\"?\\w+\"?\\s*\\.\\s*)?[\"\\[]?(\\w+)[\"\\]]?(?:\\s+(?:AS\\s+)?\"?(\\w+)\"?)?"),
        QRegularExpression::CaseInsensitiveOption);
    static const QSet<QString> palabras = {"WHERE", "INNER", "LEFT", "RIGHT", "OUTER", "CROSS", "JOIN", "ON", "ORDER",
                                           "GROUP", "LIMIT", "UNION", "EXCEPT", "INTERSECT", "HAVING", "WINDOW",
                                           "NATURAL", "USING", "INDEXED", "NOT", "WITH", "AS", "SET", "VALUES"};
    QHash<QString, QSet<QString>> tablas;
    for (const QString& t : textos)
        for (auto it = origen.globalMatch(t); it.hasNext();) {
            // From "FROM V_MV_CPTE c INNER JOIN MA_UNIDARIOS ON" the first match gives V_MV_CPTE
            // with alias C, the second MA_UNIDARIOS followed by ON, which is in palabras and so is
            // not taken for an alias.
            const QRegularExpressionMatch m = it.next();
            const QString tabla = m.captured(1).toUpper();
            tablas[tabla].insert(tabla);
            const QString alias = m.captured(2).toUpper();
            // Added to the set and not put in its place: if one view calls V_MV_CPTE "c" and
            // another calls TA_CCOSTO "c", C stands for both, and a line on C counts as large if
            // either table is.
            if (!alias.isEmpty() && !palabras.contains(alias)) tablas[alias].insert(tabla);
        }
    return tablas;
}

// Capture 1 is the kind of read and capture 2 the name the plan shows: "SEARCH c USING INDEX ..."
// gives SEARCH and c. Other plan lines, such as those of sorts and subqueries, do not match.
const QRegularExpression& lectura() {
    static const QRegularExpression r(QStringLiteral("^(SCAN|SEARCH) (\\w+)"));
    return r;
}

// Whether a plan line is a loop over a large table.
bool grande(const LineaPlan& l, const QHash<QString, QSet<QString>>& tablas) {
    const QRegularExpressionMatch m = lectura().match(l.detalle);
    if (!m.hasMatch()) return false;
    // A name missing from the map is taken as a table name itself.
    for (const QString& t : tablas.value(m.captured(2).toUpper(), {m.captured(2).toUpper()}))
        if (kGrandes.contains(t, Qt::CaseInsensitive)) return true;
    return false;
}

// Why a plan line reads a large table badly; empty when it does not.
QString falla(const QList<LineaPlan>& lineas, int i, const QHash<QString, QSet<QString>>& tablas, bool selectiva) {
    // Example with lines (id 2, padre 0, "SCAN a") and (id 5, padre 0, "SCAN b"), both large: for
    // a non-selective statement the first passes, being the outermost loop and read once, while
    // the second is at fault because the first precedes it at level 0. For a selective statement
    // both are at fault.
    const LineaPlan& l = lineas[i];
    if (!grande(l, tablas)) return QString();
    const QRegularExpressionMatch m = lectura().match(l.detalle);
    // An index SQLite makes for the statement reads the whole table at every run, as a scan does.
    const bool automatico = l.detalle.contains(QLatin1String("AUTOMATIC"));
    // A SEARCH on a declared index is fine at any depth. A SCAN that goes through an index still
    // visits every entry, so it stays a candidate.
    if (m.captured(1) != QLatin1String("SCAN") && !automatico) return QString();
    if (selectiva) return QStringLiteral("read whole by a selective statement");
    // A loop before it at its level holds it; so does a subquery run for each row.
    for (int j = 0; j < i; ++j)
        if (lineas[j].padre == l.padre && lectura().match(lineas[j].detalle).hasMatch())
            return automatico ? QStringLiteral("joined without a declared index (one made and read whole at each run)")
                              : QStringLiteral("read whole for each row of an outer loop");
    // Climbs from the line's parent to the top level. A subquery without CORRELATED above it is
    // not run again for each outer row, so a whole read inside it is let pass.
    for (int padre = l.padre; padre != 0;) {
        const LineaPlan* arriba = nullptr;
        for (const LineaPlan& p : lineas)
            if (p.id == padre) arriba = &p;
        if (!arriba) break;
        if (arriba->detalle.startsWith(QLatin1String("CORRELATED")))
            return QStringLiteral("read whole for each row, in a correlated subquery");
        padre = arriba->padre;
    }
    return QString();
}

// The detail is filled in last, so a "%1" within it would not be taken for a place marker.
QString texto(const QList<LineaPlan>& lineas) {
    QString t;
    for (const LineaPlan& l : lineas) t += QStringLiteral("    %1 %2 %3\n").arg(l.id).arg(l.padre).arg(l.detalle);
    return t;
}

}  // namespace

// Everything goes in one transaction: an ASSERT that fails returns at once, and closing the
// connection then rolls back, so the triggers dropped so far come back. Identity counters are set
// from the highest key stored, which is IDREGISTRO for MA_UNIDARIOS (102000 for i = 2000, if no
// other row is higher) and ID for the others; TA_CCOSTO is left out, its rows being written
// without a number.
void GeneraEmpresaGrande() {
    Conexion cn;
    const auto ejecuta = [&](const QByteArray& sql) {
        return sqlite3_exec(cn.db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK
                   ? QString()
                   : QString::fromUtf8(sqlite3_errmsg(cn.db)) + QStringLiteral("\n  ") + QString::fromUtf8(sql);
    };
    // IMMEDIATE takes the write lock now, so waiting for another connection happens here and not
    // midway through the changes.
    ASSERT_EQ(ejecuta("BEGIN IMMEDIATE"), "");
    QStringList disparadores;
    for (const char* tabla : kTablasGeneradas) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(cn.db, "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?1", -1,
                           &st, nullptr);
        sqlite3_bind_text(st, 1, tabla, -1, SQLITE_STATIC);
        QStringList nombres;
        while (sqlite3_step(st) == SQLITE_ROW) {
            nombres << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            // The CREATE TRIGGER text is the only copy once the trigger is dropped, so it is kept
            // to make it again.
            disparadores << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        }
        sqlite3_finalize(st);
        // Dropped only after the read of sqlite_master is finalized, so the schema does not change
        // under a running query.
        for (const QString& n : nombres) ASSERT_EQ(ejecuta("DROP TRIGGER \"" + n.toUtf8() + '"'), "");
    }
    for (const char* sql : kGeneracion) ASSERT_EQ(ejecuta(sql), "");
    // After the rows, or the triggers would fire for each of them; before the commit, so no other
    // connection sees the tables without them.
    for (const QString& sql : disparadores) ASSERT_EQ(ejecuta(sql.toUtf8()), "");
    // The identity counters past the keys written.
    for (const char* tabla : kTablasGeneradas)
        if (tabla != QByteArrayView("TA_CCOSTO"))
            ASSERT_EQ(ejecuta(QByteArray("UPDATE __tsql_identity SET last = (SELECT MAX(\"") +
                              (tabla == QByteArrayView("MA_UNIDARIOS") ? "IDREGISTRO" : "ID") + "\") FROM \"" +
                              tabla + "\") WHERE tbl = '" + tabla + "'"),
                      "");
    // Has to follow the inserts, since it measures the tables as they are at this moment.
    ASSERT_EQ(ejecuta("ANALYZE"), "");
    ASSERT_EQ(ejecuta("COMMIT"), "");
}

// Only gathers text for reading and judges nothing; a text from which no statement is caught gives
// an empty string.
QString PlanesDe(const QString& sql) {
    Conexion cn;
    QString t;
    for (const QString& s : sentenciasDe(cn, sql)) t += QStringLiteral("\n  %1\n").arg(s) + texto(plan(cn.db, s));
    return t;
}

namespace {

// Each SQLite statement the engine runs for each of the statements, with its plan and the tables its names stand for.
void CadaPlan(const QList<SentenciaPlan>& sentencias,
              const std::function<void(const SentenciaPlan&, const QString&, const QList<LineaPlan>&,
                                       const QHash<QString, QSet<QString>>&)>& mira) {
    Conexion cn;
    for (const SentenciaPlan& s : sentencias) {
        SCOPED_TRACE(s.caso.toStdString());
        const QStringList enSqlite = sentenciasDe(cn, s.sql);
        // Without this, a statement that failed early or was never caught would pass both checks
        // with no plan looked at.
        EXPECT_FALSE(enSqlite.isEmpty()) << "the engine ran nothing that reads the company's tables:\n  "
                                         << s.sql.toStdString();
        for (const QString& e : enSqlite) mira(s, e, plan(cn.db, e), tablasDeNombres(cn.db, e));
    }
}

}  // namespace

void EsperaPlanesConIndices(const QList<SentenciaPlan>& sentencias) {
    CadaPlan(sentencias, [](const SentenciaPlan& s, const QString& e, const QList<LineaPlan>& lineas,
                            const QHash<QString, QSet<QString>>& tablas) {
        for (int i = 0; i < lineas.size(); ++i) {
            // Each line is judged within its whole plan, as what makes a read bad is the loops and
            // subqueries around it.
            const QString porque = falla(lineas, i, tablas, s.selectiva);
            EXPECT_TRUE(porque.isEmpty()) << s.caso.toStdString() << ": " << lineas[i].detalle.toStdString() << ": "
                                          << porque.toStdString() << "\n  " << e.toStdString() << "\n"
                                          << texto(lineas).toStdString();
        }
    });
}

void EsperaConsultasSoloDeLaPagina(const QList<SentenciaPlan>& sentencias) {
    CadaPlan(sentencias, [](const SentenciaPlan& s, const QString& e, const QList<LineaPlan>& lineas,
                            const QHash<QString, QSet<QString>>& tablas) {
        for (const LineaPlan& orden : lineas) {
            // Two separate searches because SQLite also words a partial sort as "USE TEMP B-TREE
            // FOR LAST TERM OF ORDER BY". Sorts for GROUP BY or DISTINCT alone are passed over.
            if (!orden.detalle.contains(QLatin1String("TEMP B-TREE FOR")) ||
                !orden.detalle.contains(QLatin1String("ORDER BY")))
                continue;
            // The rows sorted are a list's when the level's first loop searches one key equal to the list's
            // values (a NOT IN list filters a loop over the whole table instead).
            static const QRegularExpression porClave(QStringLiteral("^SEARCH .*\\(\\w+=\\?\\)$"));
            bool porFila = false, grandes = false, lista = false;
            const LineaPlan* primera = nullptr;
            for (const LineaPlan& l : lineas) {
                // Only steps at the sort's own level produce the rows it sorts; those inside a
                // nested subquery have another parent.
                if (l.padre != orden.padre) continue;
                porFila |= l.detalle.startsWith(QLatin1String("CORRELATED SCALAR SUBQUERY"));
                grandes |= grande(l, tablas);
                lista |= l.detalle.startsWith(QLatin1String("LIST SUBQUERY"));
                // The outermost loop decides how many rows reach the sort, so it alone is tested
                // for the key search.
                if (!primera && lectura().match(l.detalle).hasMatch()) primera = &l;
            }
            // "SEARCH c USING INDEX x (ID=?)" matches porClave; "(TC=? AND ID=?)" and "(ID>?)" do
            // not. The LIST SUBQUERY at the same level is needed too, since the plan writes a
            // search on a single value in the same way.
            const bool claves = lista && primera && porClave.match(primera->detalle).hasMatch();
            // Fails only with all three: a correlated scalar subquery, a large table at that
            // level, and rows not picked by a list of keys.
            EXPECT_FALSE(porFila && grandes && !claves)
                << s.caso.toStdString() << ": a subquery run for every row it sorts\n  " << e.toStdString() << "\n"
                << texto(lineas).toStdString();
        }
    });
}
