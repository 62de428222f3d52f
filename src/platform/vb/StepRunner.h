#pragma once
// The error protocol of the original language: each step runs in turn; when one fails with a vb::Error, the
// reporter is asked what to do and answers as a message box does: 4 (Retry) runs the failing step again,
// 5 (Ignore) goes on with the next step, anything else leaves. "Errors are ignored step by step" is the same
// runner with ignoreErrors as the reporter. Only vb::Error is caught: anything else, and the end of the program,
// goes through.
#include "platform/vb/Error.h"
#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace vb {

// A callable borrowed for the length of one call, without copying it or allocating: steps written in place as a
// braced list and the reporter live until the runner returns. Never store one beyond the statement that made it.
template <typename Signature>
class CallRef;

template <typename R, typename... Args>
class CallRef<R(Args...)> {
public:
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, CallRef> &&
                                                      std::is_invocable_r_v<R, F&, Args...>>>
    CallRef(F&& f) noexcept {  // NOLINT: converts implicitly, as std::function does
        using T = std::remove_reference_t<F>;
        if constexpr (std::is_function_v<T>) {
            target_.function = reinterpret_cast<void (*)()>(&f);
            call_ = [](Target t, Args... args) -> R {
                if constexpr (std::is_void_v<R>)
                    reinterpret_cast<T*>(t.function)(std::forward<Args>(args)...);
                else
                    return reinterpret_cast<T*>(t.function)(std::forward<Args>(args)...);
            };
        } else {
            target_.object = const_cast<void*>(static_cast<const void*>(std::addressof(f)));
            call_ = [](Target t, Args... args) -> R {
                if constexpr (std::is_void_v<R>)
                    (*static_cast<T*>(t.object))(std::forward<Args>(args)...);
                else
                    return (*static_cast<T*>(t.object))(std::forward<Args>(args)...);
            };
        }
    }
    R operator()(Args... args) const { return call_(target_, std::forward<Args>(args)...); }

private:
    union Target {
        void* object;
        void (*function)();
    };
    Target target_;
    R (*call_)(Target, Args...);
};

using Step = std::function<void()>;
using Reporter = std::function<int(const Error&)>;
using StepRef = CallRef<void()>;
using ReporterRef = CallRef<int(const Error&)>;

namespace step {
constexpr int Retry = 4;
constexpr int Next = 5;
}  // namespace step

// 0 when every step ran or was passed over; otherwise the answer that left. Reporters answer with message box
// codes (1..7), so 0 is never a leaving answer.
int runSteps(std::initializer_list<StepRef> steps, ReporterRef report);
int runSteps(const std::vector<Step>& steps, ReporterRef report);

// The reporter of "errors are ignored step by step": answers 5 to every error.
int ignoreErrors(const Error& error);

}  // namespace vb
