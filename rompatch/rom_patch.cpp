/*
 * Checks that a file is a GBA cartridge image long enough for the patch, then writes the patch
 * table into it in place. WritePatch drives the chain. It refuses an unbuilt table and opens the
 * file read-write. It lets checkImage test size then header, and readSlots record the byte under
 * each non-empty slot. It then passes those changes and the open file to fileio::writeInPlace.
 * Each step returns the first FileError it meets, and the chain stops there.
 */
#include "rompatch/rom_patch.h"

#include <algorithm>
#include <vector>

#include "fileio/in_place_write.h"

namespace rompatch {
namespace {

using fileio::FileError;

// Fills the 30 header bytes, 0xA0 through 0xBD; any failed seek or read returns at once, leaving
// the array partly filled.
FileError readHeader(fileio::IByteFile& file, CartridgeHeader& header) {
    if (const FileError e = file.seek(kHeaderFirst); e != FileError::None) return e;
    for (std::uint8_t& byte : header) {
        if (const FileError e = file.readByte(byte); e != FileError::None) return e;
    }
    return FileError::None;
}

// Size comes first, so a short file is refused as TooShort without being read; a 0x80000-byte file
// reports 0x80000 against the required 0x9F6F6.
FileError checkImage(fileio::IByteFile& file, fileio::FileProblem& problem) {
    std::uint64_t size = 0;
    if (const FileError e = file.size(size); e != FileError::None) return e;
    if (size < kMinimumRomSize) {
        problem.actualSize = size;
        problem.requiredSize = kMinimumRomSize;
        return FileError::TooShort;
    }
    CartridgeHeader header{};
    if (const FileError e = readHeader(file, header); e != FileError::None) return e;
    return headerValid(header) ? FileError::None : FileError::NotGbaImage;
}

// The bytes the patch replaces are read first: they are what a failure
// part-way puts back.
FileError readSlots(fileio::IByteFile& file, const PatchOffsets& offsets, const PatchBytes& bytes,
                    std::vector<fileio::ByteChange>& changes) {
    // Offset 0 marks an empty slot, so a built table reads six bytes, each after its own seek.
    for (std::size_t slot = 0; slot < kPatchSlots; ++slot) {
        if (offsets[slot] == 0) continue;
        std::uint8_t current = 0;
        if (const FileError e = file.seek(offsets[slot]); e != FileError::None) return e;
        if (const FileError e = file.readByte(current); e != FileError::None) return e;
        changes.push_back({offsets[slot], bytes[slot], current, current});
    }
    return FileError::None;
}

}  // namespace

bool headerValid(const CartridgeHeader& header) {
    // The sum starts at 0x19 and adds all but the last byte. If the sum reaches 0x200, its low
    // byte is 0, and 0x100 narrowed to a byte makes the expected check byte 0.
    unsigned sum = 0x19;
    for (std::size_t i = 0; i + 1 < header.size(); ++i) sum += header[i];
    const auto complement = static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
    return header[kFixedByteOffset - kHeaderFirst] == kFixedByte && header.back() == complement;
}

void BuildPatchTable(PatchOffsets& offsets, PatchBytes& bytes) {
    offsets.fill(0);
    bytes.fill(0);
    for (std::size_t slot = 0; slot < kPatch.size(); ++slot) {
        offsets[slot] = kPatch[slot].offset;
        bytes[slot] = kPatch[slot].byte;
    }
}

fileio::FileProblem WritePatch(fileio::IFileSystem& fileSystem, const std::string& path, const PatchOffsets& offsets,
                               const PatchBytes& bytes) {
    fileio::FileProblem problem{FileError::None, path};
    // A table never built has only empty slots: it would write nothing and
    // report the image patched.
    if (std::all_of(offsets.begin(), offsets.end(), [](std::uint32_t offset) { return offset == 0; })) {
        problem.error = FileError::NotReady;
        return problem;
    }
    std::unique_ptr<fileio::IByteFile> file;
    problem.error = fileSystem.open(path, fileio::Access::ReadWrite, file);
    if (problem.error != FileError::None) return problem;
    problem.error = checkImage(*file, problem);
    std::vector<fileio::ByteChange> changes;
    if (problem.error == FileError::None) problem.error = readSlots(*file, offsets, bytes, changes);
    // After a successful open, each refusal closes the file here; on success its ownership moves
    // into writeInPlace instead.
    if (problem.error != FileError::None) {
        file->close();
        return problem;
    }
    fileio::writeInPlace(fileSystem, std::move(file), changes, problem);
    return problem;
}

}  // namespace rompatch
