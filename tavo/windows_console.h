#pragma once
// Standard output and error of tavo.exe: the console when they are one,
// written as UTF-16 so that Chinese shows whatever the console's code page
// is; otherwise (a file, a pipe) the UTF-8 bytes unchanged, as on Linux.

#include <windows.h>

#include <streambuf>
#include <string>

#include "fileio/file_error.h"

namespace tavo {

class WindowsOutput final : public std::streambuf {
public:
    explicit WindowsOutput(HANDLE handle);
    ~WindowsOutput() override;
    WindowsOutput(const WindowsOutput&) = delete;
    WindowsOutput& operator=(const WindowsOutput&) = delete;

    // Why a write failed, and the text did not all arrive; FileError::None
    // while every byte arrived.
    fileio::FileError fault() const { return m_fault; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    bool intact() const { return m_fault == fileio::FileError::None; }
    void writeOut(std::string_view text);

    HANDLE m_handle;
    bool m_console;
    fileio::FileError m_fault = fileio::FileError::None;
    std::string m_pending;
};

}  // namespace tavo
