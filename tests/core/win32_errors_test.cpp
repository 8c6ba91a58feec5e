// What the player is told for each Windows error code: the reasons a real
// disk cannot be made to give in a test, in the same words as on POSIX.

#include <gtest/gtest.h>
#include <windows.h>

#include "fileio/win32_errors.h"

namespace win32_errors_test {

using fileio::FileError;

// Each row pairs one of the four mappers with a Windows code and the reason it must give. The
// open, write and flush rows each end with ERROR_GEN_FAILURE, which none of their other rows name,
// so each mapper's fallback (OpenFailed, WriteFailed, FlushFailed) is checked as well.
TEST(Win32Errors, EachCodeGivesItsOwnReason) {
    using namespace fileio::win32;
    struct Case {
        // The mappers take std::uint32_t while the codes are DWORD, a 32-bit unsigned type on
        // Windows, so each code reaches the mapper unchanged.
        FileError (*map)(std::uint32_t);
        DWORD code;
        FileError expected;
    };
    // One code can mean different things per mapper: ERROR_ACCESS_DENIED is AccessDenied when
    // opening but IdentityFailed when identifying, and ERROR_DISK_FULL is DiskFull for both write
    // and flush.
    const Case cases[] = {
        {openErrorFromCode, ERROR_FILE_NOT_FOUND, FileError::NotFound},
        {openErrorFromCode, ERROR_PATH_NOT_FOUND, FileError::NotFound},
        {openErrorFromCode, ERROR_ACCESS_DENIED, FileError::AccessDenied},
        {openErrorFromCode, ERROR_WRITE_PROTECT, FileError::AccessDenied},
        {openErrorFromCode, ERROR_SHARING_VIOLATION, FileError::InUse},
        {openErrorFromCode, ERROR_LOCK_VIOLATION, FileError::InUse},
        {openErrorFromCode, ERROR_GEN_FAILURE, FileError::OpenFailed},
        {writeErrorFromCode, ERROR_DISK_FULL, FileError::DiskFull},
        {writeErrorFromCode, ERROR_HANDLE_DISK_FULL, FileError::DiskFull},
        {writeErrorFromCode, ERROR_FILE_TOO_LARGE, FileError::SizeLimit},
        {writeErrorFromCode, ERROR_NO_DATA, FileError::ClosedPipe},
        {writeErrorFromCode, ERROR_BROKEN_PIPE, FileError::ClosedPipe},
        {writeErrorFromCode, ERROR_PIPE_NOT_CONNECTED, FileError::ClosedPipe},
        {writeErrorFromCode, ERROR_GEN_FAILURE, FileError::WriteFailed},
        {flushErrorFromCode, ERROR_DISK_FULL, FileError::DiskFull},
        {flushErrorFromCode, ERROR_HANDLE_DISK_FULL, FileError::DiskFull},
        {flushErrorFromCode, ERROR_GEN_FAILURE, FileError::FlushFailed},
        {identifyErrorFromCode, ERROR_FILE_NOT_FOUND, FileError::NotFound},
        {identifyErrorFromCode, ERROR_PATH_NOT_FOUND, FileError::NotFound},
        {identifyErrorFromCode, ERROR_ACCESS_DENIED, FileError::IdentityFailed},
    };
    // The streamed code names the failing row, since several rows share both a mapper and an
    // expected reason.
    for (const Case& c : cases) EXPECT_EQ(c.map(c.code), c.expected) << "code " << c.code;
}

}  // namespace win32_errors_test
