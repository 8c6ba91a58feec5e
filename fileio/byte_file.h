#pragma once
// The byte-level file layer the editors need: open an existing file, position,
// read or write one byte, size, flush, close. Nothing here creates, truncates
// or copies a file. A file is held exclusively while it is open.

#include <cstdint>
#include <memory>
#include <string>

#include "fileio/file_error.h"

namespace fileio {

enum class Access {
    Read,       // reading only
    ReadWrite,  // reading and writing in place; never created, never truncated
};

class IByteFile {
public:
    virtual ~IByteFile() = default;
    virtual FileError seek(std::uint64_t offset) = 0;
    virtual FileError readByte(std::uint8_t& out) = 0;  // FileError::UnexpectedEnd at end of file
    virtual FileError writeByte(std::uint8_t value) = 0;
    virtual FileError size(std::uint64_t& out) = 0;
    virtual FileError flush() = 0;  // the bytes written so far are on the disk
    virtual FileError close() = 0;  // also run by the destructor if not called
};

class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    // Opens an existing regular file (UTF-8 path). Anything else is refused.
    virtual FileError open(const std::string& path, Access access, std::unique_ptr<IByteFile>& out) = 0;
};

// The platform's own file system (POSIX or Win32).
IFileSystem& nativeFileSystem();

}  // namespace fileio
