// The built tavo program run as a child process: its exit statuses and where
// its words go, as a script calling it sees them.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "save_bytes.h"
#include "save_shapes.h"
#include "tavo_process.h"
#include "temp_dir.h"

namespace tavo_process_test {

TEST(TavoProgram, ExitStatusesAndStreamsAsAScriptSeesThem) {
    TempDir dir;
    const std::vector<std::uint8_t> save = randomSave<EitherEdition>(51);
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
        const ProcessEnd outcome = runTavoProcess(dir, {c.args});
        EXPECT_EQ(outcome.exitStatus, c.status) << command << ": " << outcome.err;
        EXPECT_EQ(!outcome.out.empty(), c.printsOut) << command;
        EXPECT_EQ(!outcome.err.empty(), c.printsErr) << command;
    }

    const ProcessEnd shown = runTavoProcess(dir, {{"show", "girl", path}});
    ASSERT_EQ(shown.exitStatus, 0) << shown.err;
    EXPECT_EQ(nlohmann::json::parse(shown.out).at("money"), 0x100);
}

// The longest file taken as a save is written; a longer one, up to a
// cartridge image's length, is refused with its length and left as it was.
TEST(TavoProgram, TheLongestSaveIsWrittenAndLongerFilesAreRefused) {
    TempDir dir;
    const SaveShape longest{"512 KiB", 0x8000, 0x80000, 0};
    const std::string path = dir.write("farm.sav", inShape(randomSave<EitherEdition>(52), longest, 53));
    const ProcessEnd set = runTavoProcess(dir, {{"set", "boy", path, "money=7"}});
    EXPECT_EQ(set.exitStatus, 0) << set.err;
    EXPECT_EQ(set.err, "");

    for (const SaveShape& shape : kTooLargeShapes) {
        const std::vector<std::uint8_t> wrong = inShape(randomSave<EitherEdition>(54), shape, 55);
        const std::string image = dir.write("farm.gba", wrong);
        const ProcessEnd refused = runTavoProcess(dir, {{"set", "girl", image, "money=7"}});
        EXPECT_EQ(refused.exitStatus, 1) << shape.name;
        EXPECT_EQ(refused.err, tooLargeMessage(image, wrong.size()) + "\n") << shape.name;
        EXPECT_EQ(refused.out, "") << shape.name;
        EXPECT_EQ(dir.read("farm.gba"), wrong) << shape.name;
    }
}

}  // namespace tavo_process_test
