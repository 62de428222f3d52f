#pragma once
// Fixture of the form tests: every process-wide object reset, a copy of the demo database in the test's program
// folder (the template is made once per test process), gDB connected to it as the demo administrator, the error
// report of handlers installed, and the scripted operator of UnidariosTest.
#include "FormDriver.h"
#include "TestEnv.h"

#include "platform/vb/Variant.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Puts back every process-wide object: the data objects gDB and gDBEstadisticas, the login dialog's factory, the
// run-wide globals, the report object, the program's globals (App, Command$, the mouse pointer), the regional
// settings, the default form instances, a pending handler escape, the error reporter (AvisoError), the code-search
// provider (the data layer's, as at start); installs the operator (nullptr: the Qt one) and the program folder
// (empty: the environment's choice).
void ResetProcessState(ui::Operator* op = nullptr, const QString& programFolder = QString());

// Copies the demo database (made once per process from resources/) into `folder` as <name>.db.
void CopyDemoDatabase(const QString& folder, const QString& name = QStringLiteral("EMPRESA"));

class FormTest : public UnidariosTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens gDB on the test's demo database as the demo administrator (SetUp does it).
    void connectDemo();
    // Schema changes on the test's database through a connection of its own, as a DBA would make them.
    void sqliteDirecto(const char* sql);
    // The first column of the first row read through a connection of its own, as another workstation reads the
    // file: the bytes SQLite holds (a number as SQLite writes it); nullopt for Null or no row.
    std::optional<QByteArray> leeDirecto(const QString& sql);
    // A statement through gDB, as the program sends it.
    static void ejecuta(const QString& sql);
    // The first column of the first row through gDB; Empty when there is none.
    static vb::Variant valor(const QString& sql);
};
