#pragma once
// What an errno from each kind of POSIX call means to the player. Kept apart
// from the file class so the mapping can be tested without making a real
// disk fail.

#include "fileio/byte_file.h"

namespace fileio::posix {

FileError openErrorFromErrno(int code);
FileError writeErrorFromErrno(int code);
FileError flushErrorFromErrno(int code);
FileError lockErrorFromErrno(int code);

}  // namespace fileio::posix
