#include "tavo/dry_run.h"

namespace tavo {
namespace {

using fileio::FileError;

// The real file, read through; writes land in the shared map, and later reads
// of those offsets see them, as they would in the file.
class DryRunFile final : public fileio::IByteFile {
public:
    DryRunFile(std::unique_ptr<fileio::IByteFile> file, std::map<std::uint64_t, DryRunFileSystem::Written>& written)
        : m_file(std::move(file)), m_written(written) {}

    FileError seek(std::uint64_t offset) override {
        const FileError error = m_file->seek(offset);
        if (error == FileError::None) m_position = offset;
        return error;
    }

    FileError readByte(std::uint8_t& out) override {
        if (const auto found = m_written.find(m_position); found != m_written.end()) {
            out = found->second.after;
            return seek(m_position + 1);
        }
        const FileError error = m_file->readByte(out);
        if (error == FileError::None) ++m_position;
        return error;
    }

    // The first write to an offset reads the byte the file holds there, so a
    // write past the end fails as reading there would.
    FileError writeByte(std::uint8_t value) override {
        if (const auto found = m_written.find(m_position); found != m_written.end()) {
            found->second.after = value;
            return seek(m_position + 1);
        }
        std::uint8_t before = 0;
        const std::uint64_t offset = m_position;
        if (const FileError error = readByte(before); error != FileError::None) return error;
        m_written.emplace(offset, DryRunFileSystem::Written{before, value});
        return FileError::None;
    }

    FileError size(std::uint64_t& out) override { return m_file->size(out); }
    FileError flush() override { return FileError::None; }
    FileError close() override { return m_file ? m_file->close() : FileError::None; }
    FileError identity(fileio::FileIdentity& out) override { return m_file->identity(out); }
    // Nothing is written, so nothing needs room.
    FileError reserve(std::uint64_t, std::uint64_t, fileio::Storage& out) override {
        out = fileio::Storage::Reserved;
        return FileError::None;
    }

private:
    std::unique_ptr<fileio::IByteFile> m_file;
    std::map<std::uint64_t, DryRunFileSystem::Written>& m_written;
    std::uint64_t m_position = 0;
};

}  // namespace

FileError DryRunFileSystem::open(const std::string& path, fileio::Access access,
                                 std::unique_ptr<fileio::IByteFile>& out) {
    std::unique_ptr<fileio::IByteFile> file;
    const FileError error = m_real.open(path, access, file);
    if (error != FileError::None) return error;
    out = std::make_unique<DryRunFile>(std::move(file), m_written);
    return FileError::None;
}

FileError DryRunFileSystem::identify(const std::string& path, fileio::FileIdentity& out) {
    return m_real.identify(path, out);
}

std::vector<ByteChange> DryRunFileSystem::changes() const {
    std::vector<ByteChange> changed;
    for (const auto& [offset, byte] : m_written) {
        if (byte.before != byte.after) changed.push_back({offset, byte.before, byte.after});
    }
    return changed;
}

}  // namespace tavo
