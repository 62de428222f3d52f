#pragma once
// Error numbers of the common controls' collections (Buttons, ButtonMenus, the code-search list's rows).
namespace vb::err {
constexpr int IndexOutOfBounds = 35600;  // an index past the collection's ends
constexpr int ElementNotFound = 35601;   // a key no element has
}  // namespace vb::err
