// libFuzzer target for the T-SQL rewriter: any text must split, rewrite to SQLite statements and be cut into its
// shape (values taken out as parameters) or fail with a vb::Error, with no crash, hang, stack overflow or sanitizer
// report. Built by fuzz/build.sh with clang.
#include "platform/tsql/Rewriter.h"
#include "platform/tsql/Session.h"
#include "platform/vb/Error.h"

#include <cstddef>
#include <cstdint>

namespace {

// Every table has the same columns of the types that change a rewrite, so the typing by columns runs too.
tsql::detail::ColumnTypes anyTable(const QString&) {
    using namespace tsql::detail;
    static const ColumnTypes columns = {
        {QStringLiteral("A"), parseType(QStringLiteral("int"))},      {QStringLiteral("B"), parseType(QStringLiteral("money"))},
        {QStringLiteral("C"), parseType(QStringLiteral("varchar(10)"))}, {QStringLiteral("D"), parseType(QStringLiteral("char(5)"))},
        {QStringLiteral("E"), parseType(QStringLiteral("decimal(18,2)"))}, {QStringLiteral("F"), parseType(QStringLiteral("datetime"))},
    };
    return columns;
}

size_t planned(const QString& statement) {
    size_t n = 0;
    try {
        n += size_t(tsql::rewrite(statement).size());
    } catch (const vb::Error& e) {
        n += size_t(e.description.size());
    }
    try {
        n += size_t(tsql::detail::render(*tsql::detail::planFor(statement, anyTable)).size());
    } catch (const vb::Error& e) {
        n += size_t(e.description.size());
    }
    // Its shape: the values taken out, and the plan that binds them.
    tsql::detail::Shape shape;
    if (tsql::detail::shapeOf(statement, shape)) {
        n += size_t(shape.key.size() + shape.values.size());
        try {
            if (const auto p = tsql::detail::planForShape(shape, anyTable)) n += size_t(tsql::detail::render(*p).size());
        } catch (const vb::Error& e) {
            n += size_t(e.description.size());
        }
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    size_t seen = 0;
    QStringList statements;
    try {
        statements = tsql::splitBatch(text);
    } catch (const vb::Error& e) {
        seen += size_t(e.description.size());
    }
    for (const QString& s : statements) seen += planned(s);
    // The whole text as one statement too: the splitter keeps nested IF and BEGIN apart, the planner does not.
    seen += planned(text);
    volatile size_t sink = seen;
    (void)sink;
    return 0;
}
