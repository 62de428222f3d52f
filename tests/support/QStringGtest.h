#pragma once
// gtest shows a QString that fails an expectation as its text, in quotes. Defined once here: test sources of one
// folder are compiled in batches, so a copy per file would clash.
#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
