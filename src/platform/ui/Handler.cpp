/*
 * Keeps exceptions of event handlers from unwinding through Qt. RunHandler runs the body, sends
 * errors to the reporter and stores other escapes in one shared Boundary; CheckPending later
 * throws the stored one from ordinary code. When that happens inside an outer handler, its own
 * RunHandler catches the exception again, so the end of the program travels outward level by
 * level.
 */
#include "platform/ui/Handler.h"

#include "platform/ui/Operator.h"
#include "platform/ui/QtOperator.h"
#include "platform/ui/ScriptedOperator.h"

#include <QMetaMethod>
#include <exception>

namespace vb {

namespace {

struct Boundary {
    ErrorReporter reporter;
    std::exception_ptr pending;
    int depth = 0;
};

// Counts by scope, so the depth comes back down however the handler ends; a handler run from
// within another sees 2.
struct Depth {
    explicit Depth(int& d) : d(d) { ++d; }
    ~Depth() { --d; }
    int& d;
};

Boundary& boundary() {
    static Boundary b;
    return b;
}

void defaultReport(const Error& error, const QString& where) {
    QString text = QStringLiteral("Error %1: %2").arg(error.number).arg(error.description);
    if (!where.isEmpty()) text += QStringLiteral("\n(%1)").arg(where);
    ui::MsgBox(text, ui::vbCritical, error.source);
}

}  // namespace

void SetErrorReporter(ErrorReporter reporter) { boundary().reporter = std::move(reporter); }

void ReportHandlerError(const Error& error, const QString& where) {
    if (boundary().reporter)
        boundary().reporter(error, where);
    else
        defaultReport(error, where);
}

void RunHandler(const QString& where, const std::function<void()>& body) {
    Boundary& b = boundary();
    // Until the stored exception is thrown, later handlers are skipped, so it cannot be
    // overwritten by theirs.
    if (b.pending) return;
    const Depth depth(b.depth);
    try {
        body();
    } catch (const Error& e) {
        try {
            ReportHandlerError(e, where);
        } catch (...) {
            // Reporting can itself throw, for example when the message box is an unexpected prompt
            // under a scripted operator.
            b.pending = std::current_exception();
        }
    } catch (const ui::ProgramEnded&) {
        // Caught ahead of the general case so that it stays pending under the Qt operator too,
        // instead of being reported as an internal error.
        b.pending = std::current_exception();
    } catch (const ui::UnexpectedPrompt&) {
        b.pending = std::current_exception();
    } catch (...) {
        // Under test, whatever else left the handler (a failed lookup of the test's own) goes to the test; in
        // use, it is reported as an error and the program goes on.
        const std::exception_ptr escaped = std::current_exception();
        if (!dynamic_cast<ui::QtOperator*>(&ui::currentOperator())) {
            b.pending = escaped;
            return;
        }
        QString what = QStringLiteral("Error interno");
        try {
            std::rethrow_exception(escaped);
        } catch (const std::exception& e) {
            what = QString::fromLocal8Bit(e.what());
        } catch (...) {
        }
        try {
            ReportHandlerError(Error(51, what), where);
        } catch (...) {
            b.pending = std::current_exception();
        }
    }
}

int HandlerDepth() { return boundary().depth; }

bool HandlerEscapePending() { return bool(boundary().pending); }

void CheckPending() {
    Boundary& b = boundary();
    if (!b.pending) return;
    std::exception_ptr p = b.pending;
    // Cleared before the throw; left set, it would block every later handler and be thrown again
    // at the next check.
    b.pending = nullptr;
    std::rethrow_exception(p);
}

void ClearPending() { boundary().pending = nullptr; }

}  // namespace vb
