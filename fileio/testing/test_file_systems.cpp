/*
 * Implements the two test file systems declared in the header. MemoryFileSystem keeps each file as
 * a Node shared by its path entry and by every MemoryByteFile opened on it, so a rename or a later
 * open sees the same bytes. Each handle also holds a reference to its path's in-use flag: open
 * refuses while that flag is set, and close clears it. FaultyFileSystem wraps another file system,
 * and every operation on it or on a FaultyByteFile it opened goes through shouldFail first, which
 * counts the operation, runs any scheduled action, logs it and decides whether to inject the
 * error.
 */
#include "fileio/testing/test_file_systems.h"

#include <algorithm>

namespace fileio::testing {

// Created by file() with the next id, which never changes afterwards; the shared_ptr keeps the
// Node alive while a handle still holds it after rename drops it from the map.
struct MemoryFileSystem::Node {
    std::vector<std::uint8_t> data;
    std::uint64_t id = 0;
    std::set<std::uint64_t> holes;  // page numbers without storage
};

MemoryFileSystem::MemoryFileSystem() = default;
MemoryFileSystem::~MemoryFileSystem() = default;

class MemoryByteFile final : public IByteFile {
public:
    // m_inUse refers to an element of the owner's std::map, which stays valid as other paths are
    // added; since the destructor calls close, destroying a handle frees the path again.
    MemoryByteFile(std::shared_ptr<MemoryFileSystem::Node> node, Access access, bool& inUse,
                   const MemoryFileSystem& owner)
        : m_node(std::move(node)), m_access(access), m_inUse(inUse), m_owner(owner) {
        m_inUse = true;
    }
    ~MemoryByteFile() override { close(); }

    FileError seek(std::uint64_t offset) override {
        m_position = offset;
        return FileError::None;
    }
    FileError readByte(std::uint8_t& out) override {
        if (m_position >= m_node->data.size()) return FileError::UnexpectedEnd;
        out = m_node->data[m_position++];
        return FileError::None;
    }
    FileError writeByte(std::uint8_t value) override {
        if (m_access != Access::ReadWrite) return FileError::WriteFailed;
        // Storage is checked even in AllAtFlush mode, before the byte is kept. For example,
        // position 5000 is page 5000 / 4096 = 1; if that page is a hole on a full disk, the write
        // fails with DiskFull and nothing is stored.
        if (!giveStorage(m_position / MemoryFileSystem::kPageSize)) return FileError::DiskFull;
        if (landing() == Landing::AllAtFlush) {
            // Kept per offset, so a second write to the same offset replaces the first; readByte
            // reads only m_node->data and so never sees these bytes.
            m_unflushed[m_position++] = value;
            return FileError::None;
        }
        // Like a real file, a write past the end lengthens it.
        if (m_position >= m_node->data.size()) m_node->data.resize(m_position + 1, 0);
        m_node->data[m_position++] = value;
        return FileError::None;
    }
    FileError size(std::uint64_t& out) override {
        out = m_node->data.size();
        return FileError::None;
    }
    FileError flush() override {
        // Applied in offset order, growing the file with zeros as needed: a kept byte at offset 10
        // in a 4-byte file resizes it to 11 bytes.
        for (const auto& [offset, value] : m_unflushed) {
            if (offset >= m_node->data.size()) m_node->data.resize(offset + 1, 0);
            m_node->data[offset] = value;
        }
        m_unflushed.clear();
        return FileError::None;
    }
    FileError close() override {
        // Bytes that were never flushed are dropped here, not written.
        m_unflushed.clear();
        m_inUse = false;
        return FileError::None;
    }
    FileError identity(FileIdentity& out) override {
        // Gives the same pair as MemoryFileSystem::identify, so a handle and its path compare
        // equal.
        out = {1, m_node->id};
        return FileError::None;
    }
    FileError reserve(std::uint64_t offset, std::uint64_t length, Storage& out) override {
        // Reports NotReservable with a successful result, not as an error.
        if (m_owner.m_reservation == MemoryFileSystem::Reservation::Unsupported) {
            out = Storage::NotReservable;
            return FileError::None;
        }
        const std::uint64_t first = offset / MemoryFileSystem::kPageSize;
        // offset 4000, length 200 covers pages 0 through 1. If a later page cannot get storage,
        // pages filled earlier in the loop stay filled.
        const std::uint64_t last = (offset + length - 1) / MemoryFileSystem::kPageSize;
        for (std::uint64_t page = first; page <= last; ++page) {
            if (!giveStorage(page)) return FileError::NoStorage;
        }
        out = Storage::Reserved;
        return FileError::None;
    }
    Landing landing() const override { return m_owner.m_landing; }

private:
    bool giveStorage(std::uint64_t page) {
        if (m_node->holes.count(page) == 0) return true;
        if (m_owner.m_disk == MemoryFileSystem::Disk::Full) return false;
        m_node->holes.erase(page);
        return true;
    }

    std::shared_ptr<MemoryFileSystem::Node> m_node;
    Access m_access;
    bool& m_inUse;
    const MemoryFileSystem& m_owner;
    std::uint64_t m_position = 0;
    std::map<std::uint64_t, std::uint8_t> m_unflushed;  // Landing::AllAtFlush: written, not yet flushed
};

namespace {

class FaultyByteFile final : public IByteFile {
public:
    FaultyByteFile(std::unique_ptr<IByteFile> inner, FaultyFileSystem& owner)
        : m_inner(std::move(inner)), m_owner(owner) {}

    FileError seek(std::uint64_t offset) override {
        // Seek logs its offset and Write logs the byte value in the record's offset field; the
        // other operations log 0.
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
    FileError identity(FileIdentity& out) override {
        return m_owner.shouldFail(Op::Identity, 0) ? m_owner.injected() : m_inner->identity(out);
    }
    FileError reserve(std::uint64_t offset, std::uint64_t length, Storage& out) override {
        return m_owner.shouldFail(Op::Reserve, offset) ? m_owner.injected() : m_inner->reserve(offset, length, out);
    }
    // Not counted or logged, so it never shifts failAt numbering.
    Landing landing() const override { return m_inner->landing(); }

private:
    std::unique_ptr<IByteFile> m_inner;
    FaultyFileSystem& m_owner;
};

}  // namespace

std::vector<std::uint8_t>& MemoryFileSystem::file(const std::string& path) {
    // operator[] inserts a null pointer for a new path, which is then replaced by a fresh Node.
    std::shared_ptr<Node>& node = m_files[path];
    if (!node) {
        node = std::make_shared<Node>();
        node->id = m_nextId++;
    }
    return node->data;
}

void MemoryFileSystem::setInUse(const std::string& path, bool inUse) { m_inUse[path] = inUse; }

void MemoryFileSystem::punchHole(const std::string& path, std::uint64_t offset, std::uint64_t length) {
    std::vector<std::uint8_t>& data = file(path);
    Node& node = *m_files[path];
    for (std::uint64_t page = offset / kPageSize; page <= (offset + length - 1) / kPageSize; ++page) {
        node.holes.insert(page);
        // Bytes are zeroed only up to the file's length: for a 6000-byte file, page 1 zeroes bytes
        // 4096 to 5999, and a page past the end is only marked as a hole.
        const std::uint64_t end = std::min<std::uint64_t>((page + 1) * kPageSize, data.size());
        for (std::uint64_t i = page * kPageSize; i < end; ++i) data[i] = 0;
    }
}

bool MemoryFileSystem::hasHoles(const std::string& path) const {
    const auto found = m_files.find(path);
    return found != m_files.end() && !found->second->holes.empty();
}

// Does nothing if `from` is missing. The in-use flag stays under the old path, because m_inUse is
// keyed separately.
void MemoryFileSystem::rename(const std::string& from, const std::string& to) {
    auto found = m_files.find(from);
    if (found == m_files.end()) return;
    std::shared_ptr<Node> node = found->second;
    m_files.erase(found);
    m_files[to] = std::move(node);
}

FileError MemoryFileSystem::open(const std::string& path, Access access, std::unique_ptr<IByteFile>& out) {
    out.reset();
    auto found = m_files.find(path);
    if (found == m_files.end()) return FileError::NotFound;
    // The first open of a path creates its flag as false.
    bool& inUse = m_inUse[path];
    if (inUse) return FileError::InUse;
    out = std::make_unique<MemoryByteFile>(found->second, access, inUse, *this);
    return FileError::None;
}

FileError MemoryFileSystem::identify(const std::string& path, FileIdentity& out) {
    const auto found = m_files.find(path);
    if (found == m_files.end()) return FileError::NotFound;
    out = {1, found->second->id};
    return FileError::None;
}

bool FaultyFileSystem::shouldFail(Op op, std::uint64_t offset) {
    // The count rises before the action check, so the action set for n runs before the n-th
    // operation is logged or decided. With failAt 3 and FromThenOn, operations 1 and 2 pass and
    // every later one fails; reset() restarts the count but keeps failAt.
    ++m_count;
    if (m_count == m_actionAt && m_action) m_action();
    m_log.push_back({op, offset});
    if (m_failAt == 0) return false;
    return m_persistence == Persistence::Once ? m_count == m_failAt : m_count >= m_failAt;
}

unsigned FaultyFileSystem::countOf(Op op) const {
    return static_cast<unsigned>(
        std::count_if(m_log.begin(), m_log.end(), [op](const OpRecord& r) { return r.op == op; }));
}

FileError FaultyFileSystem::open(const std::string& path, Access access, std::unique_ptr<IByteFile>& out) {
    out.reset();
    // The open is counted and may fail before the inner system is asked; an error from the inner
    // system is returned unchanged.
    if (shouldFail(Op::Open, 0)) return m_error;
    std::unique_ptr<IByteFile> inner;
    const FileError error = m_inner.open(path, access, inner);
    if (error != FileError::None) return error;
    out = std::make_unique<FaultyByteFile>(std::move(inner), *this);
    return FileError::None;
}

FileError FaultyFileSystem::identify(const std::string& path, FileIdentity& out) {
    // Logged as Identify, which is separate from the Identity operation on an open handle.
    return shouldFail(Op::Identify, 0) ? m_error : m_inner.identify(path, out);
}

}  // namespace fileio::testing
