/*
 * Sends text from a standard output stream to a Windows handle: to a console as UTF-16 through
 * WriteConsoleW, to any other handle as the unchanged bytes through WriteFile. overflow and xsputn
 * gather characters in m_pending and call sync once a newline is among them. sync writes the
 * leading part that wholeCharactersLength measures and keeps the rest. The first failure is kept
 * in m_fault; after that writeOut does nothing and the stream calls report failure.
 */
#include "tavo/windows_console.h"

#include "wintext/wide_text.h"
#include "fileio/win32_errors.h"
#include "tavo/utf8_text.h"

namespace tavo {
namespace {

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle, so a file, a pipe, an invalid handle or a
    // null handle all give false.
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode);
}

}  // namespace

WindowsOutput::WindowsOutput(HANDLE handle) : m_handle(handle), m_console(isConsole(handle)) {}

WindowsOutput::~WindowsOutput() { sync(); }

WindowsOutput::int_type WindowsOutput::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    m_pending.push_back(traits_type::to_char_type(c));
    if (c == '\n') sync();
    return intact() ? c : traits_type::eof();
}

std::streamsize WindowsOutput::xsputn(const char* text, std::streamsize count) {
    m_pending.append(text, static_cast<std::size_t>(count));
    if (m_pending.find('\n') != std::string::npos) sync();
    return intact() ? count : 0;
}

// Passes on every whole character; a sequence cut by the caller waits for its end.
int WindowsOutput::sync() {
    const std::size_t whole = wholeCharactersLength(m_pending);
    writeOut(std::string_view(m_pending).substr(0, whole));
    m_pending.erase(0, whole);
    return intact() ? 0 : -1;
}

// A write that takes no byte without an error ends the loop too.
void WindowsOutput::writeOut(std::string_view text) {
    if (text.empty() || !intact()) return;
    if (m_console) {
        const std::wstring wide = wintext::widen(text);
        DWORD written = 0;
        if (!::WriteConsoleW(m_handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) {
            m_fault = fileio::win32::writeErrorFromCode(::GetLastError());
        } else if (written != wide.size()) {
            // A console write that takes only part of the text counts as a failure and is not
            // retried.
            m_fault = fileio::FileError::WriteFailed;
        }
        return;
    }
    while (!text.empty() && intact()) {
        DWORD written = 0;
        if (!::WriteFile(m_handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
            m_fault = fileio::win32::writeErrorFromCode(::GetLastError());
        } else if (written == 0) {
            m_fault = fileio::FileError::WriteFailed;
        }
        // After a failure, written may be zero; the loop then ends at its next intact check.
        text.remove_prefix(written);
    }
}

}  // namespace tavo
