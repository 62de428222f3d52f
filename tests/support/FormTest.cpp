/*
 * Prepares and restores the state that database tests of one process share, and gives them a
 * private database file each. Set-up runs from the base outward: process-wide objects are reset, a
 * cached template is copied into the test's program folder, and gDB is opened on that copy.
 * Tear-down resets the same objects again. Besides the helpers that go through gDB, two open the
 * file directly with SQLite, so a test can change or read it independently of the program's own
 * data layer.
 */
#include "FormTest.h"

#include "Servicios.h"

#include "cash/GrabarMovimientoCaja.h"
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "data/ListaCampos.h"
#include "fleet/FrmPrincipalUnidarios.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/EmbeddedDatabase.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/App.h"
#include "widgets/FrmMsgBox.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

void ResetProcessState(ui::Operator* op, const QString& programFolder) {
    ResetPlatformState(op, programFolder);
    ReiniciaObjetosDatos();
    ReiniciaGlobales();
    gCamposValores().clear();
    gAntesDeConfirmarMovimiento() = nullptr;
    // Services are all dropped before two are put back, so whatever an earlier test installed
    // cannot survive beside them.
    ReiniciaServicios();
    InstalaServicios(ServicioAvisoError | ServicioBusquedaCodigo);
}

void ClearProcessState(ui::Operator* op, const QString& programFolder) {
    ResetProcessState(op, programFolder);
    // The reset just made has installed two services again, so they have to be taken out after it,
    // not before.
    ReiniciaServicios();
    SetHoyPrincipal({});
    SetRelojMensajeTemporal({});
}

namespace {

// Names what the template is made from: the schema scripts (names and contents), the test program that makes it
// (its engine may have changed since) and the day (the demo company's dates follow the day it is made).
QString DemoTemplateKey() {
    QCryptographicHash h(QCryptographicHash::Sha256);
    const QString schema = vb::App::resourcesPath() + QStringLiteral("/schema");
    QStringList files;
    for (QDirIterator it(schema, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) files << it.next();
    // The directory iterator promises no order, and the hash depends on it: without the sort, the
    // same schema could give different keys.
    files.sort();
    for (const QString& f : files) {
        QFile file(f);
        if (!file.open(QIODevice::ReadOnly)) continue;
        h.addData(QDir(schema).relativeFilePath(f).toUtf8());
        // The zero byte marks where a name or a content ends. Without it, file "a" holding "bc"
        // and file "ab" holding "c" would hash alike.
        h.addData(QByteArray(1, '\0'));
        h.addData(file.readAll());
        h.addData(QByteArray(1, '\0'));
    }
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // Size and modification time stand for the program's content, so a rebuilt test program gets a
    // new key without its whole file being read.
    h.addData(QByteArray::number(program.size()) + ' ' +
              QByteArray::number(program.lastModified().toMSecsSinceEpoch()) + ' ' +
              QDate::currentDate().toString(Qt::ISODate).toLatin1());
    return QString::fromLatin1(h.result().toHex().left(16));
}

}  // namespace

void CopyDemoDatabase(const QString& folder, const QString& name) {
    // One folder per test program, holding only the template of its current build: templates of earlier builds go.
    static const QString made = [&] {
        // Runs once per process, so the key is fixed at the first call: a run that passes midnight
        // keeps the template of the day it began.
        const QString programs = TestArtefactsFolder() + QStringLiteral("/demo-db/") +
                                 QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        const QString key = DemoTemplateKey();
        QDir().mkpath(programs + QLatin1Char('/') + key);
        for (const QString& old : QDir(programs).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (old != key) QDir(programs + QLatin1Char('/') + old).removeRecursively();
        return programs + QLatin1Char('/') + key + QLatin1Char('/');
    }();
    const QString source = made + name + QStringLiteral(".db");
    // Made under the engine's creation lock: the first process of a parallel run makes it, the others wait for it.
    tsql::Diagnostic problem;
    // Asked on every call, unlike the folder above, because `name` may differ between calls.
    if (!ado::embedded::ensureCreated(source, name, &problem))
        throw std::runtime_error("demo database: " + problem.message.toStdString());
    const QString target = folder + QLatin1Char('/') + name + QStringLiteral(".db");
    // QFile::copy refuses to overwrite, so a copy left from before must go first.
    QFile::remove(target);
    if (!QFile::copy(source, target)) throw std::runtime_error("cannot copy the demo database");
    // The copy takes over the template's permissions; the test needs to write to its own file
    // whatever those are.
    QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void ProcessTest::SetUp() {
    UnidariosTest::SetUp();
    ResetProcessState(&op, programFolder());
}

void ProcessTest::TearDown() {
    // Read before the clean-up, which discards a pending escape, and reported after it, so a
    // failing test still leaves clean state to the next one.
    const bool pending = vb::HandlerEscapePending();
    ClearProcessState(&op, programFolder());
    EXPECT_FALSE(pending) << "a handler left an exception nobody collected";
    UnidariosTest::TearDown();
}

void FormTest::SetUp() {
    ProcessTest::SetUp();
    // The copy must be in place before connecting, since gDB opens the file found in the program
    // folder.
    CopyDemoDatabase(programFolder());
    if (conectado_)
        connectDemo();
    else
        gGlobales().gUsuarioLogeado = QStringLiteral("OPERADOR");
}

void FormTest::sinConexion() { ReiniciaObjetosDatos(); }

void FormTest::connectDemo() {
    gGlobales().gUsuarioLogeado = QStringLiteral("OPERADOR");
    conecta(gDB(), QStringLiteral("EMPRESA"));
}

void FormTest::conecta(DB_Dll& db, const QString& base) {
    db.gServidor = ado::embeddedServer();
    db.gDBName = base;
    db.gUsuario = base;
    db.gUserPassWord = base;
    db.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(db.gOpenFlag);
}

void FormTest::sqliteDirecto(const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(programFolder() + "/EMPRESA.db").constData(), &db), SQLITE_OK);
    // Waits up to 5000 ms for a lock held by another connection, such as gDB's, before giving up.
    sqlite3_busy_timeout(db, 5000);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

std::optional<QByteArray> FormTest::leeDirecto(const QString& sql) {
    sqlite3* db = nullptr;
    std::optional<QByteArray> leido;
    if (sqlite3_open_v2(QFile::encodeName(programFolder() + "/EMPRESA.db").constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK) {
        // ADD_FAILURE instead of ASSERT, which gtest allows only in functions returning void. The
        // handle is closed even after a failed open, as SQLite requires.
        ADD_FAILURE() << sqlite3_errmsg(db);
        sqlite3_close(db);
        return leido;
    }
    sqlite3_busy_timeout(db, 5000);
    // The program's collations are its own: this reader compares bytes wherever the schema names one.
    sqlite3_collation_needed(db, nullptr, [](void*, sqlite3* c, int, const char* nombre) {
        sqlite3_create_collation(c, nombre, SQLITE_UTF8, nullptr, [](void*, int na, const void* a, int nb, const void* b) {
            // Compares the common length first, then the lengths: "ab" against "abc" gives 0, then
            // 2 - 3 = -1, so the shorter sorts first.
            const int r = std::memcmp(a, b, size_t(std::min(na, nb)));
            return r != 0 ? r : na - nb;
        });
    });
    sqlite3_stmt* st = nullptr;
    const QByteArray texto = sql.toUtf8();
    if (sqlite3_prepare_v2(db, texto.constData(), int(texto.size()), &st, nullptr) != SQLITE_OK)
        ADD_FAILURE() << sqlite3_errmsg(db) << "\n" << texto.constData();
    else if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
        leido = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
    // The bytes were copied above, since finalizing frees SQLite's buffer. It also has to precede
    // the close, which fails while a statement is open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return leido;
}

void FormTest::ejecuta(const QString& sql) { gDB().gCnn.Execute(sql); }

vb::Variant FormTest::consulta(const QString& sql, ado::Connection cn) {
    ado::Recordset rs = cn.Execute(sql);
    return rs.Eof() ? vb::Variant() : rs.Fields(0).Value();
}
