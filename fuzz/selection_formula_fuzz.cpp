// libFuzzer target for the record-selection formulas: any text must parse to a condition or raise vb::Error,
// with no crash, hang or sanitizer report. Built by fuzz/build.sh with clang; not part of the main build.
#include "platform/report/SelectionFormula.h"
#include "platform/vb/Error.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const report::SelectionFormula f = report::SelectionFormula::parse(text);
        volatile qsizetype seen = f.fields().size();
        seen = seen + f.toSql([](const report::FieldRef& r) { return r.table + u'.' + r.field; }).size();
        (void)seen;
    } catch (const vb::Error&) {
    }
    try {
        (void)report::parseSortField(text);
    } catch (const vb::Error&) {
    }
    return 0;
}
