#pragma once
// The byte-level file layer the editors need: open an existing file, position,
// read or write one byte, size, flush, close, and the two things a safe write
// in place needs besides: reserving storage for the bytes about to be written,
// and knowing which file a handle and a path name. Nothing here creates,
// truncates or copies a file, nor changes its length.
//
// Locks: a file opened for reading is shared with other readers, one opened
// for writing is held exclusively (on Windows every file is held exclusively).

#include <cstdint>
#include <memory>
#include <string>

#include "fileio/file_error.h"

namespace fileio {

enum class Access {
    Read,       // reading only; other readers may read at the same time
    ReadWrite,  // reading and writing in place; never created, never truncated
};

// Which file a handle or a path names: the device (the volume's serial number
// on Windows) and the file's number on it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// Whether reserve() could give the bytes storage, or the file system has no
// way to do it without writing them.
enum class Storage {
    Reserved,
    NotReservable,
};

// When written bytes reach the file: each as it is written (a file on a
// disk), or all together when the file is flushed and none when the flush
// fails (a browser's File System Access write goes into a copy of the file
// that takes its place only when the whole write is closed).
enum class Landing {
    AsWritten,
    AllAtFlush,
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
    virtual FileError identity(FileIdentity& out) = 0;
    // Gives every byte from `offset` to `offset + length - 1`, all inside the
    // file, storage on the disk (a file with holes has none in them), so that
    // writing them later cannot fail for want of space. Changes neither the
    // file's length nor a byte of it. FileError::NoStorage when the disk has
    // too little room.
    virtual FileError reserve(std::uint64_t offset, std::uint64_t length, Storage& out) = 0;
    virtual Landing landing() const { return Landing::AsWritten; }
};

class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    // Opens an existing regular file (UTF-8 path). Anything else is refused.
    virtual FileError open(const std::string& path, Access access, std::unique_ptr<IByteFile>& out) = 0;
    // The identity of the file the path names now; FileError::NotFound if none.
    virtual FileError identify(const std::string& path, FileIdentity& out) = 0;
    // Where a write into the file at `path` ends up; a file system on a disk
    // writes in place.
    virtual Delivery delivery(const std::string& path) const {
        (void)path;
        return Delivery::InPlace;
    }
};

// The platform's own file system (POSIX, Win32, or a browser page's files).
IFileSystem& nativeFileSystem();

}  // namespace fileio
