#pragma once
// The cartridge patch: six bytes, three Thumb halfwords that each leave their
// register unchanged, written in place into a girl-edition GBA image so that
// money is not decreased and stamina is not decreased nor fatigue increased.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fileio/byte_file.h"

namespace rompatch {

inline constexpr std::size_t kPatchSlots = 200;
using PatchOffsets = std::array<std::uint32_t, kPatchSlots>;
using PatchBytes = std::array<std::uint8_t, kPatchSlots>;

struct PatchSlot {
    std::uint32_t offset;  // 0 marks an empty slot
    std::uint8_t byte;
};

inline constexpr std::array<PatchSlot, 6> kPatch{{
    {0x9F6F4, 0x09},  // 0x1C09 ADDS r1, r1, #0
    {0x9F6F5, 0x1C},
    {0xEA70, 0x00},  // 0x1C00 ADDS r0, r0, #0
    {0xEA71, 0x1C},
    {0xEB18, 0x09},  // 0x1C09 ADDS r1, r1, #0
    {0xEB19, 0x1C},
}};

// An image must reach past the last patched byte.
inline constexpr std::uint64_t kMinimumRomSize = 0x9F6F6;

// The cartridge header: the fixed byte 0x96 at 0xB2, and at 0xBD the
// complement of the bytes 0xA0 to 0xBC.
inline constexpr std::uint32_t kHeaderFirst = 0xA0;
inline constexpr std::uint32_t kHeaderLast = 0xBD;
inline constexpr std::uint32_t kFixedByteOffset = 0xB2;
inline constexpr std::uint8_t kFixedByte = 0x96;
using CartridgeHeader = std::array<std::uint8_t, kHeaderLast - kHeaderFirst + 1>;

bool headerValid(const CartridgeHeader& header);

// Clears all 200 slots, then fills slots 0 to 5.
void BuildPatchTable(PatchOffsets& offsets, PatchBytes& bytes);

// Checks the image's length and header, reads the bytes about to be
// replaced, then writes every non-empty slot in slot order, each after its own
// positioning, through fileio::writeInPlace: the image ends either patched or
// as it was. A table without a filled slot was never built and is refused
// with FileError::NotReady.
fileio::FileProblem WritePatch(fileio::IFileSystem& fileSystem, const std::string& path, const PatchOffsets& offsets,
                               const PatchBytes& bytes);

}  // namespace rompatch
