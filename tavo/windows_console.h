#pragma once
// Standard output and error of tavo.exe: the console when they are one,
// written as UTF-16 so that Chinese shows whatever the console's code page
// is; otherwise (a file, a pipe) the UTF-8 bytes unchanged, as on Linux.

#include <windows.h>

#include <streambuf>
#include <string>

namespace tavo {

class WindowsOutput final : public std::streambuf {
public:
    explicit WindowsOutput(HANDLE handle);
    ~WindowsOutput() override;
    WindowsOutput(const WindowsOutput&) = delete;
    WindowsOutput& operator=(const WindowsOutput&) = delete;

    // False once a write failed: the text did not all arrive.
    bool intact() const { return m_intact; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    void writeOut(std::string_view text);

    HANDLE m_handle;
    bool m_console;
    bool m_intact = true;
    std::string m_pending;
};

}  // namespace tavo
