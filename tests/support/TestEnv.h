#pragma once
// Base fixture: a fresh program folder in a temporary directory, a scripted operator, the program's clock set to a
// known day and the platform's state reset (ResetPlatformState) for each test. A prompt the test did not script, and
// an exception that left a handler and was never collected, fail the test.
#include "platform/ui/ScriptedOperator.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The moment the program's clock starts at in every test (Tuesday 15/12/2026 10:00): no test reads the machine's
// calendar. The demo database of the tests is made on that day.
QDateTime InicioRelojPrueba();
// Sets the program's clock to start at `inicio` and run on from there (the fixture puts the known day back).
void FijaReloj(const QDateTime& inicio);

// The platform's part of the process reset: the operator and the program folder given, a pending handler escape
// forgotten, the default form instances released (and deleted), the program's globals (App, Command$), the regional
// settings and the mouse pointer back at their start, no error report of handlers and no code-search provider
// installed. ResetProcessState (FormTest.h) runs it first.
void ResetPlatformState(ui::Operator* op, const QString& programFolder);

class UnidariosTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The test's program folder (seeded from resources/).
    QString programFolder() const;
    // A path inside the test's temporary folder.
    QString tempFile(const QString& name) const;

    ui::ScriptedOperator op;

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ui::ScopedOperator> scope_;
};
