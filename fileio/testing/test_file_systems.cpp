#include "fileio/testing/test_file_systems.h"

#include <algorithm>

namespace fileio::testing {
namespace {

class MemoryByteFile final : public IByteFile {
public:
    MemoryByteFile(std::vector<std::uint8_t>& data, Access access, bool& inUse)
        : m_data(data), m_access(access), m_inUse(inUse) {
        m_inUse = true;
    }
    ~MemoryByteFile() override { close(); }

    FileError seek(std::uint64_t offset) override {
        m_position = offset;
        return FileError::None;
    }
    FileError readByte(std::uint8_t& out) override {
        if (m_position >= m_data.size()) return FileError::UnexpectedEnd;
        out = m_data[m_position++];
        return FileError::None;
    }
    FileError writeByte(std::uint8_t value) override {
        if (m_access != Access::ReadWrite) return FileError::WriteFailed;
        // Like a real file, a write past the end lengthens it.
        if (m_position >= m_data.size()) m_data.resize(m_position + 1, 0);
        m_data[m_position++] = value;
        return FileError::None;
    }
    FileError size(std::uint64_t& out) override {
        out = m_data.size();
        return FileError::None;
    }
    FileError flush() override { return FileError::None; }
    FileError close() override {
        m_inUse = false;
        return FileError::None;
    }

private:
    std::vector<std::uint8_t>& m_data;
    Access m_access;
    bool& m_inUse;
    std::uint64_t m_position = 0;
};

class FaultyByteFile final : public IByteFile {
public:
    FaultyByteFile(std::unique_ptr<IByteFile> inner, FaultyFileSystem& owner)
        : m_inner(std::move(inner)), m_owner(owner) {}

    FileError seek(std::uint64_t offset) override {
        return m_owner.shouldFail(Op::Seek, offset) ? m_owner.injected() : m_inner->seek(offset);
    }
    FileError readByte(std::uint8_t& out) override {
        return m_owner.shouldFail(Op::Read, 0) ? m_owner.injected() : m_inner->readByte(out);
    }
    FileError writeByte(std::uint8_t value) override {
        return m_owner.shouldFail(Op::Write, value) ? m_owner.injected() : m_inner->writeByte(value);
    }
    FileError size(std::uint64_t& out) override {
        return m_owner.shouldFail(Op::Size, 0) ? m_owner.injected() : m_inner->size(out);
    }
    FileError flush() override { return m_owner.shouldFail(Op::Flush, 0) ? m_owner.injected() : m_inner->flush(); }
    FileError close() override {
        // The inner file is closed either way, as a failing close still releases it.
        const bool fail = m_owner.shouldFail(Op::Close, 0);
        const FileError closed = m_inner->close();
        return fail ? m_owner.injected() : closed;
    }

private:
    std::unique_ptr<IByteFile> m_inner;
    FaultyFileSystem& m_owner;
};

}  // namespace

void MemoryFileSystem::setInUse(const std::string& path, bool inUse) { m_inUse[path] = inUse; }

FileError MemoryFileSystem::open(const std::string& path, Access access, std::unique_ptr<IByteFile>& out) {
    out.reset();
    auto found = m_files.find(path);
    if (found == m_files.end()) return FileError::NotFound;
    bool& inUse = m_inUse[path];
    if (inUse) return FileError::InUse;
    out = std::make_unique<MemoryByteFile>(found->second, access, inUse);
    return FileError::None;
}

bool FaultyFileSystem::shouldFail(Op op, std::uint64_t offset) {
    ++m_count;
    m_log.push_back({op, offset});
    return m_count == m_failAt;
}

unsigned FaultyFileSystem::countOf(Op op) const {
    return static_cast<unsigned>(
        std::count_if(m_log.begin(), m_log.end(), [op](const OpRecord& r) { return r.op == op; }));
}

FileError FaultyFileSystem::open(const std::string& path, Access access, std::unique_ptr<IByteFile>& out) {
    out.reset();
    if (shouldFail(Op::Open, 0)) return m_error;
    std::unique_ptr<IByteFile> inner;
    const FileError error = m_inner.open(path, access, inner);
    if (error != FileError::None) return error;
    out = std::make_unique<FaultyByteFile>(std::move(inner), *this);
    return FileError::None;
}

}  // namespace fileio::testing
