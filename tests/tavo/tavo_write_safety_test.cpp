// tavo when the world gets in the way of a write: a signal during the write
// loop, a file-size limit, standard output into a full disk or a closed pipe.
// The save must end old or new, and a lost output must be a failure.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>
#include <string>

#include "boysave/save_values.h"
#include "fileio/testing/test_file_systems.h"
#include "save_bytes.h"
#include "tavo/tavo_cli.h"
#include "tavo_process.h"
#include "temp_dir.h"

namespace tavo_write_safety_test {

using fileio::testing::FaultyFileSystem;
using fileio::testing::MemoryFileSystem;
using fileio::testing::Op;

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
    const Bytes original = randomSave<EitherEdition>(61);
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

TEST(TavoOutput, AShowIntoAFullDiskOrAClosedPipeFailsAndSaysWhy) {
    TempDir dir;
    const std::string save = dir.write("farm.sav", randomSave<EitherEdition>(62));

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
    const Bytes original = randomSave<EitherEdition>(63);
    const std::string save = dir.write("farm.sav", original);
    const ProcessEnd end = runTavoProcess(dir, {{"set", "boy", save, "money=7"}, -1, 0x2000});
    EXPECT_EQ(end.signal, 0);
    EXPECT_EQ(end.exitStatus, 1);
    EXPECT_NE(end.err.find("文件没有被修改"), std::string::npos) << end.err;
    EXPECT_EQ(readFile(save), original);
}

// SIGINT at random moments of many `tavo set` runs, some inside the write
// loop: every file ends old or new.
TEST(TavoSignals, InterruptsAtRandomMomentsLeaveEverySaveOldOrNew) {
    TempDir dir;
    const Bytes original = randomSave<EitherEdition>(64);
    const Bytes fresh = setMoneyOnASoundDisk(original, 99999);
    const std::string save = dir.path("farm.sav");

    // How long a whole run takes here, to spread the interrupts over it.
    dir.write("farm.sav", original);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(runTavoProcess(dir, {{"set", "boy", save, "money=99999"}}).exitStatus, 0);
    const auto run = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);

    std::mt19937 random(65);
    unsigned interrupted = 0;
    for (int round = 0; round < 30; ++round) {
        dir.write("farm.sav", original);
        const std::chrono::microseconds delay{
            static_cast<long>(random() % static_cast<unsigned long>(run.count() + 1))};
        const ProcessEnd end = runTavoProcess(dir, {{"set", "boy", save, "money=99999"}, -1, RLIM_INFINITY, delay});
        interrupted += end.signal == SIGINT;
        const Bytes after = readFile(save);
        EXPECT_TRUE(after == original || after == fresh)
            << "round " << round << ", SIGINT after " << delay.count() << " µs";
    }
    RecordProperty("interrupted", static_cast<int>(interrupted));
    std::printf("%u of 30 runs ended by SIGINT, each after %lld µs or less\n", interrupted,
                static_cast<long long>(run.count()));
}

// The pause before an interrupt, in nanosleep's terms: whole seconds apart
// from the nanoseconds, also for runs of a second and longer (a slow machine,
// a sanitizer build), which are then slept and not refused.
TEST(TavoSignals, ThePauseBeforeAnInterruptIsSleptAlsoPastOneSecond) {
    using std::chrono::microseconds;
    struct Case {
        microseconds duration;
        time_t seconds;
        long nanoseconds;
    };
    const Case cases[] = {
        {microseconds{0}, 0, 0},
        {microseconds{999'999}, 0, 999'999'000},
        {microseconds{1'000'000}, 1, 0},
        {microseconds{2'500'001}, 2, 500'001'000},
    };
    for (const Case& c : cases) {
        const timespec pause = pauseOf(c.duration);
        EXPECT_EQ(pause.tv_sec, c.seconds) << c.duration.count() << " µs";
        EXPECT_EQ(pause.tv_nsec, c.nanoseconds) << c.duration.count() << " µs";
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(pauseFor(microseconds{1'100'000}));
    EXPECT_GE(std::chrono::steady_clock::now() - start, microseconds{1'100'000});
}

}  // namespace tavo_write_safety_test
