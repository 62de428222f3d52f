#pragma once
// The fixture of the tests that reach the database: every process-wide object reset, a copy of the demo database in
// the test's program folder, gDB connected to it as the demo administrator, the error report of handlers installed,
// and the scripted operator of UnidariosTest. The data tests know it as BaseDemoTest. Tests reset process-wide
// objects only through these fixtures.
#include "FormDriver.h"
#include "TestEnv.h"

#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ConnectionString.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Variant.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Puts back every process-wide object: the platform's (ResetPlatformState: the operator, nullptr for the Qt one; the
// program folder, empty for the environment's choice; the default form instances, a pending handler escape, the
// program's globals, the regional settings), the data objects gDB and gDBEstadisticas, the run-wide globals, the
// field/value list and every service (ReiniciaServicios: the report object with its preview windows, the lookup
// object, the login dialog's factory, ...); then installs the error report of handlers (AvisoError) and the data
// layer's code search.
void ResetProcessState(ui::Operator* op = nullptr, const QString& programFolder = QString());

// Copies the demo database into `folder` as <name>.db. The template is made once per build of the test program and
// schema, in the build's artefacts folder, and shared by every test process of it.
void CopyDemoDatabase(const QString& folder, const QString& name = QStringLiteral("EMPRESA"));

// After a test: ResetProcessState, then no service installed and the clocks tests fix back on the real day.
void ClearProcessState(ui::Operator* op, const QString& programFolder);

// Fixture of the tests that need every process-wide object put back and no database: ResetProcessState before the
// test, ClearProcessState after it, and the scripted operator of UnidariosTest.
class ProcessTest : public UnidariosTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

class FormTest : public ProcessTest {
public:
    // `conectado` false: the test starts with the demo database copied and fresh data objects, none connected.
    explicit FormTest(bool conectado = true) : conectado_(conectado) {}

protected:
    void SetUp() override;
    // Fresh data objects, none connected, as the program starts: each case of a connection test starts from them.
    static void sinConexion();
    // Opens gDB on the test's demo database as the demo administrator (SetUp does it).
    void connectDemo();
    // Opens `db` on the embedded database `base` of the program folder (made from the schema scripts when missing).
    static void conecta(DB_Dll& db, const QString& base);
    // Schema changes on the test's database through a connection of its own, as a DBA would make them.
    void sqliteDirecto(const char* sql);
    // The first column of the first row read through a connection of its own, as another workstation reads the
    // file: the bytes SQLite holds (a number as SQLite writes it); nullopt for Null or no row.
    std::optional<QByteArray> leeDirecto(const QString& sql);
    // A statement through gDB, as the program sends it.
    static void ejecuta(const QString& sql);
    // The first column of the first row; Empty when there is none.
    static vb::Variant consulta(const QString& sql, ado::Connection cn = gDB().gCnn);
    static vb::Variant valor(const QString& sql) { return consulta(sql); }
    static int cuenta(const QString& sql, ado::Connection cn = gDB().gCnn) { return vb::CLng(consulta(sql, cn)); }

private:
    bool conectado_;
};

using BaseDemoTest = FormTest;
