// libFuzzer target for the rich-text reader: any column text must read to HTML or raise vb::Error, with no
// crash, hang or sanitizer report. Built by fuzz/build.sh with clang; not part of the main build.
#include "platform/report/RichText.h"
#include "platform/vb/Error.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Half the inputs are read as RTF whatever they start with, so the reader is reached at once.
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (size % 2 == 0) text.prepend(QStringLiteral("{\\rtf1 "));
    try {
        volatile qsizetype seen = report::richTextToHtml(text).size();
        (void)seen;
    } catch (const vb::Error&) {
    }
    return 0;
}
