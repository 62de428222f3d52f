#pragma once
// The handler boundary. Every event handler of a form or user control runs inside RunHandler:
// - a vb::Error leaving it goes to the error report (the reporter installed by the program; by default a critical
//   message box through the seam) and the program goes on;
// - anything else (the end of the program or an unscripted prompt under a scripted operator, a failed test
//   assertion thrown as an exception) never unwinds through Qt's event loop: it is kept as pending, handlers are not
//   run while one is pending, and it is thrown again at the next safe point (CheckPending), which the platform's
//   calls made from form code (Show, SetFocus, writes that raise events, DoEvents, ...) and the form driver of the
//   tests pass after every action. So a test that presses a key sees EndProgram as if the key press had thrown it.
#include "platform/vb/Error.h"

#include <QObject>
#include <QString>
#include <functional>
#include <type_traits>
#include <utility>

namespace vb {

// Reports a vb::Error that left a handler. `where` names the handler ("frmX.cmdAceptar_Click").
using ErrorReporter = std::function<void(const Error& error, const QString& where)>;
// Installs the reporter (an empty one: back to the default critical message box).
void SetErrorReporter(ErrorReporter reporter);
void ReportHandlerError(const Error& error, const QString& where);

// Runs one handler inside the boundary; nothing runs while an escape is pending.
void RunHandler(const QString& where, const std::function<void()>& body);
// How many handlers are running (nested); 0 outside any.
int HandlerDepth();
// Whether an exception left a handler and waits to be thrown again.
bool HandlerEscapePending();
// Throws the pending exception again (and clears it); does nothing when none is pending.
void CheckPending();
// Forgets a pending exception (tests' reset).
void ClearPending();

namespace detail {

template <typename T>
struct MemberClass;
template <typename R, typename C, typename... A>
struct MemberClass<R (C::*)(A...)> {
    using type = C;
};
template <typename R, typename C, typename... A>
struct MemberClass<R (C::*)(A...) const> {
    using type = C;
};

// The callable that runs `handler` with the signal's arguments (and `prefix...` before them, the Index of an
// array element). A member function is called on `receiver`.
template <typename Handler, typename... Prefix>
auto bindHandler(QObject* receiver, Handler handler, Prefix... prefix) {
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        using C = typename MemberClass<Handler>::type;
        C* object = dynamic_cast<C*>(receiver);
        return [object, handler, prefix...](auto&&... args) { (object->*handler)(prefix..., args...); };
    } else {
        return [handler, prefix...](auto&&... args) { handler(prefix..., args...); };
    }
}

}  // namespace detail

// Connects a signal of `sender` to a handler run inside the boundary, for as long as `receiver` lives.
// `handler` is a member function of `receiver`'s class or any callable taking the signal's arguments (after
// `prefix...`). `where` names the handler in the error report.
template <typename Sender, typename Signal, typename Handler, typename... Prefix>
QMetaObject::Connection ConnectHandler(Sender* sender, Signal signal, QObject* receiver, Handler handler,
                                       const QString& where, Prefix... prefix) {
    auto call = detail::bindHandler(receiver, handler, prefix...);
    return QObject::connect(sender, signal, receiver, [call, where](auto&&... args) {
        RunHandler(where, [&] { call(args...); });
    });
}

}  // namespace vb
