#pragma once
// What an errno from each kind of POSIX call means to the player: every errno
// the file layer and tavo's output look at is mapped here and nowhere else.
// Kept apart from the file class so the mapping can be tested without making
// a real disk fail.

#include "fileio/byte_file.h"

namespace fileio::posix {

FileError openErrorFromErrno(int code);
// Also for standard output, which may be a pipe.
FileError writeErrorFromErrno(int code);
FileError flushErrorFromErrno(int code);
FileError lockErrorFromErrno(int code);
// A file system that cannot reserve is no error: `out` says so and the
// caller writes the bytes' own values instead.
FileError reserveErrorFromErrno(int code, Storage& out);
FileError identifyErrorFromErrno(int code);

}  // namespace fileio::posix
