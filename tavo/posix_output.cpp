/*
 * Keeps everything the stream writes in one pending string and writes it to the descriptor only on
 * sync, which the caller reaches by flushing at the end of the run. The first write error is kept
 * for fault().
 */
#include "tavo/posix_output.h"

#include <unistd.h>

#include <cerrno>

#include "fileio/posix_errors.h"

namespace tavo {

PosixOutput::int_type PosixOutput::overflow(int_type c) {
    // End-of-file is not stored, and not_eof keeps it from counting as a failed put.
    if (!traits_type::eq_int_type(c, traits_type::eof())) m_pending.push_back(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

std::streamsize PosixOutput::xsputn(const char* text, std::streamsize count) {
    m_pending.append(text, static_cast<std::size_t>(count));
    return count;
}

// A write that takes no byte without an error ends the loop too.
int PosixOutput::sync() {
    std::size_t done = 0;
    while (done < m_pending.size() && m_fault == fileio::FileError::None) {
        const ssize_t n = ::write(m_fd, m_pending.data() + done, m_pending.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n == 0) {
            m_fault = fileio::FileError::WriteFailed;
        } else if (errno != EINTR) {
            m_fault = fileio::posix::writeErrorFromErrno(errno);
        }
    }
    m_pending.clear();
    return m_fault == fileio::FileError::None ? 0 : -1;
}

}  // namespace tavo
