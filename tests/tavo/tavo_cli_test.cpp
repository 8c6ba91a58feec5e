// The tavo command line run in-process on real temporary files: what `show`
// prints, what `set` and `patch-rom` write, and that every refusal exits with
// its status, says why on standard error and leaves every file as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "fileio/byte_file.h"
#include "gba_fixture.h"
#include "save_fixture.h"
#include "tavo/tavo_cli.h"
#include "save_bytes.h"
#include "temp_dir.h"

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome runTavo(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"tavo"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    std::ostringstream out;
    std::ostringstream err;
    const int status = tavo::runTavo(static_cast<int>(argv.size()), argv.data(), out, err, fileio::nativeFileSystem());
    return {status, out.str(), err.str()};
}

template <class Format>
typename Format::Record loadRecord(const std::string& path) {
    savefile::CSaveImageBase<Format> image(fileio::nativeFileSystem());
    image.BuildTable();
    EXPECT_TRUE(image.Load(path).ok()) << path;
    return image.Values();
}

template <class Format>
const savefile::FieldSpec<typename Format::Record>& fieldNamed(std::string_view name) {
    const auto& fields = Format::kFields;
    const auto found = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.name == name; });
    if (found == fields.end()) throw std::invalid_argument(std::string(name));
    return *found;
}

struct Expected {
    const char* field;
    std::size_t element;
    std::uint32_t value;
};

struct SetCase {
    std::vector<std::string> assignments;
    std::vector<Expected> expected;
};

struct Boy {
    using Format = BoySaveFormat;
    static constexpr const char* kEdition = "boy";
    static std::vector<SetCase> setCases() {
        return {
            {{"money=123456789"}, {{"money", 0, 123456789}}},
            {{"money=4294967295", "pedometer=16777215"}, {{"money", 0, 0xFFFFFFFF}, {"pedometer", 0, 0xFFFFFF}}},
            {{"toolboxItem[2]=5", "toolboxCount[3]=0xff"}, {{"toolboxItem", 2, 5}, {"toolboxCount", 3, 255}}},
            {{"dogAffection=0x7530", "horseAbility=65535"}, {{"dogAffection", 0, 30000}, {"horseAbility", 0, 65535}}},
            {{"chickenAffection=200", "spriteAbility=0"}, {{"chickenAffection", 0, 200}, {"spriteAbility", 0, 0}}},
            {{"bacheloretteAffection[5]=255", "bacheloretteMarried[0]=1"},
             {{"bacheloretteAffection", 5, 255}, {"bacheloretteMarried", 0, 1}}},
        };
    }
};

struct Girl {
    using Format = GirlSaveFormat;
    static constexpr const char* kEdition = "girl";
    static std::vector<SetCase> setCases() {
        return {
            {{"money=4294967295"}, {{"money", 0, 0xFFFFFFFF}}},
            {{"toolboxItem=7", "furniture[3]=1", "dogAbility=0x0A"},
             {{"toolboxItem", 0, 7}, {"furniture", 3, 1}, {"dogAbility", 0, 10}}},
            {{"spriteAffection=254", "villas=7"}, {{"spriteAffection", 0, 254}, {"villas", 0, 7}}},
        };
    }
};

template <class Edition>
class EditionTest : public ::testing::Test {};
using Editions = ::testing::Types<Boy, Girl>;
TYPED_TEST_SUITE(EditionTest, Editions);

TYPED_TEST(EditionTest, ShowPrintsEveryFieldInTableOrderAndTheStoredChecksum) {
    using Format = typename TypeParam::Format;
    TempDir dir;
    const Bytes save = randomSave(21);
    const std::string path = dir.write("farm.sav", save);

    const Outcome shown = runTavo({"show", TypeParam::kEdition, path});
    ASSERT_EQ(shown.status, tavo::kSuccess) << shown.err;
    EXPECT_EQ(shown.err, "");
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(shown.out);

    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    std::vector<std::string> expectedKeys;
    for (const auto& field : Format::kFields) expectedKeys.emplace_back(field.name);
    expectedKeys.emplace_back("checksum");
    EXPECT_EQ(keys, expectedKeys);

    const auto record = loadRecord<Format>(path);
    for (const auto& field : Format::kFields) {
        const auto& value = json.at(std::string(field.name));
        if (field.elements == 1) {
            EXPECT_EQ(value.template get<std::uint32_t>(), field.get(record, 0)) << field.name;
            continue;
        }
        ASSERT_TRUE(value.is_array()) << field.name;
        ASSERT_EQ(value.size(), field.elements) << field.name;
        for (std::size_t e = 0; e < field.elements; ++e) {
            EXPECT_EQ(value[e].template get<std::uint32_t>(), field.get(record, e)) << field.name << '[' << e << ']';
        }
    }
    // Both editions keep money in table positions 4 to 7, low byte first.
    const auto& o = Format::kOffsets;
    const std::uint32_t money = save[o[4]] | (save[o[5]] << 8) | (save[o[6]] << 16) | (std::uint32_t{save[o[7]]} << 24);
    EXPECT_EQ(json.at("money").template get<std::uint32_t>(), money);
    EXPECT_EQ(json.at("checksum").template get<std::uint32_t>(), storedChecksum<Format>(save));
    EXPECT_EQ(dir.read("farm.sav"), save);
}

TYPED_TEST(EditionTest, SetWritesTheValuesAndMovesTheChecksumByTheDifferences) {
    using Format = typename TypeParam::Format;
    unsigned seed = 30;
    for (const SetCase& c : TypeParam::setCases()) {
        TempDir dir;
        const Bytes before = randomSave(++seed);
        const std::string path = dir.write("farm.sav", before);
        std::vector<std::string> args{"set", TypeParam::kEdition, path};
        args.insert(args.end(), c.assignments.begin(), c.assignments.end());

        const Outcome set = runTavo(args);
        ASSERT_EQ(set.status, tavo::kSuccess) << c.assignments.front() << ": " << set.err;
        EXPECT_EQ(set.out, "");
        EXPECT_EQ(set.err, "");
        expectConsistentSave<Format>(before, dir.read("farm.sav"));
        const auto record = loadRecord<Format>(path);
        for (const Expected& e : c.expected) {
            EXPECT_EQ(fieldNamed<Format>(e.field).get(record, e.element), e.value) << e.field << '[' << e.element << ']';
        }
    }
}

// A refused command: its status, a fragment of what it says on standard
// error, and no change to any file. In `args`, $SAVE stands for a save that
// either edition loads, $SHORT for one too short for both, $BADROM for a
// cartridge image with a broken header, $MISSING for a path with no file and
// $FOLDER for a folder.
struct Refusal {
    std::vector<std::string> args;
    int status;
    std::string says;
};

const Refusal kRefusals[] = {
    {{"set", "boy", "$SAVE", "nosuchField=1"}, tavo::kUsageError, "nosuchField"},
    {{"set", "boy", "$SAVE", "toolboxItem[0]=256"}, tavo::kUsageError, "toolboxItem"},
    {{"set", "boy", "$SAVE", "dogAffection=65536"}, tavo::kUsageError, "65535"},
    {{"set", "boy", "$SAVE", "pedometer=16777216"}, tavo::kUsageError, "16777215"},
    {{"set", "girl", "$SAVE", "money=4294967296"}, tavo::kUsageError, "4294967295"},
    {{"set", "boy", "$SAVE", "money=99999999999999999999999"}, tavo::kUsageError, "money"},
    {{"set", "girl", "$SAVE", "spriteAbility=0x100"}, tavo::kUsageError, "spriteAbility"},
    {{"set", "boy", "$SAVE", "toolboxItem[4]=1"}, tavo::kUsageError, "toolboxItem"},
    {{"set", "boy", "$SAVE", "bacheloretteMarried[6]=1"}, tavo::kUsageError, "bacheloretteMarried"},
    {{"set", "boy", "$SAVE", "toolboxItem=1"}, tavo::kUsageError, "toolboxItem"},
    {{"set", "boy", "$SAVE", "money[0]=1"}, tavo::kUsageError, "money"},
    {{"set", "girl", "$SAVE", "toolboxItem[0]=1"}, tavo::kUsageError, "toolboxItem"},
    {{"set", "boy", "$SAVE", "money"}, tavo::kUsageError, "money"},
    {{"set", "boy", "$SAVE", "money="}, tavo::kUsageError, "money="},
    {{"set", "boy", "$SAVE", "money=-1"}, tavo::kUsageError, "money=-1"},
    {{"set", "boy", "$SAVE", "money=12x"}, tavo::kUsageError, "money=12x"},
    {{"set", "boy", "$SAVE", "money=0x"}, tavo::kUsageError, "money=0x"},
    {{"set", "boy", "$SAVE", "money= 1"}, tavo::kUsageError, "money= 1"},
    {{"set", "boy", "$SAVE", "=5"}, tavo::kUsageError, "=5"},
    {{"set", "boy", "$SAVE", "toolboxItem[]=1"}, tavo::kUsageError, "toolboxItem[]=1"},
    {{"set", "boy", "$SAVE", "toolboxItem[1=1"}, tavo::kUsageError, "toolboxItem[1=1"},
    {{"set", "boy", "$SAVE", "toolboxItem[1]x=1"}, tavo::kUsageError, "toolboxItem[1]x=1"},
    {{"set", "boy", "$SAVE", "money=1", "money=2"}, tavo::kUsageError, "money=2"},
    {{"set", "boy", "$SAVE", "money=1", "villas=300"}, tavo::kUsageError, "villas"},
    {{"set", "boy", "$MISSING", "nosuchField=1"}, tavo::kUsageError, "nosuchField"},
    {{"set", "boy", "$SAVE"}, tavo::kUsageError, "assignments"},
    {{"show", "cat", "$SAVE"}, tavo::kUsageError, "cat"},
    {{"show", "boy"}, tavo::kUsageError, "file"},
    {{"show", "boy", "$SAVE", "extra"}, tavo::kUsageError, "extra"},
    {{"frobnicate"}, tavo::kUsageError, "frobnicate"},
    {{}, tavo::kUsageError, "show、set 或 patch-rom"},
    {{"show", "boy", "$MISSING"}, tavo::kFileRefused, "文件不存在"},
    {{"set", "girl", "$MISSING", "money=1"}, tavo::kFileRefused, "文件不存在"},
    {{"show", "boy", "$SHORT"}, tavo::kFileRefused, "文件太短"},
    {{"set", "girl", "$SHORT", "money=1"}, tavo::kFileRefused, "文件太短"},
    {{"show", "girl", "$FOLDER"}, tavo::kFileRefused, "不是一个普通文件"},
    {{"patch-rom", "$BADROM"}, tavo::kFileRefused, "不是一个GBA游戏ROM文件"},
    {{"patch-rom", "$SAVE"}, tavo::kFileRefused, "文件太短"},
    {{"patch-rom", "$MISSING"}, tavo::kFileRefused, "文件不存在"},
};

std::string joined(const std::vector<std::string>& args) {
    std::string text = "tavo";
    for (const std::string& arg : args) text += " " + arg;
    return text;
}

TEST(TavoRefusals, EachRefusalExitsWithItsStatusSaysWhyAndWritesNothing) {
    TempDir dir;
    Bytes badRom = makeCartridgeImage();
    badRom[rompatch::kHeaderLast] ^= 1;
    const std::pair<std::string, Bytes> files[] = {
        {"$SAVE", randomSave(41)}, {"$SHORT", randomSave(42, kShortSaveSize)}, {"$BADROM", badRom}};
    std::vector<std::pair<std::string, std::string>> paths = {{"$MISSING", dir.path("missing.sav")},
                                                              {"$FOLDER", dir.path("folder")}};
    for (const auto& [placeholder, bytes] : files) paths.emplace_back(placeholder, dir.write(placeholder.substr(1), bytes));
    std::filesystem::create_directory(dir.path("folder"));

    for (const Refusal& r : kRefusals) {
        std::vector<std::string> args = r.args;
        std::string fileNamed;
        for (std::string& arg : args) {
            for (const auto& [placeholder, path] : paths) {
                if (arg == placeholder) arg = fileNamed = path;
            }
        }
        const std::string command = joined(r.args);
        const Outcome refused = runTavo(args);
        EXPECT_EQ(refused.status, r.status) << command;
        EXPECT_NE(refused.err.find(r.says), std::string::npos) << command << ": " << refused.err;
        if (r.status == tavo::kFileRefused) {
            EXPECT_NE(refused.err.find(fileNamed), std::string::npos) << command << ": " << refused.err;
        }
        EXPECT_EQ(refused.out, "") << command;
        for (const auto& [placeholder, bytes] : files) EXPECT_EQ(dir.read(placeholder.substr(1)), bytes) << command;
        EXPECT_FALSE(std::filesystem::exists(dir.path("missing.sav"))) << command;
    }
}

TEST(TavoPatchRom, PatchesExactlyTheSixBytesAndAgainTheSame) {
    TempDir dir;
    const Bytes image = makeCartridgeImage();
    const std::string path = dir.write("farm.gba", image);
    Bytes expected = image;
    for (const rompatch::PatchSlot& slot : rompatch::kPatch) expected[slot.offset] = slot.byte;

    for (int run = 0; run < 2; ++run) {
        const Outcome patched = runTavo({"patch-rom", path});
        ASSERT_EQ(patched.status, tavo::kSuccess) << patched.err;
        EXPECT_EQ(patched.out + patched.err, "");
        EXPECT_EQ(dir.read("farm.gba"), expected) << "run " << run;
    }
}

TEST(TavoHelp, HelpListsTheCommandsAndSucceeds) {
    const Outcome help = runTavo({"--help"});
    EXPECT_EQ(help.status, tavo::kSuccess);
    for (const char* command : {"show", "set", "patch-rom"}) {
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    }
}

}  // namespace
