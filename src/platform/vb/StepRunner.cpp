/*
 * Runs steps in order and lets the reporter decide after each vb::Error; one template serves both
 * kinds of list.
 */
#include "platform/vb/StepRunner.h"

namespace vb {

namespace {

template <typename It>
int run(It first, It last, ReporterRef report) {
    for (It it = first; it != last; ++it) {
        // Repeats only on Retry, with no limit of its own on the attempts.
        for (;;) {
            int answer;
            try {
                (*it)();
                break;
            } catch (const Error& e) {
                // An exception thrown by the reporter itself leaves the runner.
                answer = report(e);
            }
            if (answer == step::Retry) continue;
            if (answer == step::Next) break;
            return answer;
        }
    }
    return 0;
}

}  // namespace

int runSteps(std::initializer_list<StepRef> steps, ReporterRef report) {
    return run(steps.begin(), steps.end(), report);
}

int runSteps(const std::vector<Step>& steps, ReporterRef report) { return run(steps.begin(), steps.end(), report); }

int ignoreErrors(const Error&) { return step::Next; }

}  // namespace vb
