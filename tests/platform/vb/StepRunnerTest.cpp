/*
 * Checks how runSteps drives a list of steps when one of them raises a runtime error. The error
 * goes to a handler whose answer decides: retry runs the same step again, ignore moves on to the
 * next, and abort ends the run and is returned. One handler asks through a message box that the
 * scripted operator answers, while ignoreErrors lets the run go on. Other exceptions pass through
 * to the caller.
 */
#include "TestEnv.h"
#include "VbTest.h"

#include "platform/ui/Operator.h"
#include "platform/vb/StepRunner.h"

using namespace vb;

using StepRunnerTest = UnidariosTest;

namespace {
// The reporter the system uses: the error in a message box, the operator's answer decides.
int askOperator(const Error& e) {
    return ui::MsgBox(e.description, ui::vbAbortRetryIgnore + ui::vbCritical, QStringLiteral("Aviso al operador"));
}
}  // namespace

TEST_F(StepRunnerTest, RetryThenNextThenLeaveInOrder) {
    QStringList trace;
    int attempts = 0;
    // The answers are set up before the run, in the order the errors will occur.
    op.answer(ui::vbRetry, "primero").answer(ui::vbIgnore, "segundo").answer(ui::vbAbort, "tercero");
    const int answer = runSteps({
                                    [&] {
                                        trace << QString("1.%1").arg(++attempts);
                                        // Only the first attempt fails, so the retry completes the
                                        // step and the run moves on to the second.
                                        if (attempts == 1) vb::raise(err::FileNotFound, "primero");
                                    },
                                    [&] {
                                        trace << "2";
                                        vb::raise(err::Overflow, "segundo");
                                    },
                                    [&] {
                                        trace << "3";
                                        vb::raise(err::TypeMismatch, "tercero");
                                    },
                                    [&] { trace << "4"; },
                                },
                                askOperator);
    EXPECT_EQ(answer, ui::vbAbort);
    EXPECT_EQ(trace, QStringList({"1.1", "1.2", "2", "3"}));
    ASSERT_EQ(op.prompts().size(), 3);
    EXPECT_EQ(op.prompts()[0].title, "Aviso al operador");
}

TEST_F(StepRunnerTest, IgnoringErrorsRunsEveryStep) {
    QStringList trace;
    std::vector<Step> steps;
    // i is captured by value because the steps run after the loop has ended.
    for (int i = 1; i <= 3; ++i)
        steps.push_back([&trace, i] {
            trace << QString::number(i);
            if (i != 3) vb::raise(err::FileNotFound);
        });
    EXPECT_EQ(runSteps(steps, ignoreErrors), 0);
    EXPECT_EQ(trace, QStringList({"1", "2", "3"}));
    // An empty list also gives 0, as a run without an abort does.
    EXPECT_EQ(runSteps({}, ignoreErrors), 0);
}

TEST_F(StepRunnerTest, OnlyRuntimeErrorsAreCaught) {
    QStringList trace;
    op.answer(ui::vbOK);
    // EndProgram leaves as ProgramEnded, which ignoreErrors never gets to answer, so the second
    // step does not run and trace stays empty.
    EXPECT_THROW(runSteps({[] {
                               ui::MsgBox("fin");
                               ui::EndProgram(2);
                           },
                           [&] { trace << "después"; }},
                          ignoreErrors),
                 ui::ProgramEnded);
    EXPECT_THROW(runSteps({[] { throw std::runtime_error("x"); }}, ignoreErrors), std::runtime_error);
    EXPECT_TRUE(trace.isEmpty());
}
