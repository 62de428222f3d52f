#include "FormTest.h"

#include "data/AvisoError.h"
#include "data/BusquedaCodigoDatos.h"
#include "data/DB_Dll.h"
#include "data/FormularioAcceso.h"
#include "data/Globales.h"
#include "data/ListaCampos.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/EmbeddedDatabase.h"
#include "platform/ado/Recordset.h"
#include "platform/report/ImpresorReportes.h"
#include "platform/ui/FormRef.h"
#include "platform/ui/Globals.h"
#include "platform/vb/App.h"
#include "platform/vb/Regional.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

void ResetProcessState(ui::Operator* op, const QString& programFolder) {
    ui::setOperator(op);
    vb::App::setPath(programFolder);
    vb::ClearPending();
    vb::ReleaseAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReiniciaObjetosDatos();
    setFabricaFormularioAcceso({});
    ReiniciaGlobales();
    gCamposValores().clear();
    report::ReiniciaImpresorReportes();
    vb::App::ResetGlobals();
    vb::Regional::set(vb::Regional::argentina());
    vb::Screen::SetMousePointer(0);
    InstalaAvisoErrorEnFormularios();
    InstalaBusquedaCodigoDatos();
}

void CopyDemoDatabase(const QString& folder, const QString& name) {
    // Made once per test process, copied for every test.
    static QTemporaryDir templates;
    const QString made = templates.path() + QLatin1Char('/') + name + QStringLiteral(".db");
    tsql::Diagnostic problem;
    if (!ado::embedded::ensureCreated(made, name, &problem))
        throw std::runtime_error("demo database: " + problem.message.toStdString());
    const QString target = folder + QLatin1Char('/') + name + QStringLiteral(".db");
    QFile::remove(target);
    if (!QFile::copy(made, target)) throw std::runtime_error("cannot copy the demo database");
    QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void FormTest::SetUp() {
    UnidariosTest::SetUp();
    ResetProcessState(&op, programFolder());
    CopyDemoDatabase(programFolder());
    connectDemo();
}

void FormTest::TearDown() {
    const bool pending = vb::HandlerEscapePending();
    ResetProcessState(&op, programFolder());
    vb::SetErrorReporter({});
    EXPECT_FALSE(pending) << "a handler left an exception nobody collected";
    UnidariosTest::TearDown();
}

void FormTest::connectDemo() {
    DB_Dll& db = gDB();
    db.gServidor = ado::embeddedServer();
    db.gDBName = QStringLiteral("EMPRESA");
    db.gUsuario = QStringLiteral("EMPRESA");
    db.gUserPassWord = QStringLiteral("EMPRESA");
    gGlobales().gUsuarioLogeado = QStringLiteral("OPERADOR");
    db.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(db.gOpenFlag);
}

void FormTest::sqliteDirecto(const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(programFolder() + "/EMPRESA.db").constData(), &db), SQLITE_OK);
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
        ADD_FAILURE() << sqlite3_errmsg(db);
        sqlite3_close(db);
        return leido;
    }
    sqlite3_busy_timeout(db, 5000);
    // The program's collations are its own: this reader compares bytes wherever the schema names one.
    sqlite3_collation_needed(db, nullptr, [](void*, sqlite3* c, int, const char* nombre) {
        sqlite3_create_collation(c, nombre, SQLITE_UTF8, nullptr, [](void*, int na, const void* a, int nb, const void* b) {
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
    sqlite3_finalize(st);
    sqlite3_close(db);
    return leido;
}

void FormTest::ejecuta(const QString& sql) { gDB().gCnn.Execute(sql); }

vb::Variant FormTest::valor(const QString& sql) {
    ado::Recordset rs = gDB().gCnn.Execute(sql);
    return rs.Eof() ? vb::Variant() : rs.Fields(0).Value();
}
