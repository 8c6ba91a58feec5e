#pragma once
// The built tavo program (TAVO_BINARY) run as a child process, as a script or
// a shell runs it: its exit status or the signal that ended it, and what it
// wrote to standard output and error. The launch can limit the file size,
// send standard output to a file descriptor of the test's (a full disk, a
// closed pipe), and interrupt the program a while after its start.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "temp_dir.h"

struct ProcessEnd {
    int exitStatus = -1;  // -1 when ended by a signal
    int signal = 0;
    std::string out;  // empty when standard output went to the launch's descriptor
    std::string err;
};

struct Launch {
    std::vector<std::string> args;
    int stdoutFd = -1;  // -1: into a file, read back into ProcessEnd::out
    rlim_t fileSizeLimit = RLIM_INFINITY;
    std::chrono::microseconds interruptAfter{-1};  // SIGINT that long after the start; negative: none
};

// nanosleep takes whole seconds and the nanoseconds below one second apart:
// a tv_nsec of a second or more is refused at once (EINVAL).
inline timespec pauseOf(std::chrono::microseconds duration) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    const auto rest = std::chrono::duration_cast<std::chrono::nanoseconds>(duration - seconds);
    return {static_cast<time_t>(seconds.count()), static_cast<long>(rest.count())};
}

// Whether the pause was slept whole (not refused, nor cut short by a signal).
inline bool pauseFor(std::chrono::microseconds duration) {
    const timespec pause = pauseOf(duration);
    return ::nanosleep(&pause, nullptr) == 0;
}

inline ProcessEnd runTavoProcess(const TempDir& dir, const Launch& launch) {
    const std::string outPath = dir.path("stdout.txt");
    const std::string errPath = dir.path("stderr.txt");
    const pid_t child = ::fork();
    if (child == 0) {
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int out =
            launch.stdoutFd >= 0 ? launch.stdoutFd : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        const struct rlimit limit { launch.fileSizeLimit, launch.fileSizeLimit };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::vector<char*> argv{const_cast<char*>(TAVO_BINARY)};
        for (const std::string& arg : launch.args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(TAVO_BINARY, argv.data());
        ::_exit(127);
    }
    ProcessEnd end;
    if (child < 0) return end;
    if (launch.interruptAfter.count() >= 0) {
        if (!pauseFor(launch.interruptAfter)) ADD_FAILURE() << "the pause before SIGINT was not slept";
        ::kill(child, SIGINT);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) end.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    const auto text = [](const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); };
    if (launch.stdoutFd < 0) end.out = text(readFile(outPath));
    end.err = text(readFile(errPath));
    return end;
}
