// libFuzzer target for the JSON reader: any text must read to a tree or Nothing, with no crash, hang or
// sanitizer report. Built by fuzz/build.sh with clang; not part of the main build.
#include "json/JSON.h"

#include <cstddef>
#include <cstdint>

namespace {

// Touches every value of the tree, so a broken item would be found by the sanitizers.
size_t walk(const vb::Item& item) {
    if (const auto d = item.dictionary()) {
        size_t n = 1;
        for (const vb::Item& v : d->Items()) n += walk(v);
        return n + size_t(d->Keys().join(QString()).size());
    }
    if (const auto c = item.collection()) {
        size_t n = 1;
        for (const vb::Item& v : *c) n += walk(v);
        return n;
    }
    if (item.isNothing()) return 0;
    const vb::Variant& v = item.value();
    if (v.isString()) return size_t(v.stringValue().size());
    if (v.type() == vb::VarType::Decimal) return size_t(v.decimalValue().toString().size());
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString utf8 = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    volatile size_t seen = walk(JSON::ParseText(utf8)) + size_t(JSON::LastErrors().size());
    // Even sizes also as raw UTF-16, to reach lone surrogates and every code unit.
    if (size % 2 == 0) {
        const QString utf16(reinterpret_cast<const QChar*>(data), qsizetype(size / 2));
        seen = seen + walk(JSON::ParseText(utf16));
    }
    (void)seen;
    return 0;
}
