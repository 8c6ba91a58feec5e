#pragma once
// The programs, their dialogs and tavo speak UTF-8; Windows speaks UTF-16.

#include <string>
#include <string_view>

namespace wintext {

// Invalid UTF-8 becomes U+FFFD, so a text always shows as something.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

}  // namespace wintext
