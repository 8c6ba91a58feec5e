#pragma once
// tavo's standard output on Linux: the text is kept until the run ends and
// then written out whole, so that a failed write (a closed pipe, a full disk)
// is known, with its reason, before tavo chooses its exit status.

#include <streambuf>
#include <string>

#include "fileio/file_error.h"

namespace tavo {

class PosixOutput final : public std::streambuf {
public:
    explicit PosixOutput(int fd) : m_fd(fd) {}
    PosixOutput(const PosixOutput&) = delete;
    PosixOutput& operator=(const PosixOutput&) = delete;

    // FileError::None while every byte arrived.
    fileio::FileError fault() const { return m_fault; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    int m_fd;
    std::string m_pending;
    fileio::FileError m_fault = fileio::FileError::None;
};

}  // namespace tavo
