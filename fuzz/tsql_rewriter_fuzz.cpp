// libFuzzer target for the T-SQL rewriter: any text must split and rewrite to SQLite statements or fail with a
// vb::Error, with no crash, hang, stack overflow or sanitizer report. Built by fuzz/build.sh with clang.
#include "platform/tsql/Session.h"
#include "platform/vb/Error.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    size_t seen = 0;
    QStringList statements;
    try {
        statements = tsql::splitBatch(text);
    } catch (const vb::Error& e) {
        seen += size_t(e.description.size());
    }
    for (const QString& s : statements) {
        try {
            seen += size_t(tsql::rewrite(s).size());
        } catch (const vb::Error& e) {
            seen += size_t(e.description.size());
        }
    }
    // The whole text as one statement too: the splitter keeps nested IF and BEGIN apart, the planner does not.
    try {
        seen += size_t(tsql::rewrite(text).size());
    } catch (const vb::Error& e) {
        seen += size_t(e.description.size());
    }
    volatile size_t sink = seen;
    (void)sink;
    return 0;
}
