/*
 * Checks the ROM patcher against in-memory files. The built table fills six slots, and a patch
 * writes exactly those six bytes in slot order and gives the same file when applied again.
 * Unsuitable images are refused untouched, and an unbuilt table is refused before the image is
 * opened. FaultyFileSystem wraps MemoryFileSystem and logs each operation as it passes it through,
 * so tests can read back the order of seeks and writes.
 */
#include <gtest/gtest.h>

#include "fileio/testing/test_file_systems.h"
#include "gba_fixture.h"
#include "rompatch/rom_patch.h"

namespace rom_patch_test {

using fileio::FileError;
using fileio::testing::FaultyFileSystem;
using fileio::testing::MemoryFileSystem;
using fileio::testing::Op;

constexpr const char* kRom = "/roms/farm.gba";

struct Table {
    rompatch::PatchOffsets offsets;
    rompatch::PatchBytes bytes;
    // Each test builds the table the same way through this constructor.
    Table() { rompatch::BuildPatchTable(offsets, bytes); }
};

TEST(RomPatch, TableHoldsSixSlotsAndNothingElse) {
    Table t;
    // Slots 0 to 5 are the filled ones; each slot from 6 up to kPatchSlots must keep a zero offset
    // and a zero byte.
    for (std::size_t slot = 6; slot < rompatch::kPatchSlots; ++slot) {
        EXPECT_EQ(t.offsets[slot], 0u);
        EXPECT_EQ(t.bytes[slot], 0u);
    }
}

TEST(RomPatch, WritesExactlyTheSixBytesInSlotOrderAndAgainTheSame) {
    MemoryFileSystem memory;
    FaultyFileSystem recorder(memory);
    const std::vector<std::uint8_t> original = makeCartridgeImage();
    memory.file(kRom) = original;
    Table t;
    ASSERT_TRUE(rompatch::WritePatch(recorder, kRom, t.offsets, t.bytes).ok());

    std::vector<std::uint8_t> expected = original;
    const std::pair<std::uint32_t, std::uint8_t> patched[] = {{0x9F6F4, 0x09}, {0x9F6F5, 0x1C}, {0xEA70, 0x00},
                                                              {0xEA71, 0x1C},  {0xEB18, 0x09},  {0xEB19, 0x1C}};
    for (const auto& [offset, byte] : patched) expected[offset] = byte;
    EXPECT_EQ(memory.file(kRom), expected);

    std::vector<std::uint64_t> writeSeeks;
    // A Seek directly followed by a Write marks where one byte went, and the pairs recover the
    // write order.
    for (std::size_t i = 0; i + 1 < recorder.log().size(); ++i) {
        if (recorder.log()[i].op == Op::Seek && recorder.log()[i + 1].op == Op::Write) {
            writeSeeks.push_back(recorder.log()[i].offset);
        }
    }
    EXPECT_EQ(writeSeeks, (std::vector<std::uint64_t>{0x9F6F4, 0x9F6F5, 0xEA70, 0xEA71, 0xEB18, 0xEB19}));

    // Patching the already patched image, this time straight on memory, must leave the same bytes.
    ASSERT_TRUE(rompatch::WritePatch(memory, kRom, t.offsets, t.bytes).ok());
    EXPECT_EQ(memory.file(kRom), expected);
}

TEST(RomPatch, RefusesImagesItMustNotTouchAndWritesNothing) {
    std::vector<std::uint8_t> badFixedByte = makeCartridgeImage();
    badFixedByte[rompatch::kFixedByteOffset] = 0x00;
    std::vector<std::uint8_t> badComplement = makeCartridgeImage();
    // Flipping the lowest bit of the last header byte fails the complement check while the fixed
    // byte stays valid.
    badComplement[rompatch::kHeaderLast] ^= 1;
    struct Case {
        std::vector<std::uint8_t> image;
        FileError expected;
    };
    const Case cases[] = {
        {makeCartridgeImage(rompatch::kMinimumRomSize - 1), FileError::TooShort},
        {std::vector<std::uint8_t>(16), FileError::TooShort},
        {badFixedByte, FileError::NotGbaImage},
        {badComplement, FileError::NotGbaImage},
    };
    Table t;
    for (const Case& c : cases) {
        MemoryFileSystem memory;
        memory.file(kRom) = c.image;
        const fileio::FileProblem problem = rompatch::WritePatch(memory, kRom, t.offsets, t.bytes);
        EXPECT_EQ(problem.error, c.expected);
        // Each refusal leaves the image unchanged byte for byte and names the path in its
        // description.
        EXPECT_EQ(memory.file(kRom), c.image);
        EXPECT_NE(fileio::describe(problem).find(kRom), std::string::npos);
    }
    MemoryFileSystem empty;
    EXPECT_EQ(rompatch::WritePatch(empty, kRom, t.offsets, t.bytes).error, FileError::NotFound);
    // The failed attempt on a missing ROM does not create the file.
    EXPECT_FALSE(empty.exists(kRom));
}

// A table never built has only empty slots: the image is not opened, and the
// patch is not reported as applied.
TEST(RomPatch, ATableNeverBuiltPatchesNothingAndSaysSo) {
    MemoryFileSystem memory;
    FaultyFileSystem recorder(memory);
    const std::vector<std::uint8_t> original = makeCartridgeImage();
    memory.file(kRom) = original;
    const rompatch::PatchOffsets offsets{};
    const rompatch::PatchBytes bytes{};
    EXPECT_EQ(rompatch::WritePatch(recorder, kRom, offsets, bytes).error, FileError::NotReady);
    // Zero operations show that the refusal comes before any open.
    EXPECT_EQ(recorder.operations(), 0u);
    EXPECT_EQ(memory.file(kRom), original);
}

}  // namespace rom_patch_test
