#pragma once
// Readable names for the rows of a parameterized table: "<index>_<what the row tests>".
#include <cctype>
#include <string>

inline std::string caseName(size_t index, const char* what) {
    std::string name = std::to_string(index) + '_';
    for (const char* p = what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}
