// The tavo command line run in-process on real temporary files: what `show`
// prints, what `set` and `patch-rom` write, and that every refusal exits with
// its status, says why on standard error and leaves every file as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "fileio/byte_file.h"
#include "fileio/testing/test_file_systems.h"
#include "gba_fixture.h"
#include "save_bytes.h"
#include "save_shapes.h"
#include "tavo/dry_run.h"
#include "tavo/tavo_cli.h"
#include "tavo_texts.h"
#include "temp_dir.h"

namespace tavo_cli_test {

// Drives tavo::runTavo in-process through runTavo below, which builds argv with "tavo" in front,
// feeds the given text as standard input and collects status, standard output and standard error
// as strings. The tests write fixtures from save_bytes.h, save_shapes.h and gba_fixture.h into a
// TempDir, run commands on those paths, then read the files back byte for byte or reload them
// through loadRecord, which parses a save with the format's own CSaveImageBase. Typed tests run
// once for each edition (Boy, Girl), whose kEdition is the command-line word and whose setCases
// list assignments with the field values expected after reload. Refusal tables use $-placeholders
// that are swapped for real paths in both the arguments and the expected messages, and the
// expected standard error for a usage error is followed by the help hint from helpHintOf.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// `input` is what the command reads on standard input.
Outcome runTavo(const std::vector<std::string>& args, const std::string& input = "") {
    std::vector<const char*> argv{"tavo"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status =
        tavo::runTavo(static_cast<int>(argv.size()), argv.data(), {in, out, err}, fileio::nativeFileSystem());
    return {status, out.str(), err.str()};
}

// Uses EXPECT_TRUE rather than ASSERT_TRUE because gtest's ASSERT macros only compile in functions
// returning void; a failed load is reported with its path and the test still gets Values() back to
// compare against.
template <class Format>
typename Format::Record loadRecord(const std::string& path) {
    savefile::CSaveImageBase<Format> image(fileio::nativeFileSystem());
    image.BuildTable();
    EXPECT_TRUE(image.Load(path).ok()) << path;
    return image.Values();
}

// Unlike fieldOf in save_bytes.h, which records a failure and falls back to the first field, an
// unknown name throws here, so a misspelt name in a SetCase ends that test instead of checking the
// wrong field.
template <class Format>
const savefile::FieldSpec<typename Format::Record>& fieldNamed(std::string_view name) {
    const auto& fields = Format::kFields;
    const auto found = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.name == name; });
    if (found == fields.end()) throw std::invalid_argument(std::string(name));
    return *found;
}

// One value to check after a set: the field, its element index (0 for single-valued fields), and
// the number loadRecord must return for it.
struct Expected {
    const char* field;
    std::size_t element;
    std::uint32_t value;
};

// The assignments go onto the command line in order after the save's path; every entry of expected
// is then checked on the reloaded record.
struct SetCase {
    std::vector<std::string> assignments;
    std::vector<Expected> expected;
};

// Cases reach each width's top value: 4294967295 for the four-byte money and 16777215 for the
// three-byte pedometer, plus hex input such as 0xff (255) and 0x7530 (30000) and indexed fields at
// their last index.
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

// In the girl edition toolboxItem has one value, so it is assigned without an index, while
// furniture still takes [3].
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
// Every TYPED_TEST below runs once with TypeParam = Boy and once with TypeParam = Girl.
TYPED_TEST_SUITE(EditionTest, Editions);

TYPED_TEST(EditionTest, ShowPrintsEveryFieldInTableOrderAndTheStoredChecksum) {
    using Format = typename TypeParam::Format;
    TempDir dir;
    // A save long enough for both tables, so the same random file is valid input for either
    // edition.
    const Bytes save = randomSave<EitherEdition>(21);
    const std::string path = dir.write("farm.sav", save);

    const Outcome shown = runTavo({"show", TypeParam::kEdition, path});
    ASSERT_EQ(shown.status, tavo::kSuccess) << shown.err;
    EXPECT_EQ(shown.err, "");
    // ordered_json keeps the keys in the order show printed them, which the key comparison below
    // depends on.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(shown.out);

    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    std::vector<std::string> expectedKeys;
    for (const auto& field : Format::kFields) expectedKeys.emplace_back(field.name);
    // The stored checksum is printed after every table field, as the last key.
    expectedKeys.emplace_back("checksum");
    EXPECT_EQ(keys, expectedKeys);

    const auto record = loadRecord<Format>(path);
    for (const auto& field : Format::kFields) {
        const auto& value = json.at(std::string(field.name));
        // Single-valued fields print as a plain number; any other field must be an array with
        // exactly field.elements numbers.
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
    // The top byte is widened to uint32 before shifting by 24: a uint8 promotes to int, and a byte
    // of 0x80 or more shifted that far would overflow a signed int. This decodes money straight
    // from the raw bytes, independent of the format's getters.
    const std::uint32_t money = save[o[4]] | (save[o[5]] << 8) | (save[o[6]] << 16) | (std::uint32_t{save[o[7]]} << 24);
    EXPECT_EQ(json.at("money").template get<std::uint32_t>(), money);
    EXPECT_EQ(json.at("checksum").template get<std::uint32_t>(), storedChecksum<Format>(save));
    // show only reads: the file must still hold exactly the bytes written.
    EXPECT_EQ(dir.read("farm.sav"), save);
}

TYPED_TEST(EditionTest, SetWritesTheValuesAndMovesTheChecksumByTheDifferences) {
    using Format = typename TypeParam::Format;
    // Pre-incremented per case, so cases use seeds 31, 32, ... and each gets different random
    // bytes in its own folder.
    unsigned seed = 30;
    for (const SetCase& c : TypeParam::setCases()) {
        TempDir dir;
        const Bytes before = randomSave<EitherEdition>(++seed);
        const std::string path = dir.write("farm.sav", before);
        std::vector<std::string> args{"set", TypeParam::kEdition, path};
        args.insert(args.end(), c.assignments.begin(), c.assignments.end());

        const Outcome set = runTavo(args);
        // The failure message names the first assignment, to tell which case of the table failed.
        ASSERT_EQ(set.status, tavo::kSuccess) << c.assignments.front() << ": " << set.err;
        EXPECT_EQ(set.out, "");
        EXPECT_EQ(set.err, "");
        // Only table bytes may change, and the stored checksum must have moved by the sum of the
        // other table bytes' differences.
        expectConsistentSave<Format>(before, dir.read("farm.sav"));
        const auto record = loadRecord<Format>(path);
        for (const Expected& e : c.expected) {
            EXPECT_EQ(fieldNamed<Format>(e.field).get(record, e.element), e.value)
                << e.field << '[' << e.element << ']';
        }
    }
}

TYPED_TEST(EditionTest, SetKeepsThePaddingAndFooterOfEveryShapeOfSave) {
    using Format = typename TypeParam::Format;
    unsigned seed = 100;
    for (const SaveShape& shape : kSaveShapes) {
        SCOPED_TRACE(shape.name);
        TempDir dir;
        ++seed;
        // The same seed feeds both the save's random bytes and the filler that inShape adds for
        // the shape.
        const Bytes before = inShape(randomSave<EitherEdition>(seed), shape, seed);
        const std::string path = dir.write("farm.sav", before);
        const Outcome set = runTavo({"set", TypeParam::kEdition, path, "money=123456789"});
        ASSERT_EQ(set.status, tavo::kSuccess) << set.err;
        EXPECT_EQ(set.out + set.err, "");
        // Padding and footer lie outside the table, so expectConsistentSave fails on any byte of
        // them that set touched.
        expectConsistentSave<Format>(before, dir.read("farm.sav"));
        EXPECT_EQ(loadRecord<Format>(path).money, 123456789u);
    }
}

// The longest record `set --json` takes, in bytes.
constexpr std::size_t kLongestRecord = 1 << 20;

// A refused command: its status, the whole first line it writes to
// standard error (a usage error's reason, or a refused file's), and no
// change to any file. In `args` and what a usage error says, $SAVE stands for a save
// that either edition loads, $SHORT for one too short for both, $BADROM for
// a cartridge image with a broken header, $MISSING for a path with no file
// and $FOLDER for a folder, $RECORD for a record file `show` printed,
// $LARGERECORD for a file one byte longer than the longest record taken.
struct Refusal {
    std::vector<std::string> args;
    int status;
    std::string says;
};

// Assignments are judged before the save is opened: $MISSING with an unknown field is a usage
// error, not a missing file. The sizes follow from the fixtures: $SHORT is one byte under the
// smaller minimum, 13602, so boy's minimum reads 13603 and girl's 13663, and $SAVE is the larger
// minimum plus randomSave's 32 extra bytes, 13663 + 32 = 13695.
const Refusal kRefusals[] = {
    {{"set", "boy", "$SAVE", "nosuchField=1"}, tavo::kUsageError, "没有名为“nosuchField”的字段\n"},
    {{"set", "boy", "$SAVE", "toolboxItem[0]=256"},
     tavo::kUsageError,
     "赋值“toolboxItem[0]=256”的值超出了字段“toolboxItem”的范围，最大是 255\n"},
    {{"set", "boy", "$SAVE", "dogAffection=65536"},
     tavo::kUsageError,
     "赋值“dogAffection=65536”的值超出了字段“dogAffection”的范围，最大是 65535\n"},
    {{"set", "boy", "$SAVE", "pedometer=16777216"},
     tavo::kUsageError,
     "赋值“pedometer=16777216”的值超出了字段“pedometer”的范围，最大是 16777215\n"},
    {{"set", "girl", "$SAVE", "money=4294967296"},
     tavo::kUsageError,
     "赋值“money=4294967296”的值超出了字段“money”的范围，最大是 4294967295\n"},
    {{"set", "boy", "$SAVE", "money=99999999999999999999999"},
     tavo::kUsageError,
     "赋值“money=99999999999999999999999”的值超出了字段“money”的范围，最大是 4294967295\n"},
    {{"set", "girl", "$SAVE", "spriteAbility=0x100"},
     tavo::kUsageError,
     "赋值“spriteAbility=0x100”的值超出了字段“spriteAbility”的范围，最大是 255\n"},
    {{"set", "boy", "$SAVE", "toolboxItem[4]=1"},
     tavo::kUsageError,
     "字段“toolboxItem”没有序号 4，序号只能是 0 到 3\n"},
    {{"set", "boy", "$SAVE", "bacheloretteMarried[6]=1"},
     tavo::kUsageError,
     "字段“bacheloretteMarried”没有序号 6，序号只能是 0 到 5\n"},
    {{"set", "boy", "$SAVE", "toolboxItem[10]=1"},  // an index of two digits, read in base ten
     tavo::kUsageError,
     "字段“toolboxItem”没有序号 10，序号只能是 0 到 3\n"},
    {{"set", "boy", "$SAVE", "toolboxItem=1"},
     tavo::kUsageError,
     "字段“toolboxItem”有 4 个值，须写成 toolboxItem[序号]=值（序号 0 到 3）\n"},
    {{"set", "boy", "$SAVE", "money[0]=1"}, tavo::kUsageError, "字段“money”只有一个值，不能带序号，应写成 money=值\n"},
    {{"set", "girl", "$SAVE", "toolboxItem[0]=1"},
     tavo::kUsageError,
     "字段“toolboxItem”只有一个值，不能带序号，应写成 toolboxItem=值\n"},
    {{"set", "boy", "$SAVE", "money"}, tavo::kUsageError, "赋值“money”的写法不对，应写成 字段=值 或 字段[序号]=值\n"},
    {{"set", "boy", "$SAVE", "money="},
     tavo::kUsageError,
     "赋值“money=”的值不是无符号整数（可写十进制，或以 0x 开头的十六进制）\n"},
    {{"set", "boy", "$SAVE", "money=-1"},
     tavo::kUsageError,
     "赋值“money=-1”的值不是无符号整数（可写十进制，或以 0x 开头的十六进制）\n"},
    {{"set", "boy", "$SAVE", "money=12x"},
     tavo::kUsageError,
     "赋值“money=12x”的值不是无符号整数（可写十进制，或以 0x 开头的十六进制）\n"},
    {{"set", "boy", "$SAVE", "money=0x"},
     tavo::kUsageError,
     "赋值“money=0x”的值不是无符号整数（可写十进制，或以 0x 开头的十六进制）\n"},
    {{"set", "boy", "$SAVE", "money= 1"},
     tavo::kUsageError,
     "赋值“money= 1”的值不是无符号整数（可写十进制，或以 0x 开头的十六进制）\n"},
    {{"set", "boy", "$SAVE", "=5"}, tavo::kUsageError, "赋值“=5”的写法不对，应写成 字段=值 或 字段[序号]=值\n"},
    {{"set", "boy", "$SAVE", "toolboxItem[]=1"},
     tavo::kUsageError,
     "赋值“toolboxItem[]=1”的写法不对，应写成 字段=值 或 字段[序号]=值\n"},
    {{"set", "boy", "$SAVE", "toolboxItem[1=1"},
     tavo::kUsageError,
     "赋值“toolboxItem[1=1”的写法不对，应写成 字段=值 或 字段[序号]=值\n"},
    {{"set", "boy", "$SAVE", "toolboxItem[1]x=1"},
     tavo::kUsageError,
     "赋值“toolboxItem[1]x=1”的写法不对，应写成 字段=值 或 字段[序号]=值\n"},
    {{"set", "boy", "$SAVE", "money=1", "money=2"}, tavo::kUsageError, "赋值“money=2”重复了前面已经赋过值的字段\n"},
    {{"set", "boy", "$SAVE", "money=1", "villas=300"},
     tavo::kUsageError,
     "赋值“villas=300”的值超出了字段“villas”的范围，最大是 255\n"},
    {{"set", "boy", "$MISSING", "nosuchField=1"}, tavo::kUsageError, "没有名为“nosuchField”的字段\n"},
    {{"set", "boy", "$SAVE"},
     tavo::kUsageError,
     "缺少要修改的数值：字段=值 或 字段[序号]=值，或用 --json 给出一份记录\n"},
    {{"set", "boy", "$SAVE", "--dry-run"},
     tavo::kUsageError,
     "缺少要修改的数值：字段=值 或 字段[序号]=值，或用 --json 给出一份记录\n"},
    {{"set", "boy", "$SAVE", "--json"},
     tavo::kUsageError,
     "选项 --json 后面缺少记录文件名（用 - 表示从标准输入读入）\n"},
    {{"set", "--dry-run", "--dry-run", "boy", "$SAVE", "money=1"}, tavo::kUsageError, "选项 --dry-run 重复了\n"},
    {{"set", "boy", "$SAVE", "--json", "$RECORD", "--json", "$RECORD"},
     tavo::kUsageError,
     "选项 --json 重复了，只能给一个记录文件\n"},
    {{"set", "boy", "$SAVE", "--json="},
     tavo::kUsageError,
     "选项 --json 后面缺少记录文件名（用 - 表示从标准输入读入）\n"},
    {{"set", "boy", "$SAVE", "--json", "$RECORD", "money=1"},
     tavo::kUsageError,
     "--json 的记录与 字段=值 不能同时使用，多余的参数“money=1”\n"},
    {{"set", "boy", "$SAVE", "--json", "$MISSING"}, tavo::kFileRefused, "文件“$MISSING”：文件不存在。\n"},
    {{"set", "boy", "$SAVE", "--json", "$LARGERECORD"},
     tavo::kUsageError,
     "记录文件“$LARGERECORD”太大，不像是 tavo show 的输出\n"},
    {{"set", "boy", "$SAVE", "--frob", "money=1"},
     tavo::kUsageError,
     "命令 set 没有选项“--frob”。以“-”开头的文件名请写在“--”之后，例如：tavo set boy -- --frob\n"},
    {{"show", "boy", "--dry-run", "$SAVE"},
     tavo::kUsageError,
     "命令 show 没有选项“--dry-run”。以“-”开头的文件名请写在“--”之后，例如：tavo show boy -- --dry-run\n"},
    {{"show", "cat", "$SAVE"}, tavo::kUsageError, "存档版本“cat”不对，应为 boy（男孩版）或 girl（女孩版）\n"},
    {{"show"}, tavo::kUsageError, "缺少存档版本：boy（男孩版）或 girl（女孩版）\n"},
    {{"show", "boy"}, tavo::kUsageError, "缺少存档文件名\n"},
    {{"patch-rom"}, tavo::kUsageError, "缺少GBA游戏ROM文件名\n"},
    {{"patch-rom", "$SAVE", "$BADROM"}, tavo::kUsageError, "多余的参数“$BADROM”\n"},
    {{"show", "boy", "$SAVE", "extra"}, tavo::kUsageError, "多余的参数“extra”\n"},
    {{"frobnicate"}, tavo::kUsageError, "没有名为“frobnicate”的命令，应为 show、set 或 patch-rom\n"},
    {{}, tavo::kUsageError, "缺少命令：show、set 或 patch-rom\n"},
    {{"show", "boy", "$MISSING"}, tavo::kFileRefused, "文件“$MISSING”：文件不存在。\n"},
    // "-" alone is no option but a word: here a file of that name, which is missing.
    {{"show", "boy", "-"}, tavo::kFileRefused, "文件“-”：文件不存在。\n"},
    {{"set", "girl", "$MISSING", "money=1"}, tavo::kFileRefused, "文件“$MISSING”：文件不存在。\n"},
    {{"show", "boy", "$SHORT"}, tavo::kFileRefused, "文件“$SHORT”：文件太短，只有 13602 字节，至少应有 13603 字节。\n"},
    {{"set", "girl", "$SHORT", "money=1"},
     tavo::kFileRefused,
     "文件“$SHORT”：文件太短，只有 13602 字节，至少应有 13663 字节。\n"},
    {{"show", "girl", "$FOLDER"}, tavo::kFileRefused, "文件“$FOLDER”：这不是一个普通文件。\n"},
    {{"patch-rom", "$BADROM"},
     tavo::kFileRefused,
     "文件“$BADROM”：这不是一个GBA游戏ROM文件（卡带头校验不符），没有写入任何数据。\n"},
    {{"patch-rom", "$SAVE"}, tavo::kFileRefused, "文件“$SAVE”：文件太短，只有 13695 字节，至少应有 653046 字节。\n"},
    {{"patch-rom", "$MISSING"}, tavo::kFileRefused, "文件“$MISSING”：文件不存在。\n"},
};

// Built from the table's own arguments, with placeholders unreplaced, so failure messages name the
// case the same way on every run.
std::string joined(const std::vector<std::string>& args) {
    std::string text = "tavo";
    for (const std::string& arg : args) text += " " + arg;
    return text;
}

// `text` with each placeholder replaced by its path.
std::string withPaths(std::string text, const std::vector<std::pair<std::string, std::string>>& paths) {
    for (const auto& [placeholder, path] : paths) {
        for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + path.size()))
            text.replace(at, placeholder.size(), path);
    }
    return text;
}

// The line after a usage error, written out by hand.
std::string helpHintOf(const std::vector<std::string>& args) {
    // Only the first argument picks the command's hint; no arguments, or an unknown command such
    // as "frobnicate", gets the general one.
    for (const char* command : {"show", "set", "patch-rom"}) {
        if (!args.empty() && args.front() == command) return std::string("用 tavo ") + command + " --help 查看用法。\n";
    }
    return "用 tavo --help 查看用法。\n";
}

TEST(TavoRefusals, EachRefusalExitsWithItsStatusSaysWhyAndWritesNothing) {
    TempDir dir;
    Bytes badRom = makeCartridgeImage();
    // Flips the low bit of the byte at rompatch::kHeaderLast so the cartridge header check fails,
    // which the $BADROM messages expect.
    badRom[rompatch::kHeaderLast] ^= 1;
    const std::pair<std::string, Bytes> files[] = {{"$SAVE", randomSave<EitherEdition>(41)},
                                                   {"$SHORT", randomBytes(42, kShortSaveSize)},
                                                   {"$BADROM", badRom},
                                                   {"$LARGERECORD", Bytes(kLongestRecord + 1, ' ')}};
    // missing.sav is never created; folder is made below, after every file is written.
    std::vector<std::pair<std::string, std::string>> paths = {{"$MISSING", dir.path("missing.sav")},
                                                              {"$FOLDER", dir.path("folder")}};
    // Each file is written under its placeholder without the "$", so $SAVE becomes SAVE in the
    // folder.
    for (const auto& [placeholder, bytes] : files)
        paths.emplace_back(placeholder, dir.write(placeholder.substr(1), bytes));
    // The record must come from the already written SAVE file, so this runs after the loop above.
    const std::string shown = runTavo({"show", "boy", dir.path("SAVE")}).out;
    // $RECORD is appended after $LARGERECORD, so withPaths replaces "$LARGERECORD" before
    // "$RECORD" could match inside it.
    paths.emplace_back("$RECORD", dir.write("record.json", Bytes(shown.begin(), shown.end())));
    std::filesystem::create_directory(dir.path("folder"));

    for (const Refusal& r : kRefusals) {
        std::vector<std::string> args = r.args;
        std::string fileNamed;
        // Only an argument equal to a placeholder is replaced, by the whole path.
        for (std::string& arg : args) {
            for (const auto& [placeholder, path] : paths) {
                if (arg == placeholder) arg = fileNamed = path;
            }
        }
        const std::string command = joined(r.args);
        const Outcome refused = runTavo(args);
        EXPECT_EQ(refused.status, r.status) << command;
        // Usage errors are ours, not a parser library's: the reason, then a
        // pointer to the help of the command.
        const std::string hint = r.status == tavo::kUsageError ? helpHintOf(r.args) : "";
        EXPECT_EQ(refused.err, withPaths(r.says, paths) + hint) << command;
        EXPECT_EQ(refused.out, "") << command;
        // After every refusal each fixture file still holds its bytes, and no command has created
        // the missing path.
        for (const auto& [placeholder, bytes] : files) EXPECT_EQ(dir.read(placeholder.substr(1)), bytes) << command;
        EXPECT_FALSE(std::filesystem::exists(dir.path("missing.sav"))) << command;
    }
}

// A program may be started with no arguments at all, not even its own name.
TEST(TavoRefusals, StartedWithoutItsOwnNameItAsksForACommand) {
    // argc 0 with argv holding only its terminating null, as C and C++ allow.
    const char* const argv[] = {nullptr};
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(tavo::runTavo(0, argv, {in, out, err}, fileio::nativeFileSystem()), tavo::kUsageError);
    EXPECT_EQ(err.str(), "缺少命令：show、set 或 patch-rom\n" + helpHintOf({}));
    EXPECT_EQ(out.str(), "");
}

TEST(TavoRefusals, AFileLongerThanAnySaveIsRefusedByShowAndSetUnwritten) {
    TempDir dir;
    for (const SaveShape& shape : kTooLargeShapes) {
        SCOPED_TRACE(shape.name);
        // Each too-large shape starts with a save either edition can read, so only the length is
        // left to refuse.
        const Bytes wrong = inShape(randomSave<EitherEdition>(43), shape, 44);
        const std::string path = dir.write("farm.gba", wrong);
        for (const std::vector<std::string>& args : {std::vector<std::string>{"show", "boy", path},
                                                     {"set", "girl", path, "money=1"},
                                                     {"set", "--dry-run", "boy", path, "money=1"}}) {
            const Outcome refused = runTavo(args);
            EXPECT_EQ(refused.status, tavo::kFileRefused) << joined(args);
            // tooLargeMessage has no line end of its own; file refusals carry no help hint.
            EXPECT_EQ(refused.err, tooLargeMessage(path, wrong.size()) + "\n") << joined(args);
            EXPECT_EQ(refused.out, "") << joined(args);
        }
        // Checked once after all three commands on this shape.
        EXPECT_EQ(dir.read("farm.gba"), wrong);
    }
}

TEST(TavoPatchRom, PatchesExactlyTheSixBytesAndAgainTheSame) {
    TempDir dir;
    const Bytes image = makeCartridgeImage();
    const std::string path = dir.write("farm.gba", image);
    Bytes expected = image;
    // The expected image is the original with each kPatch slot's byte at its offset; every other
    // byte must stay.
    for (const rompatch::PatchSlot& slot : rompatch::kPatch) expected[slot.offset] = slot.byte;

    // A second run over an already patched image must leave exactly the same bytes.
    for (int run = 0; run < 2; ++run) {
        const Outcome patched = runTavo({"patch-rom", path});
        ASSERT_EQ(patched.status, tavo::kSuccess) << patched.err;
        EXPECT_EQ(patched.out + patched.err, "");
        EXPECT_EQ(dir.read("farm.gba"), expected) << "run " << run;
    }
}

TEST(TavoHelp, HelpAndVersionGoToStandardOutputWholeAndSucceed) {
    struct Case {
        std::vector<std::string> args;
        std::string_view out;
    };
    const Case cases[] = {
        {{"--help"}, tavotexts::kOverviewHelp},
        {{"-h"}, tavotexts::kOverviewHelp},
        {{"set", "--help"}, tavotexts::kSetHelp},
        {{"set", "boy", "farm.sav", "-h"}, tavotexts::kSetHelp},
        {{"show", "boy", "--help"}, tavotexts::kShowHelp},
        {{"patch-rom", "-h"}, tavotexts::kPatchRomHelp},
        {{"--version"}, "tavo " TAVO_VERSION "\n"},
    };
    for (const Case& c : cases) {
        const Outcome help = runTavo(c.args);
        EXPECT_EQ(help.status, tavo::kSuccess) << joined(c.args);
        EXPECT_EQ(help.err, "") << joined(c.args);
        EXPECT_EQ(help.out, c.out) << joined(c.args);
    }
}

// A file whose name starts with "-" is an option before "--" and a file after it.
TEST(TavoOptionsEnd, APathStartingWithADashWorksAfterTheDoubleDash) {
    TempDir dir;
    const Bytes save = randomSave<EitherEdition>(61);
    dir.write("-farm.sav", save);
    const std::filesystem::path previous = std::filesystem::current_path();
    // Relative "-farm.sav" then resolves inside the temporary folder; dir.path("") is that folder
    // itself.
    std::filesystem::current_path(dir.path(""));

    const Outcome asOption = runTavo({"show", "boy", "-farm.sav"});
    const Outcome shown = runTavo({"show", "boy", "--", "-farm.sav"});
    const Outcome set = runTavo({"set", "girl", "--", "-farm.sav", "money=7"});
    // Restored before any check, so the working directory never stays inside the folder TempDir
    // removes.
    std::filesystem::current_path(previous);

    EXPECT_EQ(asOption.status, tavo::kUsageError);
    // The usage error for the unguarded name shows the "--" form that would work.
    EXPECT_NE(asOption.err.find("tavo show boy -- -farm.sav"), std::string::npos) << asOption.err;
    EXPECT_EQ(shown.status, tavo::kSuccess) << shown.err;
    EXPECT_TRUE(nlohmann::json::accept(shown.out)) << shown.out;
    EXPECT_EQ(set.status, tavo::kSuccess) << set.err;
    // The set after "--" used the girl edition and wrote money = 7 into the dashed file.
    EXPECT_EQ(loadRecord<GirlSaveFormat>(dir.path("-farm.sav")).money, 7u);
}

// What a dry run prints, whole, for a save that a real set turns from
// `before` into `after`: every byte that differs, "  0x1AD4: 0xE1 -> 0x05",
// in the order of the file, then the stored checksum before and after.
std::string dryRunText(const Bytes& before, const Bytes& after, std::uint32_t checksumBefore,
                       std::uint32_t checksumAfter) {
    // Width is a minimum: offsets print with at least four digits (0x1AD4) and more beyond 0xFFFF,
    // bytes with two, checksums with six; 16 chars hold "0x", eight hex digits and the null.
    const auto hex = [](std::uint32_t value, int digits) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(value));
        return std::string(text);
    };
    std::string text;
    // One line per differing byte, in file order; checksum bytes are table bytes, so their changes
    // are listed here too.
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i])
            text += "  " + hex(static_cast<std::uint32_t>(i), 4) + ": " + hex(before[i], 2) + " -> " +
                    hex(after[i], 2) + "\n";
    }
    // With no differing byte, the dry run says that nothing will change instead of printing a
    // header over an empty list.
    text = text.empty() ? "没有字节会改变。\n" : "会改变的字节（偏移: 原值 -> 新值）：\n" + text;
    // The checksum line and the closing note that nothing was written follow in both cases.
    return text + "校验和: " + hex(checksumBefore, 6) + " -> " + hex(checksumAfter, 6) +
           "\n试运行，没有写入任何数据。\n";
}

TYPED_TEST(EditionTest, DryRunWritesNothingAndListsExactlyWhatSetThenWrites) {
    using Format = typename TypeParam::Format;
    // Pre-incremented, so cases use seeds 71, 72, ..., distinct from the set test's.
    unsigned seed = 70;
    for (const SetCase& c : TypeParam::setCases()) {
        TempDir dir;
        const Bytes before = randomSave<EitherEdition>(++seed);
        const std::string path = dir.write("farm.sav", before);
        std::vector<std::string> args{"set", "--dry-run", TypeParam::kEdition, path};
        args.insert(args.end(), c.assignments.begin(), c.assignments.end());

        const Outcome dryRun = runTavo(args);
        ASSERT_EQ(dryRun.status, tavo::kSuccess) << dryRun.err;
        EXPECT_EQ(dryRun.err, "");
        EXPECT_EQ(dir.read("farm.sav"), before) << joined(args);

        // Removes "--dry-run" (args[1], after "set") so the same command runs for real on the
        // unchanged file.
        args.erase(args.begin() + 1);
        ASSERT_EQ(runTavo(args).status, tavo::kSuccess);
        const Bytes after = dir.read("farm.sav");
        // The dry run's listing must equal the difference the real set actually made.
        EXPECT_EQ(dryRun.out, dryRunText(before, after, storedChecksum<Format>(before), storedChecksum<Format>(after)))
            << joined(args);
    }
}

// The file a dry run works on behaves as the real one would: it opens at its
// start, bytes read and written one after the other each move to the next
// offset, a byte written is read back, and one written twice keeps its last
// value; the real file never changes.
TEST(TavoDryRun, TheFileOfADryRunReadsAndWritesInSequenceAsTheRealOneWould) {
    fileio::testing::MemoryFileSystem memory;
    memory.file("/f.sav") = {1, 2, 3, 4, 5};
    tavo::DryRunFileSystem dryRun(memory);
    std::unique_ptr<fileio::IByteFile> file;
    ASSERT_EQ(dryRun.open("/f.sav", fileio::Access::ReadWrite, file), fileio::FileError::None);
    const auto readFrom = [&](std::uint64_t offset, std::size_t count) {
        std::vector<int> bytes;
        EXPECT_EQ(file->seek(offset), fileio::FileError::None);
        // Stops after count bytes or at the first read that reports an error, so a short result
        // means the file ended early.
        for (std::uint8_t b = 0; count-- > 0 && file->readByte(b) == fileio::FileError::None;) bytes.push_back(b);
        return bytes;
    };
    const auto writeAt = [&](std::uint64_t offset, std::initializer_list<std::uint8_t> bytes) {
        EXPECT_EQ(file->seek(offset), fileio::FileError::None);
        for (const std::uint8_t b : bytes) EXPECT_EQ(file->writeByte(b), fileio::FileError::None);
    };
    // A file just opened stands at its start.
    EXPECT_EQ(file->writeByte(0x11), fileio::FileError::None);
    writeAt(1, {9, 8});
    // After writing 9, 8 at offset 1 the file reads 0x11, 9, 8, 4, 5.
    EXPECT_EQ(readFrom(0, 5), (std::vector<int>{0x11, 9, 8, 4, 5}));
    // Rewrites offsets 1 and 2 and writes 4 at offset 3, which already held 4.
    writeAt(1, {7, 6, 4});
    EXPECT_EQ(readFrom(1, 4), (std::vector<int>{7, 6, 4, 5}));
    std::vector<int> changes;
    for (const tavo::ByteChange& c : dryRun.changes())
        changes.insert(changes.end(), {int(c.offset), c.before, c.after});
    // One change per offset, in offset order, holding the original byte and the last written: (0,
    // 1, 0x11), (1, 2, 7), (2, 3, 6). Offset 3 got back its own value, so it has no entry.
    EXPECT_EQ(changes, (std::vector<int>{0, 1, 0x11, 1, 2, 7, 2, 3, 6}));
    // The memory file underneath still holds its original bytes.
    EXPECT_EQ(memory.file("/f.sav"), (Bytes{1, 2, 3, 4, 5}));
}

TEST(TavoDryRun, ASetThatChangesNothingSaysSoAndABusySaveIsRefusedAsBySet) {
    TempDir dir;
    // Zeros: every group already holds its mean, so a save rewrites it unchanged.
    Bytes save(kMinimumSize<EitherEdition>, 0);
    // Only money's bytes are nonzero, so setting money to the same 1234 changes nothing.
    poke<GirlSaveFormat>(save, "money", 0, 1234);
    const std::string path = dir.write("farm.sav", save);
    // --dry-run is also taken after the assignments.
    const Outcome same = runTavo({"set", "girl", path, "money=1234", "--dry-run"});
    EXPECT_EQ(same.status, tavo::kSuccess) << same.err;
    const std::uint32_t checksum = storedChecksum<GirlSaveFormat>(save);
    // No byte listed and the checksum printed unchanged on both sides.
    EXPECT_EQ(same.out, dryRunText(save, save, checksum, checksum));

    // A save that another program holds is refused, as a real set would refuse it.
    fileio::testing::MemoryFileSystem memory;
    memory.file("busy.sav") = save;
    // The memory file system reports busy.sav as held by another program when it is opened.
    memory.setInUse("busy.sav", true);
    const char* const argv[] = {"tavo", "set", "girl", "busy.sav", "money=1", "--dry-run"};
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    // argc 6 counts the six strings of argv; the relative name is looked up in the memory file
    // system only.
    EXPECT_EQ(tavo::runTavo(6, argv, {in, out, err}, memory), tavo::kFileRefused);
    EXPECT_EQ(out.str(), "");
    // The reason says the file is in use by another program.
    EXPECT_NE(err.str().find("正被其他程序使用"), std::string::npos) << err.str();
    EXPECT_EQ(memory.file("busy.sav"), save);
}

// What `show` prints, edited and given back to `set --json`, is what `show`
// prints next; from a file and from standard input alike.
TYPED_TEST(EditionTest, ShownRecordEditedAndAppliedRoundTrips) {
    using Format = typename TypeParam::Format;
    for (const bool fromStandardInput : {false, true}) {
        TempDir dir;
        // Different seeds for the two sources, so the cases do not share a save.
        const Bytes before = randomSave<EitherEdition>(fromStandardInput ? 91 : 92);
        const std::string path = dir.write("farm.sav", before);
        nlohmann::ordered_json record = nlohmann::ordered_json::parse(runTavo({"show", TypeParam::kEdition, path}).out);
        record["money"] = 98765;
        // furniture has four values in both editions, so index 3 is valid for either.
        record["furniture"][3] = 1;
        record["spriteAbility"] = 42;
        const std::string text = record.dump(2);
        const std::string source = fromStandardInput ? "-" : dir.write("farm.json", Bytes(text.begin(), text.end()));

        // The text is also given as standard input when reading from a file, where it goes unread.
        const Outcome applied = runTavo({"set", TypeParam::kEdition, path, "--json", source}, text);
        ASSERT_EQ(applied.status, tavo::kSuccess) << applied.err;
        EXPECT_EQ(applied.out + applied.err, "");
        expectConsistentSave<Format>(before, dir.read("farm.sav"));

        nlohmann::ordered_json after = nlohmann::ordered_json::parse(runTavo({"show", TypeParam::kEdition, path}).out);
        // The record still holds the checksum show printed, equal to the save's own before the
        // set, which is why set took it; the edits must have moved the new one.
        EXPECT_NE(after["checksum"], record["checksum"]);
        // With the checksum copied over, every other key and value must match the edited record.
        record["checksum"] = after["checksum"];
        EXPECT_EQ(after, record) << (fromStandardInput ? "standard input" : "file");
    }
}

// A record that `set --json` refuses from standard input, and the whole
// first line it writes to standard error ($SAVE: the save's path). The save
// holds 0 in every byte, so its checksum is 0.
struct RecordRefusal {
    std::string record;
    int status;
    std::string says;
};

// Byte positions count from 1: `{"money": 1` is 11 bytes, so the missing brace is reported at byte
// 12, and empty input at byte 1. Any checksum not equal to the zero save's 0 is a file refusal,
// which carries no help hint.
const RecordRefusal kRecordRefusals[] = {
    {R"({"money": 1, "nosuchField": 2})", tavo::kUsageError, "没有名为“nosuchField”的字段"},
    {R"({"money": 4294967296})", tavo::kUsageError, "记录中“money”的值 4294967296 不是 0 到 4294967295 之间的整数"},
    {R"({"rucksackSize": 256})", tavo::kUsageError, "记录中“rucksackSize”的值 256 不是 0 到 255 之间的整数"},
    {R"({"money": -1})", tavo::kUsageError, "记录中“money”的值 -1 不是 0 到 4294967295 之间的整数"},
    {R"({"money": 1.5})", tavo::kUsageError, "记录中“money”的值 1.5 不是 0 到 4294967295 之间的整数"},
    {R"({"money": "100"})", tavo::kUsageError, "记录中“money”的值 \"100\" 不是 0 到 4294967295 之间的整数"},
    {R"({"money": [1]})", tavo::kUsageError, "记录中“money”只有一个值，应写成一个数，不是数组"},
    {R"({"furniture": 1})", tavo::kUsageError, "记录中“furniture”应是有 4 个值的数组"},
    {R"({"furniture": [0, 0, 0]})", tavo::kUsageError, "记录中“furniture”应是有 4 个值的数组"},
    {R"({"furniture": [0, 0, 0, 256]})", tavo::kUsageError, "记录中“furniture[3]”的值 256 不是 0 到 255 之间的整数"},
    {R"({"money": 1, "money": 2})", tavo::kUsageError, "记录（标准输入）中“money”出现了不止一次"},
    {R"([{"money": 1}])", tavo::kUsageError, "记录（标准输入）应是一个JSON对象，形如 tavo show 的输出"},
    {R"({"money": 1)", tavo::kUsageError, "记录（标准输入）不是有效的JSON（在第 12 个字节处）"},
    {"", tavo::kUsageError, "记录（标准输入）不是有效的JSON（在第 1 个字节处）"},
    {std::string(kLongestRecord + 1, ' '), tavo::kUsageError, "标准输入上的记录太大，不像是 tavo show 的输出"},
    {R"({"checksum": 16777216})", tavo::kUsageError, "记录中“checksum”的值 16777216 不是 0 到 16777215 之间的整数"},
    {R"({"money": 1, "checksum": 5})", tavo::kFileRefused,
     "记录中的校验和 0x000005 与存档“$SAVE”现在的校验和 0x000000 "
     "不同：存档在做出这份记录之后已经改变（例如游戏又存过档），"
     "整份写回会撤销这些改变。没有写入任何数据。确要写入的话，请删去记录中的 checksum 一项。"},
    {R"({"checksum": 16777215})", tavo::kFileRefused,
     "记录中的校验和 0xFFFFFF 与存档“$SAVE”现在的校验和 0x000000 "
     "不同：存档在做出这份记录之后已经改变（例如游戏又存过档），"
     "整份写回会撤销这些改变。没有写入任何数据。确要写入的话，请删去记录中的 checksum 一项。"},
};

TEST(TavoRecordRefusals, EachRefusedRecordSaysWhyAndWritesNothing) {
    TempDir dir;
    // All zero bytes, so the stored checksum the mismatch messages quote is 0x000000.
    const Bytes save(kMinimumSize<EitherEdition>, 0);
    const std::string path = dir.write("farm.sav", save);
    for (const RecordRefusal& r : kRecordRefusals) {
        // Every record arrives on standard input, so messages name "标准输入" rather than a file.
        const Outcome refused = runTavo({"set", "girl", path, "--json", "-"}, r.record);
        EXPECT_EQ(refused.status, r.status) << r.record;
        // Every case is a set, so every usage error points to set's help.
        const std::string hint = r.status == tavo::kUsageError ? "用 tavo set --help 查看用法。\n" : "";
        // The table's messages lack their line end, added here before the hint.
        EXPECT_EQ(refused.err, withPaths(r.says, {{"$SAVE", path}}) + "\n" + hint) << r.record;
        EXPECT_EQ(refused.out, "") << r.record;
        EXPECT_EQ(dir.read("farm.sav"), save) << r.record;
    }
    // A record that holds the save's own checksum is taken, the longest one
    // from standard input and from a file alike.
    std::string longest = R"({"money": 1, "checksum": 0})";
    // Padded with spaces to exactly kLongestRecord bytes, one fewer than the refused size.
    longest.resize(kLongestRecord, ' ');
    EXPECT_EQ(runTavo({"set", "girl", path, "--json", "-"}, longest).status, tavo::kSuccess);
    // The first run set money and moved the checksum; the save is rewritten so the record's
    // checksum 0 matches again.
    dir.write("farm.sav", save);
    const std::string recordPath = dir.write("record.json", Bytes(longest.begin(), longest.end()));
    // The same longest record, now from a file instead of standard input.
    EXPECT_EQ(runTavo({"set", "girl", path, "--json", recordPath}).status, tavo::kSuccess);
}

}  // namespace tavo_cli_test
