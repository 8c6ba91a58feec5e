// tavo's standard output into a pipe nobody reads: the platform's output
// class knows why the text did not arrive, and the run ends with status 1 and
// the same words on Linux and on Windows.

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

#include "tavo/output_fault.h"

#ifdef _WIN32
#include <windows.h>

#include "tavo/windows_console.h"
#else
#include <signal.h>
#include <unistd.h>

#include "tavo/posix_output.h"
#endif

namespace output_fault_test {

using fileio::FileError;

// Writes a line into a pipe whose reading end is closed, and returns the fault.
FileError writeIntoAClosedPipe() {
#ifdef _WIN32
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    if (!::CreatePipe(&reading, &writing, nullptr, 0)) return FileError::None;
    ::CloseHandle(reading);
    FileError fault = FileError::None;
    {
        tavo::WindowsOutput buffer(writing);
        std::ostream out(&buffer);
        out << "{\"money\": 1}" << std::endl;
        fault = buffer.fault();
    }
    ::CloseHandle(writing);
    return fault;
#else
    int ends[2];
    if (::pipe(ends) != 0) return FileError::None;
    ::close(ends[0]);
    // As tavo's main() does: a closed pipe is an error, not the end of the process.
    const auto previous = ::signal(SIGPIPE, SIG_IGN);
    tavo::PosixOutput buffer(ends[1]);
    std::ostream out(&buffer);
    out << "{\"money\": 1}" << std::endl;
    ::signal(SIGPIPE, previous);
    ::close(ends[1]);
    return buffer.fault();
#endif
}

TEST(TavoOutput, AClosedPipeIsToldAsSuchOnEveryPlatform) {
    const FileError fault = writeIntoAClosedPipe();
    EXPECT_EQ(fault, FileError::ClosedPipe);
    std::ostringstream err;
    EXPECT_EQ(tavo::endRun(tavo::kSuccess, fault, err), tavo::kFileRefused);
    EXPECT_EQ(err.str(), "标准输出：接收输出的管道已经关闭。输出不完整。\n");
}

TEST(TavoOutput, AnOutputThatArrivedLeavesTheStatusAndAFailedRunKeepsItsOwn) {
    std::ostringstream err;
    EXPECT_EQ(tavo::endRun(tavo::kSuccess, FileError::None, err), tavo::kSuccess);
    EXPECT_EQ(tavo::endRun(tavo::kUsageError, FileError::None, err), tavo::kUsageError);
    EXPECT_TRUE(err.str().empty());
    EXPECT_EQ(tavo::endRun(tavo::kUsageError, FileError::DiskFull, err), tavo::kUsageError);
    EXPECT_EQ(err.str(), "标准输出：磁盘空间不足，写入失败。输出不完整。\n");
}

}  // namespace output_fault_test
