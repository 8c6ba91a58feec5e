#pragma once
// Held around every write into a save or an image: the write loop and the
// undo of a failure cannot be cut in the middle by a polite request to stop.
//
// On POSIX, SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGTSTP are blocked while a
// guard lives; one that arrives meanwhile takes effect, as it would have,
// when the guard ends and the file is whole again. SIGXFSZ is ignored, so a
// file-size limit makes the write fail (and be put back) instead of killing
// the process part-way. On Windows, Ctrl+C, Ctrl+Break and closing the
// console wait until the guard ends before the process is ended.
//
// A power cut or SIGKILL cannot be held off.

#ifndef _WIN32
#include <signal.h>
#endif

namespace tavo {

class WriteGuard {
public:
    WriteGuard();
    ~WriteGuard();
    WriteGuard(const WriteGuard&) = delete;
    WriteGuard& operator=(const WriteGuard&) = delete;

private:
#ifndef _WIN32
    sigset_t m_savedMask;
    struct sigaction m_savedFileSizeAction;
#endif
};

}  // namespace tavo
