// The byte-level file layer on POSIX systems.
//
// O_NONBLOCK on open keeps a FIFO or a device from blocking before fstat can
// refuse it; the flag is cleared again for the regular file that remains.
//
// Locks: a file opened for reading takes shared locks, one opened for writing
// exclusive ones, of both advisory kinds another program may use: flock() and
// a record lock over the whole file. The record lock belongs to the open file
// description (F_OFD_SETLK), not to the process, so closing some other handle
// of ours can never drop it, and it conflicts with the fcntl() and lockf()
// locks of other processes as flock() does with theirs.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "fileio/byte_file.h"
#include "fileio/posix_errors.h"

namespace fileio {
namespace {

using posix::flushErrorFromErrno;
using posix::identifyErrorFromErrno;
using posix::lockErrorFromErrno;
using posix::openErrorFromErrno;
using posix::reserveErrorFromErrno;
using posix::writeErrorFromErrno;

FileError lockWholeFile(int fd, Access access) {
    if (::flock(fd, (access == Access::Read ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) return lockErrorFromErrno(errno);
    struct flock record {};
    record.l_type = access == Access::Read ? F_RDLCK : F_WRLCK;
    record.l_whence = SEEK_SET;  // from the start to the end, however long the file grows
    if (::fcntl(fd, F_OFD_SETLK, &record) != 0) return lockErrorFromErrno(errno);
    return FileError::None;
}

FileIdentity identityOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

class PosixByteFile final : public IByteFile {
public:
    explicit PosixByteFile(int fd) : m_fd(fd) {}
    ~PosixByteFile() override { close(); }
    PosixByteFile(const PosixByteFile&) = delete;
    PosixByteFile& operator=(const PosixByteFile&) = delete;

    // The position is kept here and every transfer names it (pread, pwrite):
    // one system call per byte instead of two keeps a save's write loop short.
    FileError seek(std::uint64_t offset) override {
        if (offset > static_cast<std::uint64_t>(INT64_MAX)) return FileError::SeekFailed;
        m_position = static_cast<off_t>(offset);
        return FileError::None;
    }

    FileError readByte(std::uint8_t& out) override {
        for (;;) {
            const ssize_t n = ::pread(m_fd, &out, 1, m_position);
            if (n == 1) return advance();
            if (n == 0) return FileError::UnexpectedEnd;
            if (errno != EINTR) return FileError::ReadFailed;
        }
    }

    // A write that takes no byte and reports no error is a failure, not a
    // reason to try again for ever.
    FileError writeByte(std::uint8_t value) override {
        for (;;) {
            const ssize_t n = ::pwrite(m_fd, &value, 1, m_position);
            if (n == 1) return advance();
            if (n == 0) return FileError::WriteFailed;
            if (errno != EINTR) return writeErrorFromErrno(errno);
        }
    }

    FileError size(std::uint64_t& out) override {
        struct stat info {};
        if (::fstat(m_fd, &info) != 0) return FileError::SizeFailed;
        out = static_cast<std::uint64_t>(info.st_size);
        return FileError::None;
    }

    FileError flush() override {
        if (::fsync(m_fd) == 0) return FileError::None;
        return flushErrorFromErrno(errno);
    }

    FileError identity(FileIdentity& out) override {
        struct stat info {};
        if (::fstat(m_fd, &info) != 0) return FileError::IdentityFailed;
        out = identityOf(info);
        return FileError::None;
    }

    // FALLOC_FL_KEEP_SIZE: the range lies inside the file, and even if it did
    // not, the length would stay.
    FileError reserve(std::uint64_t offset, std::uint64_t length, Storage& out) override {
        if (offset > static_cast<std::uint64_t>(INT64_MAX) || length > static_cast<std::uint64_t>(INT64_MAX) - offset) {
            return FileError::NoStorage;
        }
        for (;;) {
            if (::fallocate(m_fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset), static_cast<off_t>(length)) == 0) {
                out = Storage::Reserved;
                return FileError::None;
            }
            if (errno != EINTR) return reserveErrorFromErrno(errno, out);
        }
    }

    FileError close() override {
        if (m_fd < 0) return FileError::None;
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 ? FileError::None : FileError::CloseFailed;
    }

private:
    FileError advance() {
        ++m_position;
        return FileError::None;
    }

    int m_fd;
    off_t m_position = 0;
};

class PosixFileSystem final : public IFileSystem {
public:
    FileError open(const std::string& path, Access access, std::unique_ptr<IByteFile>& out) override {
        out.reset();
        const int mode = access == Access::Read ? O_RDONLY : O_RDWR;
        const int fd = ::open(path.c_str(), mode | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return openErrorFromErrno(errno);
        auto file = std::make_unique<PosixByteFile>(fd);

        struct stat info {};
        if (::fstat(fd, &info) != 0) return FileError::OpenFailed;
        if (!S_ISREG(info.st_mode)) return FileError::NotRegularFile;
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) return FileError::OpenFailed;
        if (const FileError locked = lockWholeFile(fd, access); locked != FileError::None) return locked;
        out = std::move(file);
        return FileError::None;
    }

    FileError identify(const std::string& path, FileIdentity& out) override {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) return identifyErrorFromErrno(errno);
        out = identityOf(info);
        return FileError::None;
    }
};

}  // namespace

IFileSystem& nativeFileSystem() {
    static PosixFileSystem fileSystem;
    return fileSystem;
}

}  // namespace fileio
