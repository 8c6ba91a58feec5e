// The byte-level file layer on POSIX systems.
//
// O_NONBLOCK on open keeps a FIFO or a device from blocking before fstat can
// refuse it; the flag is cleared again for the regular file that remains. The
// exclusive advisory lock keeps two of our own programs (or two windows of one)
// from working on the same save at once.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "fileio/byte_file.h"

namespace fileio {
namespace {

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

class PosixByteFile final : public IByteFile {
public:
    explicit PosixByteFile(int fd) : m_fd(fd) {}
    ~PosixByteFile() override { close(); }
    PosixByteFile(const PosixByteFile&) = delete;
    PosixByteFile& operator=(const PosixByteFile&) = delete;

    FileError seek(std::uint64_t offset) override {
        if (offset > static_cast<std::uint64_t>(INT64_MAX)) return FileError::SeekFailed;
        return ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) == -1 ? FileError::SeekFailed : FileError::None;
    }

    FileError readByte(std::uint8_t& out) override {
        for (;;) {
            const ssize_t n = ::read(m_fd, &out, 1);
            if (n == 1) return FileError::None;
            if (n == 0) return FileError::UnexpectedEnd;
            if (errno != EINTR) return FileError::ReadFailed;
        }
    }

    FileError writeByte(std::uint8_t value) override {
        for (;;) {
            const ssize_t n = ::write(m_fd, &value, 1);
            if (n == 1) return FileError::None;
            if (n == -1 && errno != EINTR) return FileError::WriteFailed;
        }
    }

    FileError size(std::uint64_t& out) override {
        struct stat info {};
        if (::fstat(m_fd, &info) != 0) return FileError::SizeFailed;
        out = static_cast<std::uint64_t>(info.st_size);
        return FileError::None;
    }

    FileError flush() override { return ::fsync(m_fd) == 0 ? FileError::None : FileError::FlushFailed; }

    FileError close() override {
        if (m_fd < 0) return FileError::None;
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 ? FileError::None : FileError::CloseFailed;
    }

private:
    int m_fd;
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
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            return errno == EWOULDBLOCK ? FileError::InUse : FileError::OpenFailed;
        }
        out = std::move(file);
        return FileError::None;
    }
};

}  // namespace

IFileSystem& nativeFileSystem() {
    static PosixFileSystem fileSystem;
    return fileSystem;
}

}  // namespace fileio
