#pragma once
// The in-place editor of a battery save: reads the bytes of a format's table,
// unpacks them into the record, packs the record back, moves the save's 24-bit
// additive checksum by the difference of every byte it changes, and writes the
// table's bytes back. No other byte of the file is ever read or written, and
// the checksum is never computed from the whole file.
//
// Two safeguards go beyond the bare mechanism:
// - A load is all or nothing: it reads into scratch space and takes over the
//   path, bytes, record and checksum only when the whole table was read from a
//   file long enough to hold it and no longer than any save (a cartridge
//   image or a save state chosen by mistake is refused before it is read).
// - A save goes through fileio::writeInPlace: the table's bytes must still
//   hold what this program last read from or wrote into them (a save the
//   emulator changed meanwhile is refused, as its checksum would no longer be
//   the one our differences are added to), and a save that fails part-way is
//   put back as it was. What the file holds at each offset is kept here as
//   exactly as it is known, so a later save in the same window checks against
//   the truth and writes the whole new state.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "boysave/save_format.h"
#include "fileio/byte_file.h"
#include "fileio/in_place_write.h"

namespace savefile {

template <class Format>
class CSaveImageBase {
public:
    using Record = typename Format::Record;

    explicit CSaveImageBase(fileio::IFileSystem& fileSystem = fileio::nativeFileSystem()) : m_fileSystem(fileSystem) {}

    void BuildTable() {
        m_packed.fill(0);
        m_bytes.fill(0);
        m_onDisk.fill(0);
        m_orOnDisk.fill(0);
        m_offsets = Format::kOffsets;
    }

    fileio::FileProblem Load(const std::string& path) {
        if (!TableBuilt()) return {fileio::FileError::NotReady, path};
        Bytes scratch = m_bytes;
        fileio::FileProblem problem = ReadBytes(path, scratch);
        if (!problem.ok()) return problem;
        m_path = path;
        m_bytes = scratch;
        m_onDisk = scratch;
        m_orOnDisk = scratch;
        m_loaded = true;
        Unpack();
        return problem;
    }

    fileio::FileProblem Save() {
        if (!TableBuilt()) return {fileio::FileError::NotReady, m_path};
        if (!m_loaded) return {fileio::FileError::NothingLoaded, m_path};
        Pack();
        FixChecksum();
        return WriteBytes();
    }

    Record& Values() { return m_values; }
    const Record& Values() const { return m_values; }
    const std::string& Path() const { return m_path; }
    bool IsLoaded() const { return m_loaded; }
    // The checksum as the file keeps it: the running sum's low 24 bits.
    std::uint32_t Checksum() const { return m_checksum & 0xFFFFFF; }
    const std::array<std::uint8_t, kEntries>& BufferBytes() const { return m_bytes; }
    const OffsetTable& Offsets() const { return m_offsets; }

    // Reads one byte per table position with an offset into `into`.
    fileio::FileProblem ReadBytes(const std::string& path, std::array<std::uint8_t, kEntries>& into) {
        OpenFile file(m_fileSystem, path, fileio::Access::Read);
        if (!file.problem.ok()) return file.problem;
        if (!checkLength(file, fileio::FileError::TooShort)) return file.problem;
        for (std::size_t i = 0; i < kEntries; ++i) {
            if (m_offsets[i] != 0 && !file.readAt(m_offsets[i], into[i])) return file.problem;
        }
        file.close();
        return file.problem;
    }

    void Unpack() {
        m_checksum = m_bytes[0] | (m_bytes[1] << 8) | (m_bytes[2] << 16);
        for (const auto& field : Format::kFields) {
            for (std::size_t e = 0; e < field.elements; ++e) field.set(m_values, e, unpackElement(field, e));
        }
    }

    void Pack() {
        m_packed.fill(0);
        for (const auto& field : Format::kFields) {
            for (std::size_t e = 0; e < field.elements; ++e) packElement(field, e, field.get(m_values, e));
        }
    }

    // Adds the signed change of every value byte to the running checksum and
    // takes the packed bytes over; the checksum's own three bytes never count.
    void FixChecksum() {
        for (std::size_t i = kFirstValueEntry; i < kEntries; ++i) {
            if (m_offsets[i] == 0) continue;
            const std::int32_t difference = m_packed[i] - static_cast<std::int32_t>(m_bytes[i]);
            m_checksum += static_cast<std::uint32_t>(difference);
            m_bytes[i] = static_cast<std::uint8_t>(m_packed[i] & 0xFF);
        }
        m_bytes[0] = static_cast<std::uint8_t>(m_checksum & 0xFF);
        m_bytes[1] = static_cast<std::uint8_t>((m_checksum >> 8) & 0xFF);
        m_bytes[2] = static_cast<std::uint8_t>((m_checksum >> 16) & 0xFF);
    }

    // Writes every table byte in table order, checksum first, after checking
    // that the file still holds what we know of it.
    fileio::FileProblem WriteBytes() {
        OpenFile file(m_fileSystem, m_path, fileio::Access::ReadWrite);
        if (!file.problem.ok()) return file.problem;
        if (!checkLength(file, fileio::FileError::ChangedOnDisk)) return file.problem;
        std::array<fileio::ByteChange, kEntries> changes{};
        std::size_t count = 0;
        for (std::size_t i = 0; i < kEntries; ++i) {
            if (m_offsets[i] != 0) changes[count++] = {m_offsets[i], m_bytes[i], m_onDisk[i], m_orOnDisk[i]};
        }
        fileio::writeInPlace(m_fileSystem, std::move(file.handle), std::span(changes.data(), count), file.problem);
        count = 0;
        for (std::size_t i = 0; i < kEntries; ++i) {
            if (m_offsets[i] == 0) continue;
            m_onDisk[i] = changes[count].onDisk;
            m_orOnDisk[i] = changes[count++].orOnDisk;
        }
        return file.problem;
    }

private:
    using Bytes = std::array<std::uint8_t, kEntries>;

    // One open file and the first problem met with it; closes on destruction.
    struct OpenFile {
        OpenFile(fileio::IFileSystem& fileSystem, const std::string& path, fileio::Access access)
            : problem{fileio::FileError::None, path} {
            problem.error = fileSystem.open(path, access, handle);
        }
        ~OpenFile() {
            if (handle) handle->close();
        }
        bool fail(fileio::FileError error) {
            problem.error = error;
            return false;
        }
        bool check(fileio::FileError error) { return error == fileio::FileError::None || fail(error); }
        bool readAt(std::uint64_t offset, std::uint8_t& out) {
            return check(handle->seek(offset)) && check(handle->readByte(out));
        }
        void close() {
            auto closing = std::move(handle);
            check(closing->close());
        }

        fileio::FileProblem problem;
        std::unique_ptr<fileio::IByteFile> handle;
    };

    // Without BuildTable() no offset is known: a load would read nothing and
    // a save write nothing, and neither may then report success.
    bool TableBuilt() const { return m_offsets == Format::kOffsets; }

    static constexpr std::uint64_t kMinimumSize = highestOffset(Format::kOffsets) + 1ull;
    static_assert(kMinimumSize <= kLargestSaveSize, "the table must fit in the longest save taken");

    // A load and a save alike refuse a file longer than any save before a
    // byte of it is read or written.
    bool checkLength(OpenFile& file, fileio::FileError tooShort) {
        std::uint64_t size = 0;
        if (!file.check(file.handle->size(size))) return false;
        if (size > kLargestSaveSize) return refuseLength(file, fileio::FileError::TooLarge, size, kLargestSaveSize);
        if (size < kMinimumSize) return refuseLength(file, tooShort, size, kMinimumSize);
        return true;
    }

    static bool refuseLength(OpenFile& file, fileio::FileError error, std::uint64_t size, std::uint64_t bound) {
        file.problem.actualSize = size;
        file.problem.requiredSize = bound;
        return file.fail(error);
    }

    std::uint32_t unpackElement(const FieldSpec<Record>& field, std::size_t element) const {
        std::uint32_t value = 0;
        if (field.group > 1) {
            for (std::size_t k = 0; k < field.group; ++k) value += m_bytes[field.entryOf(element, k)];
            return value / static_cast<std::uint32_t>(field.group);
        }
        for (std::size_t k = 0; k < field.bytes; ++k)
            value |= std::uint32_t{m_bytes[field.entryOf(element, k)]} << (8 * k);
        return value;
    }

    void packElement(const FieldSpec<Record>& field, std::size_t element, std::uint32_t value) {
        for (std::size_t k = 0; k < field.width(); ++k) {
            const std::uint32_t shift = field.group > 1 ? 0 : static_cast<std::uint32_t>(8 * k);
            m_packed[field.entryOf(element, k)] = static_cast<std::int32_t>((value >> shift) & 0xFF);
        }
    }

    OffsetTable m_offsets{};
    Bytes m_bytes{};
    std::array<std::int32_t, kEntries> m_packed{};
    std::uint32_t m_checksum = 0;
    Record m_values{};
    std::string m_path;

    // What the file holds at each offset: one of these two values, the same
    // twice where it is known exactly (a write that failed and could not be
    // put back leaves either the old or the new byte).
    Bytes m_onDisk{};
    Bytes m_orOnDisk{};
    bool m_loaded = false;
    fileio::IFileSystem& m_fileSystem;
};

}  // namespace savefile
