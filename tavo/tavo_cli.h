#pragma once
// The `tavo` command line: show or set the values of a battery save and patch
// a cartridge image, for scripts. Kept apart from main() so that tests run it
// in-process on a file system of their choice.

#include <istream>
#include <ostream>

#include "fileio/byte_file.h"

namespace tavo {

// Exit statuses.
inline constexpr int kSuccess = 0;
inline constexpr int kFileRefused = 1;  // the file was refused or the operation failed
inline constexpr int kUsageError = 2;   // the command line was refused; no file was opened

// Where a run reads a record given as "-" and writes its words.
struct Streams {
    std::istream& in;
    std::ostream& out;  // the JSON of `show`, the list of `set --dry-run`, help
    std::ostream& err;  // every refusal, in words
};

// argv[0] is the program's name, as in main(); the arguments are UTF-8.
int runTavo(int argc, const char* const* argv, const Streams& streams, fileio::IFileSystem& fileSystem);

}  // namespace tavo
