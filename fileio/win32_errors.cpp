#include "fileio/win32_errors.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace fileio::win32 {

FileError openErrorFromCode(std::uint32_t code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return FileError::NotFound;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT: return FileError::AccessDenied;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return FileError::InUse;
        default: return FileError::OpenFailed;
    }
}

// A pipe whose reader has gone answers ERROR_NO_DATA, ERROR_BROKEN_PIPE or,
// for a standard output handed over without its reader, ERROR_PIPE_NOT_CONNECTED.
FileError writeErrorFromCode(std::uint32_t code) {
    switch (code) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return FileError::DiskFull;
        case ERROR_FILE_TOO_LARGE: return FileError::SizeLimit;
        case ERROR_NO_DATA:
        case ERROR_BROKEN_PIPE:
        case ERROR_PIPE_NOT_CONNECTED: return FileError::ClosedPipe;
        default: return FileError::WriteFailed;
    }
}

// Data the file system could only place when flushed can find the disk full.
FileError flushErrorFromCode(std::uint32_t code) {
    return code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL ? FileError::DiskFull : FileError::FlushFailed;
}

FileError identifyErrorFromCode(std::uint32_t code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? FileError::NotFound
                                                                        : FileError::IdentityFailed;
}

}  // namespace fileio::win32
