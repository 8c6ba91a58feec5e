#include "tavo/write_guard.h"

#include <initializer_list>

#ifndef _WIN32

namespace tavo {

WriteGuard::WriteGuard() {
    sigset_t polite;
    sigemptyset(&polite);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) sigaddset(&polite, signal);
    sigprocmask(SIG_BLOCK, &polite, &m_savedMask);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &m_savedFileSizeAction);
}

WriteGuard::~WriteGuard() {
    sigaction(SIGXFSZ, &m_savedFileSizeAction, nullptr);
    sigprocmask(SIG_SETMASK, &m_savedMask, nullptr);
}

}  // namespace tavo

#else

#include <windows.h>

namespace tavo {
namespace {

// Held exclusively by the guard; a console event waits for it on the thread
// Windows starts for the event, then lets the default handler end the process.
SRWLOCK g_writing = SRWLOCK_INIT;

BOOL WINAPI waitForTheWrite(DWORD) {
    ::AcquireSRWLockShared(&g_writing);
    ::ReleaseSRWLockShared(&g_writing);
    return FALSE;
}

}  // namespace

WriteGuard::WriteGuard() {
    ::AcquireSRWLockExclusive(&g_writing);
    ::SetConsoleCtrlHandler(waitForTheWrite, TRUE);
}

WriteGuard::~WriteGuard() {
    ::ReleaseSRWLockExclusive(&g_writing);
    ::SetConsoleCtrlHandler(waitForTheWrite, FALSE);
}

}  // namespace tavo

#endif
