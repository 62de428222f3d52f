#pragma once
// Fixture of the shared widgets' tests: every process-wide object put back before and after, and the timed box's
// real clock back in force.
#include "FormTest.h"
#include "widgets/FrmMsgBox.h"

class WidgetsTest : public UnidariosTest {
protected:
    void SetUp() override {
        UnidariosTest::SetUp();
        ResetProcessState(&op, programFolder());
    }
    void TearDown() override {
        const bool pending = vb::HandlerEscapePending();
        ClearProcessState(&op, programFolder());
        EXPECT_FALSE(pending) << "a handler left an exception nobody collected";
        UnidariosTest::TearDown();
    }
};
