// The platform's byte-level file layer on real files in a temporary folder.

#include <gtest/gtest.h>

#include <filesystem>

#include "fileio/byte_file.h"
#include "temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#else
#include <windows.h>
#endif

namespace file_layer_test {

using fileio::Access;
using fileio::FileError;

// Every test opens through the native file system, so it checks the platform's real behaviour. The
// refusal test shows that file stays null when the open fails.
FileError openFile(const std::string& path, Access access, std::unique_ptr<fileio::IByteFile>& file) {
    return fileio::nativeFileSystem().open(path, access, file);
}

TEST(FileLayer, ReadsAndWritesSingleBytesInPlaceWithoutChangingTheLength) {
    TempDir dir;
    const std::string path = dir.write("a.sav", {1, 2, 3, 4});
    std::unique_ptr<fileio::IByteFile> file;
    ASSERT_EQ(openFile(path, Access::ReadWrite, file), FileError::None);
    std::uint8_t byte = 0;
    ASSERT_EQ(file->seek(2), FileError::None);
    ASSERT_EQ(file->readByte(byte), FileError::None);
    EXPECT_EQ(byte, 3);
    ASSERT_EQ(file->seek(1), FileError::None);
    // The write at offset 1 replaces the 2 in place; the size check below shows that nothing was
    // inserted.
    ASSERT_EQ(file->writeByte(0xAA), FileError::None);
    ASSERT_EQ(file->seek(4), FileError::None);
    // Offset 4 equals the length, so the read reports UnexpectedEnd, and the seek there did not
    // grow the file.
    EXPECT_EQ(file->readByte(byte), FileError::UnexpectedEnd);
    std::uint64_t size = 0;
    ASSERT_EQ(file->size(size), FileError::None);
    EXPECT_EQ(size, 4u);
    // The bytes are read back by path only after flush and close both succeed, so the change must
    // have reached the file itself.
    ASSERT_EQ(file->flush(), FileError::None);
    ASSERT_EQ(file->close(), FileError::None);
    EXPECT_EQ(dir.read("a.sav"), (std::vector<std::uint8_t>{1, 0xAA, 3, 4}));
}

TEST(FileLayer, RefusesWhatIsNotAnExistingRegularFileAndNeverCreatesOne) {
    TempDir dir;
    std::filesystem::create_directory(dir.path("folder"));
    struct Case {
        std::string path;
        Access access;
        FileError expected;
    };
    // A missing path is refused for both kinds of access, and the final exists check shows that
    // ReadWrite did not create it.
    std::vector<Case> cases = {
        {dir.path("missing.sav"), Access::Read, FileError::NotFound},
        {dir.path("missing.sav"), Access::ReadWrite, FileError::NotFound},
        {dir.path("folder"), Access::Read, FileError::NotRegularFile},
        {dir.path("folder"), Access::ReadWrite, FileError::NotRegularFile},
    };
#ifndef _WIN32
    // mkfifo leaves a named pipe in the folder: something that exists at the path but is not a
    // regular file.
    ASSERT_EQ(::mkfifo(dir.path("pipe").c_str(), 0600), 0);
    cases.push_back({dir.path("pipe"), Access::Read, FileError::NotRegularFile});
    cases.push_back({dir.path("pipe"), Access::ReadWrite, FileError::NotRegularFile});
#else
    // A named pipe and a device open like files on Windows, and are none.
    const std::string pipeName = "\\\\.\\pipe\\tavo-test-" + std::to_string(::GetCurrentProcessId());
    // The server end stays open through the whole loop, so the pipe name exists while the cases
    // run. CloseHandle releases it on every exit, including a failed ASSERT.
    const std::unique_ptr<void, decltype(&::CloseHandle)> pipe(
        ::CreateNamedPipeA(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 16, 16, 0, nullptr),
        &::CloseHandle);
    ASSERT_NE(pipe.get(), INVALID_HANDLE_VALUE);
    cases.push_back({pipeName, Access::Read, FileError::NotRegularFile});
    // NUL is the Windows null device.
    cases.push_back({"NUL", Access::ReadWrite, FileError::NotRegularFile});
#endif
    for (const Case& c : cases) {
        std::unique_ptr<fileio::IByteFile> file;
        EXPECT_EQ(openFile(c.path, c.access, file), c.expected) << c.path;
        // A refused open must leave the output pointer empty.
        EXPECT_EQ(file, nullptr);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path("missing.sav")));
}

// Readers share a file on POSIX; a writer holds it alone. On Windows every
// open holds the file alone.
TEST(FileLayer, AWriterHoldsAFileAloneWhileOpen) {
    TempDir dir;
    const std::string path = dir.write("held.sav", {0});
#ifndef _WIN32
    constexpr FileError kSecondReader = FileError::None;
#else
    constexpr FileError kSecondReader = FileError::InUse;
#endif
    struct Case {
        Access first;
        Access second;
        FileError expected;
    };
    const Case cases[] = {
        {Access::Read, Access::Read, kSecondReader},
        {Access::Read, Access::ReadWrite, FileError::InUse},
        {Access::ReadWrite, Access::Read, FileError::InUse},
        {Access::ReadWrite, Access::ReadWrite, FileError::InUse},
    };
    for (const Case& c : cases) {
        std::unique_ptr<fileio::IByteFile> first;
        ASSERT_EQ(openFile(path, c.first, first), FileError::None);
        std::unique_ptr<fileio::IByteFile> second;
        EXPECT_EQ(openFile(path, c.second, second), c.expected)
            << static_cast<int>(c.first) << " then " << static_cast<int>(c.second);
        // second is released before first is closed. The ReadWrite open that follows shows that
        // closing first left no hold on the file, so the next case starts clear.
        second.reset();
        ASSERT_EQ(first->close(), FileError::None);
        EXPECT_EQ(openFile(path, Access::ReadWrite, second), FileError::None);
    }
}

TEST(FileLayer, AHandleAndItsPathNameTheSameFileUntilAnotherIsPutThere) {
    TempDir dir;
    const std::string path = dir.write("a.sav", {1, 2});
    const std::string other = dir.write("b.sav", {3, 4});
    std::unique_ptr<fileio::IByteFile> file;
    ASSERT_EQ(openFile(path, Access::Read, file), FileError::None);
    fileio::FileIdentity held;
    fileio::FileIdentity named;
    ASSERT_EQ(file->identity(held), FileError::None);
    ASSERT_EQ(fileio::nativeFileSystem().identify(path, named), FileError::None);
    // The identity read from the open handle matches identify on its own path, and a different
    // file gives a different identity.
    EXPECT_EQ(held, named);
    ASSERT_EQ(fileio::nativeFileSystem().identify(other, named), FileError::None);
    EXPECT_NE(held, named);
    EXPECT_EQ(fileio::nativeFileSystem().identify(dir.path("missing.sav"), named), FileError::NotFound);
}

#ifndef _WIN32
TEST(FileLayer, AReadOnlyFileCannotBeOpenedForWriting) {
    // Permissions do not stop the superuser, so the open would succeed and the check would prove
    // nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    TempDir dir;
    const std::string path = dir.write("ro.sav", {0});
    ::chmod(path.c_str(), 0400);
    std::unique_ptr<fileio::IByteFile> file;
    EXPECT_EQ(openFile(path, Access::ReadWrite, file), FileError::AccessDenied);
}
#endif

TEST(FileErrors, EveryMessageNamesTheFileAndHasAReason) {
    for (const auto& entry : fileio::kFileErrorTexts) {
        // The path contains non-ASCII characters, and it must appear byte for byte in each
        // message.
        const std::string text = fileio::describe({entry.error, "/x/存档.sav"});
        EXPECT_NE(text.find("/x/存档.sav"), std::string::npos);
        EXPECT_FALSE(entry.reason.empty());
    }
}

}  // namespace file_layer_test
