// The save model against fixtures made here: random bytes of a save's length,
// loaded, changed and saved through an in-memory file system. The checks are
// the invariants a player relies on: only table bytes change, the checksum
// moves by exactly the sum of the byte differences, the length never changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "boysave/save_values.h"
#include "fileio/testing/test_file_systems.h"
#include "girleditor/girl_save_values.h"
#include "save_bytes.h"
#include "save_shapes.h"

namespace save_image_test {

using fileio::FileError;
using fileio::testing::FaultyFileSystem;
using fileio::testing::MemoryFileSystem;
using fileio::testing::Op;
constexpr const char* kPath = "/saves/farm.sav";
constexpr const char* kOtherPath = "/saves/other.sav";

// Makes every group's bytes equal, so that an unchanged save packs back to them.
template <class Format>
void equaliseGroups(Bytes& bytes) {
    // Only fields stored as two or more copies count here; each copy of element 0 takes the first
    // copy's value, so their mean is that value.
    for (const auto& field : Format::kFields) {
        if (field.group < 2) continue;
        const std::uint8_t first = bytes[Format::kOffsets[field.entryOf(0, 0)]];
        for (std::size_t k = 0; k < field.group; ++k) bytes[Format::kOffsets[field.entryOf(0, k)]] = first;
    }
}

template <class Format>
class SaveImageTest : public ::testing::Test {
protected:
    // faulty forwards to memory and logs each call, and the image talks only to faulty, so tests
    // can count and fail its file operations. Members are built in declaration order, so memory
    // exists before faulty wraps it.
    SaveImageTest() : faulty(memory), image(faulty) { image.BuildTable(); }

    void put(const char* path, const Bytes& bytes) { memory.file(path) = bytes; }
    const Bytes& file(const char* path) { return memory.file(path); }

    MemoryFileSystem memory;
    FaultyFileSystem faulty;
    savefile::CSaveImageBase<Format> image;
};

using Formats = ::testing::Types<BoySaveFormat, GirlSaveFormat>;
// Each TYPED_TEST runs once for the boy format and once for the girl format.
TYPED_TEST_SUITE(SaveImageTest, Formats);

TYPED_TEST(SaveImageTest, UnchangedSaveWithEqualGroupsWritesTheSameBytes) {
    Bytes original = randomSave<TypeParam>(1);
    equaliseGroups<TypeParam>(original);
    this->put(kPath, original);
    ASSERT_TRUE(this->image.Load(kPath).ok());
    ASSERT_TRUE(this->image.Save().ok());
    EXPECT_EQ(this->file(kPath), original);
}

TYPED_TEST(SaveImageTest, UnequalGroupsBecomeTheirMeanAndTheChecksumFollows) {
    // Random bytes usually give a group unequal copies, so the first save rewrites them as their
    // mean rounded down: copies 10, 11 and 13 sum to 34 and become 11.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const Bytes original = randomSave<TypeParam>(seed);
        this->put(kPath, original);
        ASSERT_TRUE(this->image.Load(kPath).ok());
        ASSERT_TRUE(this->image.Save().ok());
        const Bytes once = this->file(kPath);
        expectConsistentSave<TypeParam>(original, once);
        for (const auto& field : TypeParam::kFields) {
            if (field.group < 2) continue;
            unsigned sum = 0;
            for (std::size_t k = 0; k < field.group; ++k) sum += original[TypeParam::kOffsets[field.entryOf(0, k)]];
            for (std::size_t k = 0; k < field.group; ++k) {
                EXPECT_EQ(once[TypeParam::kOffsets[field.entryOf(0, k)]], sum / field.group) << field.name;
            }
        }
        // A second save without a change moves nothing, the checksum included.
        ASSERT_TRUE(this->image.Save().ok());
        EXPECT_EQ(this->file(kPath), once);
    }
}

TYPED_TEST(SaveImageTest, ChecksumWrapsAt24BitsBothWaysAndNeverCarriesIntoTheNextByte) {
    struct Case {
        std::uint32_t stored;
        std::uint8_t moneyLowBefore;
        std::uint8_t moneyLowAfter;
        std::uint32_t expected;
    };
    // The checksum is 24 bits, low byte first, at the first three table offsets. Raising money's
    // low byte from 10 to 11 adds 1, so 0xFFFFFF wraps to 0; lowering it by 1 from 0, or by 2 from
    // 1, wraps down to 0xFFFFFF.
    for (const Case& c :
         {Case{0xFFFFFF, 10, 11, 0x000000}, Case{0x000000, 10, 9, 0xFFFFFF}, Case{0x000001, 10, 8, 0xFFFFFF}}) {
        Bytes save = randomSave<TypeParam>(7);
        equaliseGroups<TypeParam>(save);
        const auto& o = TypeParam::kOffsets;
        save[o[0]] = c.stored & 0xFF;
        save[o[1]] = (c.stored >> 8) & 0xFF;
        save[o[2]] = (c.stored >> 16) & 0xFF;
        save[o[4]] = c.moneyLowBefore;
        // The byte after the checksum's top byte must stay as it was, which shows that no carry or
        // borrow reached it.
        const std::uint8_t next = save[o[2] + 1];
        this->put(kPath, save);
        ASSERT_TRUE(this->image.Load(kPath).ok());
        // Only money's low byte changes, with o[4] set as that byte before the load, so the
        // checksum moves by exactly that byte's difference.
        this->image.Values().money = (this->image.Values().money & ~0xFFu) | c.moneyLowAfter;
        ASSERT_TRUE(this->image.Save().ok());
        EXPECT_EQ(storedChecksum<TypeParam>(this->file(kPath)), c.expected);
        EXPECT_EQ(this->file(kPath)[o[2] + 1], next);
    }
}

TYPED_TEST(SaveImageTest, LoadReadsEachTableByteOnceAndSeeksNowhereElse) {
    this->put(kPath, randomSave<TypeParam>(3));
    ASSERT_TRUE(this->image.Load(kPath).ok());
    // usedEntries counts the table's non-zero offsets, and each of them is read once.
    const std::size_t used = savefile::usedEntries(TypeParam::kOffsets);
    EXPECT_EQ(this->faulty.countOf(Op::Read), used);
    std::vector<std::uint64_t> seeks;
    for (const auto& r : this->faulty.log()) {
        if (r.op == Op::Seek) seeks.push_back(r.offset);
    }
    std::vector<std::uint64_t> expected;
    // Zero offsets are unused slots and get no seek.
    for (std::uint32_t offset : TypeParam::kOffsets) {
        if (offset != 0) expected.push_back(offset);
    }
    EXPECT_EQ(seeks, expected);  // table order, checksum first
}

TYPED_TEST(SaveImageTest, ShortFileIsRefusedWithBothLengthsAndTheEarlierFileStays) {
    const Bytes first = randomSave<TypeParam>(4);
    this->put(kPath, first);
    ASSERT_TRUE(this->image.Load(kPath).ok());
    const auto before = this->image.Values().money;

    // The shortened file is below the minimum, and the description must give its length, the
    // minimum and its path.
    Bytes shorter = randomSave<TypeParam>(5, 0);
    shorter.pop_back();
    this->put(kOtherPath, shorter);
    const fileio::FileProblem problem = this->image.Load(kOtherPath);
    EXPECT_EQ(problem.error, FileError::TooShort);
    const std::string text = fileio::describe(problem);
    EXPECT_NE(text.find(std::to_string(shorter.size())), std::string::npos) << text;
    EXPECT_NE(text.find(std::to_string(kMinimumSize<TypeParam>)), std::string::npos) << text;
    EXPECT_NE(text.find(kOtherPath), std::string::npos) << text;
    // A refused load keeps the earlier path and values, and the short file is not touched.
    EXPECT_EQ(this->image.Path(), kPath);
    EXPECT_EQ(this->image.Values().money, before);
    EXPECT_EQ(this->file(kOtherPath), shorter);
}

TYPED_TEST(SaveImageTest, EveryShapeOfSaveOpensAndSavesWithItsPaddingAndFooterUntouched) {
    unsigned seed = 100;
    for (const SaveShape& shape : kSaveShapes) {
        SCOPED_TRACE(shape.name);
        ++seed;
        const Bytes original = inShape(randomSave<TypeParam>(seed), shape, seed);
        this->put(kPath, original);
        ASSERT_TRUE(this->image.Load(kPath).ok());
        // XOR with 0x01020304 changes each of money's four bytes, so each of them must be
        // rewritten.
        this->image.Values().money ^= 0x01020304;
        ASSERT_TRUE(this->image.Save().ok());
        expectConsistentSave<TypeParam>(original, this->file(kPath));
        EXPECT_EQ(peek<TypeParam>(this->file(kPath), "money"), peek<TypeParam>(original, "money") ^ 0x01020304);
    }
}

TYPED_TEST(SaveImageTest, AFileLongerThanAnySaveIsRefusedUnreadAndUnwritten) {
    const Bytes first = randomSave<TypeParam>(17);
    this->put(kPath, first);
    ASSERT_TRUE(this->image.Load(kPath).ok());
    this->image.Values().money += 1;
    const auto edited = this->image.Values();
    // Each too-large shape is refused by its length before any read; the image keeps its path and
    // its unsaved edit, and the other file is left alone.
    for (const SaveShape& shape : kTooLargeShapes) {
        SCOPED_TRACE(shape.name);
        const Bytes wrong = inShape(randomSave<TypeParam>(18), shape, 19);
        this->put(kOtherPath, wrong);
        this->faulty.reset();
        const fileio::FileProblem problem = this->image.Load(kOtherPath);
        EXPECT_EQ(problem.error, FileError::TooLarge);
        EXPECT_EQ(fileio::describe(problem), tooLargeMessage(kOtherPath, wrong.size()));
        EXPECT_EQ(this->faulty.countOf(Op::Read), 0u);
        EXPECT_EQ(this->image.Path(), kPath);
        EXPECT_EQ(this->image.Values(), edited);
        EXPECT_EQ(this->file(kOtherPath), wrong);
    }

    // The loaded save made longer meanwhile (another file put at its path) is
    // not written either.
    Bytes grown = first;
    // The loaded file is grown to the first too-large shape's size with 0xFF bytes, behind the
    // image's back.
    grown.resize(kTooLargeShapes[0].fileSize(), 0xFF);
    this->put(kPath, grown);
    this->faulty.reset();
    // Save checks the length again before writing, so it reports TooLarge and the log holds no
    // Write.
    EXPECT_EQ(this->image.Save().error, FileError::TooLarge);
    EXPECT_EQ(this->faulty.countOf(Op::Write), 0u);
    EXPECT_EQ(this->file(kPath), grown);
}

TYPED_TEST(SaveImageTest, FaultAtAnyStepOfALoadKeepsTheEarlierFileWhole) {
    const Bytes first = randomSave<TypeParam>(8);
    const Bytes second = randomSave<TypeParam>(9);
    // n moves the fault through the second load's operations, first the 1st, then the 2nd and so
    // on, until n lies past the last one and the load succeeds.
    for (unsigned n = 1;; ++n) {
        this->put(kPath, first);
        this->put(kOtherPath, second);
        savefile::CSaveImageBase<TypeParam> image(this->faulty);
        image.BuildTable();
        ASSERT_TRUE(image.Load(kPath).ok());
        image.Values().money += 1;
        const auto edited = image.Values();
        // Path, checksum and edited values are kept so that each failed load can be checked to
        // have changed none of them.
        const auto checksum = image.Checksum();

        // The reset makes n count from the second load's first operation.
        this->faulty.reset();
        this->faulty.failAt(n, FileError::ReadFailed);
        const bool loaded = image.Load(kOtherPath).ok();
        this->faulty.failAt(0);
        if (loaded) {
            // Success is accepted only once n passes twice the used entries, a seek and a read for
            // each, so that any fault inside the load was reported.
            EXPECT_GT(n, savefile::usedEntries(TypeParam::kOffsets) * 2) << "a fault went unreported";
            break;
        }
        EXPECT_EQ(image.Path(), kPath) << n;
        EXPECT_EQ(image.Checksum(), checksum) << n;
        EXPECT_EQ(image.Values(), edited) << n;
        // The next save goes to the first file, with the first file's state.
        ASSERT_TRUE(image.Save().ok()) << n;
        expectConsistentSave<TypeParam>(first, this->file(kPath));
        // The file the failed load was reading is never written.
        EXPECT_EQ(this->file(kOtherPath), second);
    }
}

TYPED_TEST(SaveImageTest, SaveRefusesAFileChangedSinceItWasReadAndWritesNothing) {
    const Bytes original = randomSave<TypeParam>(11);
    // kOffsets[5] is a table byte, so flipping it is a change the save must refuse.
    const std::size_t someTableByte = TypeParam::kOffsets[5];
    this->put(kPath, original);
    ASSERT_TRUE(this->image.Load(kPath).ok());
    this->image.Values().money += 100;

    Bytes changed = original;
    changed[someTableByte] ^= 1;
    this->put(kPath, changed);
    EXPECT_EQ(this->image.Save().error, FileError::ChangedOnDisk);
    EXPECT_EQ(this->file(kPath), changed);

    // A file cut below the minimum also counts as changed on disk, not as too short.
    Bytes shortened(original.begin(), original.begin() + kMinimumSize<TypeParam> - 1);
    this->put(kPath, shortened);
    EXPECT_EQ(this->image.Save().error, FileError::ChangedOnDisk);
    EXPECT_EQ(this->file(kPath), shortened);

    // A change outside the table does not concern us.
    Bytes elsewhere = original;
    elsewhere[1] ^= 0xFF;
    this->put(kPath, elsewhere);
    // The save rewrites only table bytes, so byte 1's change stays, and the result is compared
    // against elsewhere.
    EXPECT_TRUE(this->image.Save().ok());
    expectConsistentSave<TypeParam>(elsewhere, this->file(kPath));
}

TYPED_TEST(SaveImageTest, ASecondLoadReplacesTheRecordWholly) {
    Bytes a = randomSave<TypeParam>(12);
    Bytes b = randomSave<TypeParam>(13);
    this->put(kPath, a);
    this->put(kOtherPath, b);
    // fresh works on memory directly and loads only the other file, giving the reference for what
    // a second load must yield.
    savefile::CSaveImageBase<TypeParam> fresh(this->memory);
    fresh.BuildTable();
    ASSERT_TRUE(fresh.Load(kOtherPath).ok());
    ASSERT_TRUE(this->image.Load(kPath).ok());
    ASSERT_TRUE(this->image.Load(kOtherPath).ok());
    EXPECT_EQ(this->image.Values(), fresh.Values());
    EXPECT_EQ(this->image.Checksum(), fresh.Checksum());
}

TYPED_TEST(SaveImageTest, SaveBeforeAnyLoadWritesNothing) {
    EXPECT_EQ(this->image.Save().error, FileError::NothingLoaded);
    // There is no file operation at all, not even an open.
    EXPECT_EQ(this->faulty.operations(), 0u);
}

// An image whose table was never built knows no offset: it neither loads
// (which would give every value 0) nor saves (which would write nothing),
// and says so rather than report success.
TYPED_TEST(SaveImageTest, AnImageWithoutItsTableNeitherLoadsNorSaves) {
    const Bytes original = randomSave<TypeParam>(15);
    this->put(kPath, original);
    savefile::CSaveImageBase<TypeParam> unbuilt(this->faulty);
    // The reset comes after construction, so the count covers only the Load and Save below.
    this->faulty.reset();

    const fileio::FileProblem load = unbuilt.Load(kPath);
    EXPECT_EQ(load.error, FileError::NotReady);
    EXPECT_FALSE(unbuilt.IsLoaded());
    EXPECT_NE(fileio::describe(load).find(fileio::reasonOf(FileError::NotReady)), std::string::npos);

    // An edit does not make the unbuilt image saveable.
    unbuilt.Values().money = 1234;
    EXPECT_EQ(unbuilt.Save().error, FileError::NotReady);
    EXPECT_EQ(this->faulty.operations(), 0u);
    EXPECT_EQ(this->file(kPath), original);
}

// Where single values land in the file, from the save formats' documentation.
struct Placement {
    const char* field;
    std::size_t element;
    std::uint32_t value;
    std::vector<std::pair<std::size_t, std::uint8_t>> bytes;  // file offset, byte
};

template <class Format>
void expectPlacements(const std::vector<Placement>& cases) {
    for (const Placement& c : cases) {
        MemoryFileSystem fs;
        fs.file(kPath) = randomSave<Format>(14);
        savefile::CSaveImageBase<Format> image(fs);
        image.BuildTable();
        ASSERT_TRUE(image.Load(kPath).ok());
        fieldOf<Format>(c.field).set(image.Values(), c.element, c.value);
        ASSERT_TRUE(image.Save().ok());
        for (const auto& [offset, byte] : c.bytes) {
            EXPECT_EQ(fs.file(kPath)[offset], byte) << c.field << " at " << std::hex << offset;
        }
    }
}

TEST(SavePlacement, BoyValuesLandAtTheirOffsets) {
    // pedometer keeps only three bytes, 78 56 34 for 0x12345678; grouped fields such as
    // chickenAffection must appear at each listed copy.
    expectPlacements<BoySaveFormat>({
        {"money", 0, 0xFFFFFFFF, {{0x1AD4, 0xFF}, {0x1AD5, 0xFF}, {0x1AD6, 0xFF}, {0x1AD7, 0xFF}}},
        {"pedometer", 0, 0x12345678, {{0x1C4C, 0x78}, {0x1C4D, 0x56}, {0x1C4E, 0x34}}},
        {"toolboxItem", 3, 0x51, {{0x03B2, 0x51}}},
        {"toolboxCount", 0, 99, {{0x03AD, 99}}},
        {"rucksackItem", 2, 0x5E, {{0x1C71, 0x5E}}},
        {"rucksackKind", 2, 0x21, {{0x1C70, 0x21}}},
        {"dogAffection", 0, 30000, {{0x1CB6, 0x30}, {0x1CB7, 0x75}}},
        {"horseAbility", 0, 0xFFFF, {{0x006C, 0xFF}, {0x006D, 0xFF}}},
        {"chickenAffection", 0, 130, {{0x0472, 130}, {0x05C2, 130}}},
        {"barnAnimalAffection", 0, 40, {{0x0666, 40}, {0x09EA, 40}}},
        {"spriteAbility", 0, 210, {{0x2050, 210}, {0x2052, 210}, {0x2128, 210}, {0x212A, 210}}},
        {"bacheloretteMarried", 5, 0xFF, {{0x1FFA, 0xFF}}},
        {"bacheloretteAffection", 3, 85, {{0x1F25, 85}}},
    });
}

TEST(SavePlacement, GirlValuesLandAtTheirOffsets) {
    expectPlacements<GirlSaveFormat>({
        {"money", 0, 4000000000u, {{6884, 0x00}, {6885, 0x28}, {6886, 0x6B}, {6887, 0xEE}}},
        {"dogAffection", 0, 0x7530, {{7366, 0x30}, {7367, 0x75}}},
        {"dogAbility", 0, 7, {{7365, 7}}},
        {"furniture", 1, 0xFF, {{547, 0xFF}}},
        {"spriteAffection", 0, 254, {{8284, 254}, {8500, 254}}},
        {"spriteAbility", 0, 40, {{8296, 40}, {8514, 40}}},
    });
}

TEST(SaveUnpack, GroupsLoadAsTheirMeanRoundedDown) {
    MemoryFileSystem fs;
    Bytes save = randomSave<BoySaveFormat>(15);
    // Eight copies, 48 bytes apart, sum to 7 and load as 7 / 8 = 0, the mean rounded down.
    const std::uint8_t chickens[8] = {0, 0, 0, 0, 0, 0, 0, 7};
    for (std::size_t k = 0; k < 8; ++k) save[0x0472 + 48 * k] = chickens[k];
    // Three bytes from each of seven starts 36 apart are set to 255, which covers the copies; all
    // equal, they load as 255.
    for (std::size_t k = 0; k < 7; ++k) {
        for (std::size_t j = 0; j < 3; ++j) save[0x2050 + 36 * k + j] = 255;
    }
    fs.file(kPath) = save;
    CSaveImage image(fs);
    image.BuildTable();
    ASSERT_TRUE(image.Load(kPath).ok());
    EXPECT_EQ(image.Values().chickenAffection, 0);
    EXPECT_EQ(image.Values().spriteAbility, 255);

    Bytes girl = randomSave<GirlSaveFormat>(16);
    // Six copies of 255 and one of 254 sum to 1784, and 1784 / 7 rounds down to 254.
    for (std::size_t k = 0; k < 7; ++k) girl[0x205C + 36 * k] = k == 3 ? 254 : 255;
    fs.file(kOtherPath) = girl;
    CGirlSaveImage girlImage(fs);
    girlImage.BuildTable();
    ASSERT_TRUE(girlImage.Load(kOtherPath).ok());
    EXPECT_EQ(girlImage.Values().spriteAffection, 254);
}

}  // namespace save_image_test
