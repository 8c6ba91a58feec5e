#pragma once
// The dialog templates and the programs speak UTF-8; Windows speaks UTF-16.

#include <string>
#include <string_view>

namespace dlg::win32 {

// Invalid UTF-8 becomes U+FFFD, so a text always shows as something.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

}  // namespace dlg::win32
