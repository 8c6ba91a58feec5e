#pragma once
// The `tavo` command line: show or set the values of a battery save and patch
// a cartridge image, for scripts. Kept apart from main() so that tests run it
// in-process on a file system of their choice.

#include <ostream>

#include "fileio/byte_file.h"

namespace tavo {

// Exit statuses.
inline constexpr int kSuccess = 0;
inline constexpr int kFileRefused = 1;  // the file was refused or the operation failed
inline constexpr int kUsageError = 2;   // the command line was refused; no file was opened

// argv[0] is the program's name, as in main(). The JSON of `show` goes to
// `out`; every refusal goes to `err` in words.
int runTavo(int argc, const char* const* argv, std::ostream& out, std::ostream& err, fileio::IFileSystem& fileSystem);

}  // namespace tavo
