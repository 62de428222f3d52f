#pragma once
// The error protocol of the original language: each step runs in turn; when one fails with a vb::Error, the
// reporter is asked what to do and answers as a message box does: 4 (Retry) runs the failing step again,
// 5 (Ignore) goes on with the next step, anything else leaves. "Errors are ignored step by step" is the same
// runner with ignoreErrors as the reporter. Only vb::Error is caught: anything else, and the end of the program,
// goes through.
#include "platform/vb/Error.h"
#include <functional>
#include <initializer_list>
#include <vector>

namespace vb {

using Step = std::function<void()>;
using Reporter = std::function<int(const Error&)>;

namespace step {
constexpr int Retry = 4;
constexpr int Next = 5;
}  // namespace step

// 0 when every step ran or was passed over; otherwise the answer that left. Reporters answer with message box
// codes (1..7), so 0 is never a leaving answer.
int runSteps(std::initializer_list<Step> steps, const Reporter& report);
int runSteps(const std::vector<Step>& steps, const Reporter& report);

// The reporter of "errors are ignored step by step": answers 5 to every error.
int ignoreErrors(const Error& error);

}  // namespace vb
