// The save models and the patch held to the file formats' documentation
// (tests/support/documented_layouts.h), not to their own tables: every byte
// of a save read from, and written to, its documented offset, with values
// that differ per byte, so that a wrong offset, two swapped elements or a
// reversed byte order changes the outcome; and the order in which a save is
// written.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "documented_layouts.h"
#include "fileio/testing/test_file_systems.h"
#include "gba_fixture.h"
#include "rompatch/rom_patch.h"

namespace documented_layout_test {

using Bytes = std::vector<std::uint8_t>;
using fileio::FileError;
using fileio::testing::FaultyFileSystem;
using fileio::testing::MemoryFileSystem;
using fileio::testing::Op;
constexpr const char* kPath = "/saves/farm.sav";

Bytes randomBytes(std::size_t length, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(length);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

// "offset 0x1AD4: expected 12, found 34" for the first byte that differs.
std::string firstDifference(const Bytes& expected, const Bytes& actual) {
    if (expected.size() != actual.size()) {
        return "length " + std::to_string(actual.size()) + " instead of " + std::to_string(expected.size());
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] != actual[i]) {
            std::ostringstream text;
            text << std::hex << std::uppercase << "offset 0x" << i << ": expected 0x" << int{expected[i]}
                 << ", found 0x" << int{actual[i]};
            return text.str();
        }
    }
    return "none";
}

template <class Layout>
using Image = savefile::CSaveImageBase<typename Layout::Format>;
template <class Layout>
using DocByte = documented::Byte<typename Layout::Record>;

template <class Layout>
bool sameValue(const DocByte<Layout>& a, const DocByte<Layout>& b) {
    return a.field.name == b.field.name && a.element == b.element;
}

template <class Layout>
std::uint32_t documentedChecksum(const Bytes& file) {
    const auto& c = Layout::kChecksum;
    return file[c[0]] | (file[c[1]] << 8) | (file[c[2]] << 16);
}

// A save whose documented bytes all differ from one another.
template <class Layout>
Bytes distinctSave(unsigned seed) {
    Bytes file = randomBytes(Layout::kMinimumLength, seed);
    for (std::size_t i = 0; i < Layout::kBytes.size(); ++i) {
        file[Layout::kBytes[i].offset] = static_cast<std::uint8_t>(0x35 + 73 * i);
    }
    return file;
}

// One value for a whole group, unlike any byte the group holds in `file`.
template <class Layout>
std::uint8_t newGroupValue(const Bytes& file, const DocByte<Layout>& member) {
    std::set<std::uint8_t> held;
    for (const auto& b : Layout::kBytes) {
        if (sameValue<Layout>(b, member)) held.insert(file[b.offset]);
    }
    const auto first = std::find_if(Layout::kBytes.begin(), Layout::kBytes.end(),
                                    [&](const auto& b) { return sameValue<Layout>(b, member); });
    auto value = static_cast<std::uint8_t>(file[first->offset] ^ 0xA5);
    while (held.count(value) != 0) ++value;
    return value;
}

template <class Layout>
class DocumentedLayout : public ::testing::Test {
protected:
    DocumentedLayout() : recorder(memory), image(recorder) { image.BuildTable(); }

    MemoryFileSystem memory;
    FaultyFileSystem recorder;
    Image<Layout> image;
};

using Layouts = ::testing::Types<documented::Boy, documented::Girl>;
TYPED_TEST_SUITE(DocumentedLayout, Layouts);

TYPED_TEST(DocumentedLayout, EveryValueLoadsFromItsDocumentedBytes) {
    const Bytes file = distinctSave<TypeParam>(1);
    this->memory.file(kPath) = file;
    ASSERT_TRUE(this->image.Load(kPath).ok());
    for (const auto& b : TypeParam::kBytes) {
        EXPECT_EQ(b.field.get(this->image.Values(), b.element),
                  documented::valueIn<TypeParam>(file, b.field, b.element))
            << b.field.name << '[' << b.element << ']';
    }
    EXPECT_EQ(this->image.Checksum(), documentedChecksum<TypeParam>(file));
}

// Every value given a new value that differs in each of its bytes from what
// the file held, and from every other value: the saved file must be the
// original with exactly the documented bytes replaced and the checksum moved
// by the sum of their changes.
TYPED_TEST(DocumentedLayout, EveryValueSavesIntoItsDocumentedBytesAndNowhereElse) {
    const Bytes original = distinctSave<TypeParam>(2);
    this->memory.file(kPath) = original;
    ASSERT_TRUE(this->image.Load(kPath).ok());

    Bytes expected = original;
    std::uint32_t checksum = documentedChecksum<TypeParam>(original);
    for (const auto& b : TypeParam::kBytes) {
        std::uint8_t byte = original[b.offset] ^ 0xA5;
        if (b.byte == documented::kGroupMember) {
            byte = newGroupValue<TypeParam>(original, b);
            b.field.set(this->image.Values(), b.element, byte);
        } else {
            const std::uint32_t value = b.field.get(this->image.Values(), b.element);
            const std::uint32_t mask = 0xFFu << (8 * b.byte);
            b.field.set(this->image.Values(), b.element, (value & ~mask) | (std::uint32_t{byte} << (8 * b.byte)));
        }
        checksum += byte - original[b.offset];
        expected[b.offset] = byte;
    }
    for (std::size_t k = 0; k < 3; ++k) expected[TypeParam::kChecksum[k]] = (checksum >> (8 * k)) & 0xFF;

    ASSERT_TRUE(this->image.Save().ok());
    const Bytes& saved = this->memory.file(kPath);
    EXPECT_EQ(saved, expected) << "first difference at " << firstDifference(expected, saved);
}

// The checksum's three bytes go first, then every other table byte in table
// order, on every save, changed or not; nothing is written anywhere else.
TYPED_TEST(DocumentedLayout, EverySaveWritesTheChecksumFirstThenEveryTableByte) {
    std::vector<std::uint64_t> order(TypeParam::kChecksum.begin(), TypeParam::kChecksum.end());
    for (const auto& b : TypeParam::kBytes) order.push_back(b.offset);

    this->memory.file(kPath) = distinctSave<TypeParam>(3);
    ASSERT_TRUE(this->image.Load(kPath).ok());
    this->image.Values().money += 1;
    for (int save = 1; save <= 2; ++save) {
        this->recorder.reset();
        ASSERT_TRUE(this->image.Save().ok());
        // A write goes where the positioning before it pointed.
        std::vector<std::uint64_t> written;
        std::uint64_t position = 0;
        for (const auto& op : this->recorder.log()) {
            if (op.op == Op::Seek) position = op.offset;
            if (op.op == Op::Write) {
                written.push_back(position);
                EXPECT_EQ(op.offset, this->memory.file(kPath)[position]) << "save " << save;
                ++position;
            }
        }
        EXPECT_EQ(written, order) << "save " << save;
    }
}

// A save of exactly the documented minimum length loads and saves without
// changing its length; one byte shorter is refused and left alone.
TYPED_TEST(DocumentedLayout, TheMinimumLengthIsOnePastTheHighestOffset) {
    const Bytes exact = distinctSave<TypeParam>(4);
    this->memory.file(kPath) = exact;
    ASSERT_TRUE(this->image.Load(kPath).ok());
    ASSERT_TRUE(this->image.Save().ok());
    EXPECT_EQ(this->memory.file(kPath).size(), TypeParam::kMinimumLength);

    const Bytes shorter(exact.begin(), exact.end() - 1);
    this->memory.file("/saves/short.sav") = shorter;
    const fileio::FileProblem problem = this->image.Load("/saves/short.sav");
    EXPECT_EQ(problem.error, FileError::TooShort);
    EXPECT_EQ(problem.requiredSize, TypeParam::kMinimumLength);
    EXPECT_EQ(this->memory.file("/saves/short.sav"), shorter);
}

// The compile-time checks that guard the programs' tables refuse a table
// with any of the faults they are there to catch.
template <class Change>
constexpr savefile::OffsetTable changedBoyTable(Change change) {
    savefile::OffsetTable table = BoySaveFormat::kOffsets;
    change(table);
    return table;
}
constexpr bool coversFields(const savefile::OffsetTable& table) {
    return savefile::fieldsCoverTable(BoySaveFormat::kFields, table);
}
static_assert(coversFields(BoySaveFormat::kOffsets) && savefile::offsetsDistinct(BoySaveFormat::kOffsets));
static_assert(!coversFields(changedBoyTable([](auto& t) { t[0] = 0; })));
static_assert(!coversFields(changedBoyTable([](auto& t) { t[1] = 0; })));
static_assert(!coversFields(changedBoyTable([](auto& t) { t[2] = 0; })));
static_assert(!coversFields(changedBoyTable([](auto& t) { t[3] = 0x3523; })));
static_assert(!coversFields(changedBoyTable([](auto& t) { t[47] = 0; })));
static_assert(!coversFields(changedBoyTable([](auto& t) { t[112] = 0x3600; })));
static_assert(!savefile::offsetsDistinct(changedBoyTable([](auto& t) { t[149] = t[4]; })));
static_assert(!savefile::offsetsDistinct(changedBoyTable([](auto& t) { t[5] = t[4]; })));

// ---- the cartridge patch ---------------------------------------------------

// A cartridge header made here, from the header's documentation: the fixed
// byte 0x96 at 0xB2 and, at 0xBD, the complement of 0x19 plus the bytes 0xA0
// to 0xBC.
Bytes documentedImage(std::size_t length, unsigned seed = 5) {
    Bytes image = randomBytes(length, seed);
    image[0xB2] = 0x96;
    unsigned sum = 0x19;
    for (std::size_t i = 0xA0; i <= 0xBC; ++i) sum += image[i];
    image[0xBD] = static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
    return image;
}

fileio::FileProblem patch(MemoryFileSystem& fs, const Bytes& image) {
    fs.file("/roms/girl.gba") = image;
    rompatch::PatchOffsets offsets;
    rompatch::PatchBytes bytes;
    rompatch::BuildPatchTable(offsets, bytes);
    return rompatch::WritePatch(fs, "/roms/girl.gba", offsets, bytes);
}

TEST(DocumentedPatch, WritesTheSixDocumentedBytesIntoAnImageOfTheMinimumLength) {
    MemoryFileSystem fs;
    const Bytes image = documentedImage(documented::kMinimumRomLength);
    Bytes expected = image;
    for (const auto& p : documented::kPatch) expected[p.offset] = p.byte;
    ASSERT_TRUE(patch(fs, image).ok());
    EXPECT_EQ(fs.file("/roms/girl.gba"), expected) << firstDifference(expected, fs.file("/roms/girl.gba"));
}

TEST(DocumentedPatch, TheImageMustReachPastThePatchAndCarryAValidHeader) {
    struct Case {
        const char* what;
        std::size_t length;
        std::size_t flipped;  // a byte changed after the header was sealed; 0 for none
        FileError expected;
    };
    const Case cases[] = {
        {"one byte short", documented::kMinimumRomLength - 1, 0, FileError::TooShort},
        {"first header byte", documented::kMinimumRomLength, 0xA0, FileError::NotGbaImage},
        {"last summed byte", documented::kMinimumRomLength, 0xBC, FileError::NotGbaImage},
        {"fixed byte", documented::kMinimumRomLength, 0xB2, FileError::NotGbaImage},
        {"complement", documented::kMinimumRomLength, 0xBD, FileError::NotGbaImage},
        {"byte before the header", documented::kMinimumRomLength, 0x9F, FileError::None},
        {"byte after the header", documented::kMinimumRomLength, 0xBE, FileError::None},
    };
    for (const Case& c : cases) {
        MemoryFileSystem fs;
        Bytes image = documentedImage(c.length);
        if (c.flipped != 0) image[c.flipped] ^= 0x01;
        EXPECT_EQ(patch(fs, image).error, c.expected) << c.what;
        if (c.expected != FileError::None) {
            EXPECT_EQ(fs.file("/roms/girl.gba"), image) << c.what;
        }
    }
}

TEST(DocumentedPatch, TheSharedImageFixtureSealsItsHeaderAsDocumented) {
    // The other suites build images with gba_fixture.h; it must agree with
    // the header's documentation, or they would test against a wrong header.
    Bytes image = makeCartridgeImage(documented::kMinimumRomLength, 7);
    Bytes resealed = image;
    resealed[0xB2] = 0x96;
    unsigned sum = 0x19;
    for (std::size_t i = 0xA0; i <= 0xBC; ++i) sum += resealed[i];
    resealed[0xBD] = static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
    EXPECT_EQ(image, resealed);
}

}  // namespace documented_layout_test
