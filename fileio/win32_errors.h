#pragma once
// What a Windows error code (GetLastError) from each kind of call means to the
// player: every code the file layer and tavo.exe's output look at is mapped
// here and nowhere else, in the same words as the POSIX errno values.

#include <cstdint>

#include "fileio/byte_file.h"

namespace fileio::win32 {

// CreateFileW refuses a folder as access denied too; the file layer tells a
// folder apart before it reports that.
FileError openErrorFromCode(std::uint32_t code);
// Also for standard output, which may be a pipe or the console.
FileError writeErrorFromCode(std::uint32_t code);
FileError flushErrorFromCode(std::uint32_t code);
FileError identifyErrorFromCode(std::uint32_t code);

}  // namespace fileio::win32
