#include "tavo/posix_output.h"

#include <unistd.h>

#include <cerrno>

namespace tavo {
namespace {

OutputFault faultFromErrno(int code) {
    switch (code) {
        case EPIPE: return OutputFault::ClosedPipe;
        case ENOSPC:
        case EDQUOT: return OutputFault::DiskFull;
        case EFBIG: return OutputFault::SizeLimit;
        default: return OutputFault::WriteFailed;
    }
}

}  // namespace

PosixOutput::int_type PosixOutput::overflow(int_type c) {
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
    while (done < m_pending.size() && m_fault == OutputFault::None) {
        const ssize_t n = ::write(m_fd, m_pending.data() + done, m_pending.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n == 0) {
            m_fault = OutputFault::WriteFailed;
        } else if (errno != EINTR) {
            m_fault = faultFromErrno(errno);
        }
    }
    m_pending.clear();
    return m_fault == OutputFault::None ? 0 : -1;
}

}  // namespace tavo
