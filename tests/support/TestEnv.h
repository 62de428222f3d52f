#pragma once
// Base fixture: a fresh program folder in a temporary directory, a scripted operator and the program's clock set
// to a known day for each test. A prompt the test did not script fails the test.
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
