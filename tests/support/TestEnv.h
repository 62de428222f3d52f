#pragma once
// Base fixture: a fresh program folder in a temporary directory and a scripted operator for each test.
// A prompt the test did not script fails the test.
#include "platform/ui/ScriptedOperator.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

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
