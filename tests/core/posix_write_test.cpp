// The POSIX file layer with other processes and a real small file system:
// which locks of another process let a load or a save through, storage
// reserved under a file with holes, and a save into such a file on a full
// file system.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "boysave/save_values.h"
#include "fileio/byte_file.h"
#include "fileio/posix_errors.h"
#include "save_bytes.h"
#include "temp_dir.h"

namespace posix_write_test {

using fileio::Access;
using fileio::FileError;

// What the player is told for each errno: the reasons a real disk cannot be
// made to give in a test.
TEST(PosixErrors, EachErrnoGivesItsOwnReason) {
    using namespace fileio::posix;
    // Each row pairs one of the mapping functions with an errno and the FileError it must give;
    // several errnos share a result, so ENOENT and ENOTDIR both read as NotFound on open.
    struct Case {
        FileError (*map)(int);
        int code;
        FileError expected;
    };
    const Case cases[] = {
        {openErrorFromErrno, ENOENT, FileError::NotFound},
        {openErrorFromErrno, ENOTDIR, FileError::NotFound},
        {openErrorFromErrno, EACCES, FileError::AccessDenied},
        {openErrorFromErrno, EPERM, FileError::AccessDenied},
        {openErrorFromErrno, EROFS, FileError::AccessDenied},
        {openErrorFromErrno, ETXTBSY, FileError::InUse},
        {openErrorFromErrno, EWOULDBLOCK, FileError::InUse},
        {openErrorFromErrno, EISDIR, FileError::NotRegularFile},
        {openErrorFromErrno, ENXIO, FileError::NotRegularFile},
        {openErrorFromErrno, EIO, FileError::OpenFailed},
        {writeErrorFromErrno, ENOSPC, FileError::DiskFull},
        {writeErrorFromErrno, EDQUOT, FileError::DiskFull},
        {writeErrorFromErrno, EFBIG, FileError::SizeLimit},
        {writeErrorFromErrno, EPIPE, FileError::ClosedPipe},
        {writeErrorFromErrno, EIO, FileError::WriteFailed},
        {flushErrorFromErrno, ENOSPC, FileError::DiskFull},
        {flushErrorFromErrno, EDQUOT, FileError::DiskFull},
        {flushErrorFromErrno, EIO, FileError::FlushFailed},
        {lockErrorFromErrno, EWOULDBLOCK, FileError::InUse},
        {lockErrorFromErrno, EACCES, FileError::InUse},
        {lockErrorFromErrno, EINVAL, FileError::OpenFailed},
        {identifyErrorFromErrno, ENOENT, FileError::NotFound},
        {identifyErrorFromErrno, ENOTDIR, FileError::NotFound},
        {identifyErrorFromErrno, EACCES, FileError::IdentityFailed},
    };
    // The strerror text names the errno of a failing row, since the codes alone print only as
    // numbers.
    for (const Case& c : cases) EXPECT_EQ(c.map(c.code), c.expected) << std::strerror(c.code);

    // Reserving: a file system without the call is no error, only a reason
    // to write the bytes' own values instead.
    struct Reservation {
        int code;
        FileError expected;
        fileio::Storage storage;
    };
    // Errnos that mean the file system has no reservation call give None and switch storage to
    // NotReservable; a real failure such as ENOSPC or EIO gives NoStorage, and EFBIG gives
    // SizeLimit.
    const Reservation reservations[] = {
        {EOPNOTSUPP, FileError::None, fileio::Storage::NotReservable},
        {ENOSYS, FileError::None, fileio::Storage::NotReservable},
        {EINVAL, FileError::None, fileio::Storage::NotReservable},
        {EFBIG, FileError::SizeLimit, fileio::Storage::Reserved},
        {ENOSPC, FileError::NoStorage, fileio::Storage::Reserved},
        {EIO, FileError::NoStorage, fileio::Storage::Reserved},
    };
    for (const Reservation& r : reservations) {
        // Storage starts as Reserved each time, so the three NotReservable rows show the mapper
        // writes it, and the other rows that it stays Reserved on a real error.
        fileio::Storage storage = fileio::Storage::Reserved;
        EXPECT_EQ(reserveErrorFromErrno(r.code, storage), r.expected) << std::strerror(r.code);
        EXPECT_EQ(storage, r.storage) << std::strerror(r.code);
    }
}

// The three POSIX lock families, flock, fcntl record locks and lockf, plus Linux open file
// description locks.
enum class LockKind { FlockShared, FlockExclusive, RecordRead, RecordWrite, Lockf, OpenFileRecordWrite };

// The record forms leave l_start and l_len at 0, which covers the whole file from offset 0;
// F_SETLK, F_OFD_SETLK and F_TLOCK fail at once instead of waiting.
bool takeLock(int fd, LockKind kind) {
    struct flock record {};
    record.l_whence = SEEK_SET;
    switch (kind) {
        case LockKind::FlockShared: return ::flock(fd, LOCK_SH) == 0;
        case LockKind::FlockExclusive: return ::flock(fd, LOCK_EX) == 0;
        case LockKind::RecordRead: record.l_type = F_RDLCK; return ::fcntl(fd, F_SETLK, &record) == 0;
        case LockKind::RecordWrite: record.l_type = F_WRLCK; return ::fcntl(fd, F_SETLK, &record) == 0;
        case LockKind::Lockf: return ::lockf(fd, F_TLOCK, 0) == 0;
        case LockKind::OpenFileRecordWrite: record.l_type = F_WRLCK; return ::fcntl(fd, F_OFD_SETLK, &record) == 0;
    }
    return false;
}

// Another process holding a lock on a file until it is destroyed.
class LockHolder {
public:
    // The lock is taken in a forked child because fcntl record locks belong to a process, and the
    // test's own process never conflicts with itself. The ready pipe carries the child's one-byte
    // answer back, and the release pipe keeps the child alive until the destructor runs.
    LockHolder(const std::string& path, LockKind kind) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) throw std::runtime_error("pipe");
        m_child = ::fork();
        if (m_child == 0) {
            ::close(release[1]);
            ::close(ready[0]);
            const int fd = ::open(path.c_str(), O_RDWR);
            // The child sends 'n' when either the open or the lock fails, so locked() is false in
            // both cases.
            const char answer = fd >= 0 && takeLock(fd, kind) ? 'y' : 'n';
            (void)!::write(ready[1], &answer, 1);
            char ignored;
            (void)!::read(release[0], &ignored, 1);  // returns when the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char answer = 'n';
        // This blocks until the child answers; a child that dies first gives end of file, and the
        // holder then reports no lock.
        m_locked = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    // Closing the parent's write end, the only one left, ends the child's read; the child exits,
    // the kernel drops its locks and waitpid reaps it, so the lock is gone once this returns.
    ~LockHolder() {
        ::close(m_release);
        ::waitpid(m_child, nullptr, 0);
    }
    bool locked() const { return m_locked; }

private:
    pid_t m_child = -1;
    int m_release = -1;
    bool m_locked = false;
};

TEST(PosixFileLayer, ALoadGoesPastSharedLocksOfOtherProgramsAndASaveStopsAtAnyLock) {
    TempDir dir;
    const std::string path = dir.write("farm.sav", randomSave<BoySaveFormat>(31));
    struct Case {
        LockKind kind;
        FileError read;
        FileError readWrite;
    };
    // Read-only loads pass the shared flock and the fcntl read lock and stop at each exclusive
    // kind; opening for writing is refused under all six.
    const Case cases[] = {
        {LockKind::FlockShared, FileError::None, FileError::InUse},
        {LockKind::RecordRead, FileError::None, FileError::InUse},
        {LockKind::FlockExclusive, FileError::InUse, FileError::InUse},
        {LockKind::RecordWrite, FileError::InUse, FileError::InUse},
        {LockKind::Lockf, FileError::InUse, FileError::InUse},
        {LockKind::OpenFileRecordWrite, FileError::InUse, FileError::InUse},
    };
    for (const Case& c : cases) {
        // Each case has its own holder, destroyed at the end of the iteration, so locks never pile
        // up across kinds.
        const LockHolder holder(path, c.kind);
        ASSERT_TRUE(holder.locked()) << static_cast<int>(c.kind);
        CSaveImage image;
        image.BuildTable();
        EXPECT_EQ(image.Load(path).error, c.read) << static_cast<int>(c.kind);
        std::unique_ptr<fileio::IByteFile> file;
        EXPECT_EQ(fileio::nativeFileSystem().open(path, Access::ReadWrite, file), c.readWrite)
            << static_cast<int>(c.kind);
    }
    // And with every lock gone, the save goes through.
    CSaveImage image;
    image.BuildTable();
    ASSERT_TRUE(image.Load(path).ok());
    {
        // The scope makes the destructor release the read lock before the retry below; a read lock
        // alone is enough to stop a save.
        const LockHolder holder(path, LockKind::RecordRead);
        EXPECT_EQ(image.Save().error, FileError::InUse);
    }
    EXPECT_TRUE(image.Save().ok());
}

TEST(PosixFileLayer, ReservingGivesAHoleStorageAndChangesNeitherLengthNorBytes) {
    TempDir dir;
    const std::string path = dir.path("holes.sav");
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // ftruncate on an empty file gives 1 MiB of length with no data written, a file made only of
    // holes where the file system supports them.
    ASSERT_EQ(::ftruncate(fd, 1 << 20), 0);
    ::close(fd);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    std::unique_ptr<fileio::IByteFile> file;
    ASSERT_EQ(fileio::nativeFileSystem().open(path, Access::ReadWrite, file), FileError::None);
    fileio::Storage storage = fileio::Storage::NotReservable;
    // Storage is preset to NotReservable, and only a Reserved result lets the block count be
    // checked.
    ASSERT_EQ(file->reserve(4096, 65536, storage), FileError::None);
    ASSERT_EQ(file->close(), FileError::None);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_size, before.st_size);
    if (storage == fileio::Storage::Reserved) {
        // st_blocks counts 512-byte units, so 65536 reserved bytes must add at least 65536 / 512 =
        // 128 of them.
        EXPECT_GE(after.st_blocks - before.st_blocks, 65536 / 512);
    }
    EXPECT_EQ(readFile(path), std::vector<std::uint8_t>(1 << 20, 0));
}

// What the child of the full-disk test says about it, one word and a reason.
std::string saveIntoAFullFileSystem(const std::string& mountPoint) {
    // This runs in a forked child, so the namespace change stays with the child. Without root, a
    // new user namespace gives the right to mount in the new mount namespace.
    if (::unshare(::geteuid() == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        return std::string("SKIP cannot make a mount namespace: ") + std::strerror(errno);
    }
    // Making / recursively private keeps the tmpfs mount from propagating to the parent's
    // namespace; size=256k makes the disk quick to fill.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=256k") != 0) {
        return std::string("SKIP cannot mount a small tmpfs: ") + std::strerror(errno);
    }
    // A save whose checksum page has storage while the pages before it,
    // money's among them, are holes; then the rest of the disk is filled.
    const std::string save = mountPoint + "/farm.sav";
    const Bytes bytes = randomSave<BoySaveFormat>(32);
    // This rounds the first table offset down to its 4096-byte page, so an offset of 5000 gives
    // 4096. Bytes from that page on are written, and everything before it stays a hole.
    const std::uint32_t checksumPage = BoySaveFormat::kOffsets[0] / 4096 * 4096;
    const int fd = ::open(save.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 ||
        ::pwrite(fd, bytes.data() + checksumPage, bytes.size() - checksumPage, checksumPage) !=
            static_cast<ssize_t>(bytes.size() - checksumPage)) {
        return "FAIL cannot make the save";
    }
    ::close(fd);
    const int filler = ::open((mountPoint + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
    const std::vector<char> page(4096, 'x');
    // Pages are written until write fails; if open failed, the loop ends at once, but then errno
    // is not ENOSPC.
    while (::write(filler, page.data(), page.size()) > 0) {}
    if (errno != ENOSPC) return "FAIL the filler stopped without a full disk";
    ::close(filler);

    const Bytes before = readFile(save);
    CSaveImage image;
    image.BuildTable();
    if (!image.Load(save).ok()) return "FAIL the save does not load";
    // Flipping the low 16 bits makes the value surely differ, so Save has table bytes to write
    // into pages that are still holes.
    image.Values().money ^= 0xFFFF;
    const fileio::FileProblem problem = image.Save();
    // With no free blocks the holes cannot be filled, so the save must fail, report that nothing
    // was written and leave every byte as read before.
    if (problem.ok()) return "FAIL a save into holes on a full disk reported success";
    if (problem.state != fileio::FileState::NothingWritten) return "FAIL " + fileio::describe(problem);
    if (readFile(save) != before) return "FAIL the save changed: " + fileio::describe(problem);
    ::unlink((mountPoint + "/filler").c_str());
    if (!image.Save().ok()) return "FAIL the retry with room failed";
    return "OK " + fileio::describe(problem);
}

TEST(PosixFileLayer, ASaveIntoHolesOnAFullFileSystemIsRefusedWithTheFileUnchanged) {
    TempDir dir;
    const std::string mountPoint = dir.path("small");
    ASSERT_EQ(::mkdir(mountPoint.c_str(), 0700), 0);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    // The test process only forks and collects the child's verdict text, so its own mount
    // namespace stays as it was.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        const std::string verdict = saveIntoAFullFileSystem(mountPoint);
        (void)!::write(report[1], verdict.data(), verdict.size());
        ::_exit(0);
    }
    ::close(report[1]);
    std::string verdict;
    char buffer[512];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        verdict.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    ::waitpid(child, nullptr, 0);
    if (verdict.starts_with("SKIP")) GTEST_SKIP() << verdict.substr(5);
    EXPECT_TRUE(verdict.starts_with("OK")) << verdict;
    EXPECT_NE(verdict.find("没有写入任何数据"), std::string::npos) << verdict;
}

}  // namespace posix_write_test
