// tavo when the world gets in the way of a write: a signal during the write
// loop, a file-size limit, standard output into a full disk or a closed pipe.
// The save must end old or new, and a lost output must be a failure.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "boysave/save_values.h"
#include "fileio/testing/test_file_systems.h"
#include "save_bytes.h"
#include "save_fixture.h"
#include "tavo/tavo_cli.h"
#include "temp_dir.h"

namespace {

using fileio::testing::FaultyFileSystem;
using fileio::testing::MemoryFileSystem;
using fileio::testing::Op;

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The save `tavo set boy <file> money=...` makes of `original`, on a sound disk.
Bytes setMoneyOnASoundDisk(const Bytes& original, std::uint32_t money) {
    MemoryFileSystem fs;
    fs.file("/s.sav") = original;
    CSaveImage image(fs);
    image.BuildTable();
    EXPECT_TRUE(image.Load("/s.sav").ok());
    image.Values().money = money;
    EXPECT_TRUE(image.Save().ok());
    return fs.file("/s.sav");
}

volatile sig_atomic_t g_interruptedAtOperation = 0;
FaultyFileSystem* g_watched = nullptr;

void noteInterrupt(int) { g_interruptedAtOperation = static_cast<sig_atomic_t>(g_watched->operations()); }

// SIGINT raised in the middle of the write loop reaches the process only once
// the save is over.
TEST(TavoSignals, AnInterruptDuringTheWriteLoopWaitsUntilTheSaveIsWhole) {
    MemoryFileSystem memory;
    FaultyFileSystem faulty(memory);
    const Bytes original = randomSave(61);
    memory.file("/s.sav") = original;
    const char* argv[] = {"tavo", "set", "boy", "/s.sav", "money=123456"};
    const tavo::Streams none{std::cin, std::cout, std::cerr};
    ASSERT_EQ(tavo::runTavo(5, argv, none, faulty), tavo::kSuccess);
    const unsigned total = faulty.operations();
    unsigned firstWrite = 0;
    for (unsigned i = 0; i < faulty.log().size() && firstWrite == 0; ++i) {
        if (faulty.log()[i].op == Op::Write) firstWrite = i + 1;
    }

    struct sigaction note {};
    note.sa_handler = noteInterrupt;
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGINT, &note, &previous), 0);
    g_watched = &faulty;
    memory.file("/s.sav") = original;
    faulty.reset();
    faulty.before(firstWrite + 10, [] { raise(SIGINT); });
    g_interruptedAtOperation = 0;
    EXPECT_EQ(tavo::runTavo(5, argv, none, faulty), tavo::kSuccess);
    sigaction(SIGINT, &previous, nullptr);
    EXPECT_EQ(static_cast<unsigned>(g_interruptedAtOperation), total) << "the interrupt came inside the save";
    EXPECT_EQ(memory.file("/s.sav"), setMoneyOnASoundDisk(original, 123456));
}

struct ProcessEnd {
    int exitStatus = -1;  // -1 when ended by a signal
    int signal = 0;
    std::string err;
};

struct Launch {
    std::vector<std::string> args;
    int stdoutFd = -1;  // -1: /dev/null
    rlim_t fileSizeLimit = RLIM_INFINITY;
    long interruptAfterMicroseconds = -1;  // SIGINT that long after the start
};

ProcessEnd runTavoProcess(const TempDir& dir, const Launch& launch) {
    const std::string errPath = dir.path("stderr.txt");
    const pid_t child = ::fork();
    if (child == 0) {
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int out = launch.stdoutFd >= 0 ? launch.stdoutFd : ::open("/dev/null", O_WRONLY);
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
    if (launch.interruptAfterMicroseconds >= 0) {
        const timespec pause{0, launch.interruptAfterMicroseconds * 1000};
        ::nanosleep(&pause, nullptr);
        ::kill(child, SIGINT);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ProcessEnd run;
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    std::ifstream in(errPath);
    run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

TEST(TavoOutput, AShowIntoAFullDiskOrAClosedPipeFailsAndSaysWhy) {
    TempDir dir;
    const std::string save = dir.write("farm.sav", randomSave(62));

    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    const ProcessEnd intoFullDisk = runTavoProcess(dir, {{"show", "boy", save}, full});
    ::close(full);
    EXPECT_EQ(intoFullDisk.exitStatus, 1) << intoFullDisk.err;
    EXPECT_NE(intoFullDisk.err.find("磁盘空间不足"), std::string::npos) << intoFullDisk.err;

    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[0]);
    const ProcessEnd intoClosedPipe = runTavoProcess(dir, {{"show", "boy", save}, pipeEnds[1]});
    ::close(pipeEnds[1]);
    EXPECT_EQ(intoClosedPipe.exitStatus, 1) << "signal " << intoClosedPipe.signal;
    EXPECT_NE(intoClosedPipe.err.find("管道已经关闭"), std::string::npos) << intoClosedPipe.err;
}

// A limit below the save's highest offset: every write there fails with
// EFBIG instead of the process dying of SIGXFSZ part-way.
TEST(TavoSignals, AFileSizeLimitIsAnErrorAndTheSaveStaysAsItWas) {
    TempDir dir;
    const Bytes original = randomSave(63);
    const std::string save = dir.write("farm.sav", original);
    const ProcessEnd run = runTavoProcess(dir, {{"set", "boy", save, "money=7"}, -1, 0x2000});
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find("文件没有被修改"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(save), original);
}

// SIGINT at random moments of many `tavo set` runs, some inside the write
// loop: every file ends old or new.
TEST(TavoSignals, InterruptsAtRandomMomentsLeaveEverySaveOldOrNew) {
    TempDir dir;
    const Bytes original = randomSave(64);
    const Bytes fresh = setMoneyOnASoundDisk(original, 99999);
    const std::string save = dir.path("farm.sav");

    // How long a whole run takes here, to spread the interrupts over it.
    dir.write("farm.sav", original);
    timespec start{};
    timespec end{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    ASSERT_EQ(runTavoProcess(dir, {{"set", "boy", save, "money=99999"}}).exitStatus, 0);
    ::clock_gettime(CLOCK_MONOTONIC, &end);
    const long runMicroseconds = (end.tv_sec - start.tv_sec) * 1000000 + (end.tv_nsec - start.tv_nsec) / 1000;

    std::mt19937 random(65);
    unsigned interrupted = 0;
    for (int round = 0; round < 30; ++round) {
        dir.write("farm.sav", original);
        const long delay = static_cast<long>(random() % static_cast<unsigned long>(runMicroseconds + 1));
        const ProcessEnd run = runTavoProcess(dir, {{"set", "boy", save, "money=99999"}, -1, RLIM_INFINITY, delay});
        interrupted += run.signal == SIGINT;
        const Bytes after = readFile(save);
        EXPECT_TRUE(after == original || after == fresh) << "round " << round << ", SIGINT after " << delay << " µs";
    }
    RecordProperty("interrupted", static_cast<int>(interrupted));
    std::printf("%u of 30 runs ended by SIGINT, each after %ld µs or less\n", interrupted, runMicroseconds);
}

}  // namespace
