/*
 * Maps the errno of each kind of POSIX file call onto a FileError; every function falls back to a
 * general failure for any code it does not name.
 */
#include "fileio/posix_errors.h"

#include <cerrno>

namespace fileio::posix {

FileError openErrorFromErrno(int code) {
    switch (code) {
        case ENOENT:
        case ENOTDIR: return FileError::NotFound;
        case EACCES:
        case EPERM:
        case EROFS: return FileError::AccessDenied;
        case ETXTBSY:
        case EWOULDBLOCK: return FileError::InUse;
        case EISDIR:
        case ENXIO: return FileError::NotRegularFile;
        default: return FileError::OpenFailed;
    }
}

FileError writeErrorFromErrno(int code) {
    switch (code) {
        case ENOSPC:
        case EDQUOT: return FileError::DiskFull;
        case EFBIG: return FileError::SizeLimit;
        case EPIPE: return FileError::ClosedPipe;
        default: return FileError::WriteFailed;
    }
}

// fsync reports a full disk for data a file system could only place now.
FileError flushErrorFromErrno(int code) {
    return code == ENOSPC || code == EDQUOT ? FileError::DiskFull : FileError::FlushFailed;
}

// EACCES counts as in use because a conflicting fcntl record lock may be reported with it as well
// as with EAGAIN.
FileError lockErrorFromErrno(int code) {
    return code == EWOULDBLOCK || code == EAGAIN || code == EACCES ? FileError::InUse : FileError::OpenFailed;
}

FileError reserveErrorFromErrno(int code, Storage& out) {
    switch (code) {
        case EOPNOTSUPP:
        case ENOSYS:
        // These codes are no failure: out becomes NotReservable and the writer writes each byte's
        // own value instead; other codes leave out as it was.
        case EINVAL: out = Storage::NotReservable; return FileError::None;
        case EFBIG: return FileError::SizeLimit;
        default: return FileError::NoStorage;
    }
}

FileError identifyErrorFromErrno(int code) {
    return code == ENOENT || code == ENOTDIR ? FileError::NotFound : FileError::IdentityFailed;
}

}  // namespace fileio::posix
