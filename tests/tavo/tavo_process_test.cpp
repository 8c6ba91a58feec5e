// The built tavo program run as a child process: its exit statuses and where
// its words go, as a script calling it sees them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "save_fixture.h"
#include "save_shapes.h"
#include "temp_dir.h"

extern char** environ;

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program with its standard output and error sent to files in `dir`.
Outcome runProgram(const TempDir& dir, const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(TAVO_BINARY)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    const std::string outPath = dir.path("stdout.txt");
    const std::string errPath = dir.path("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, TAVO_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + std::string(TAVO_BINARY));

    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        throw std::runtime_error("tavo did not exit normally");
    }
    return {WEXITSTATUS(status), contentsOf(outPath), contentsOf(errPath)};
}

TEST(TavoProgram, ExitStatusesAndStreamsAsAScriptSeesThem) {
    TempDir dir;
    const std::vector<std::uint8_t> save = randomSave(51);
    const std::string path = dir.write("farm.sav", save);
    struct Case {
        std::vector<std::string> args;
        int status;
        bool printsOut;
        bool printsErr;
    };
    const Case cases[] = {
        {{"show", "boy", path}, 0, true, false},
        {{"set", "girl", path, "money=0x100"}, 0, false, false},
        {{"set", "boy", path, "money=4294967296"}, 2, false, true},
        {{"show", "girl", dir.path("missing.sav")}, 1, false, true},
        {{"patch-rom", path}, 1, false, true},
        {{"--help"}, 0, true, false},
        {{}, 2, false, true},
    };
    for (const Case& c : cases) {
        const std::string command = c.args.empty() ? "(no arguments)" : c.args.front();
        const Outcome outcome = runProgram(dir, c.args);
        EXPECT_EQ(outcome.status, c.status) << command << ": " << outcome.err;
        EXPECT_EQ(!outcome.out.empty(), c.printsOut) << command;
        EXPECT_EQ(!outcome.err.empty(), c.printsErr) << command;
    }

    const Outcome shown = runProgram(dir, {"show", "girl", path});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(nlohmann::json::parse(shown.out).at("money"), 0x100);
}

// The longest file taken as a save is written; a longer one, up to a
// cartridge image's length, is refused with its length and left as it was.
TEST(TavoProgram, TheLongestSaveIsWrittenAndLongerFilesAreRefused) {
    TempDir dir;
    const SaveShape longest{"512 KiB", 0x8000, 0x80000, 0};
    const std::string path = dir.write("farm.sav", inShape(randomSave(52), longest, 53));
    const Outcome set = runProgram(dir, {"set", "boy", path, "money=7"});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.err, "");

    for (const SaveShape& shape : kTooLargeShapes) {
        const std::vector<std::uint8_t> wrong = inShape(randomSave(54), shape, 55);
        const std::string image = dir.write("farm.gba", wrong);
        const Outcome refused = runProgram(dir, {"set", "girl", image, "money=7"});
        EXPECT_EQ(refused.status, 1) << shape.name;
        EXPECT_EQ(refused.err, tooLargeMessage(image, wrong.size()) + "\n") << shape.name;
        EXPECT_EQ(refused.out, "") << shape.name;
        EXPECT_EQ(dir.read("farm.gba"), wrong) << shape.name;
    }
}

}  // namespace
