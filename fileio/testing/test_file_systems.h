#pragma once
// File systems for tests and the fuzzer: files held in memory, and a wrapper
// that fails chosen operations, runs a test's action before a chosen one, and
// records every operation it passes on.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fileio/byte_file.h"

namespace fileio::testing {

// Files in memory. A file may have holes, pages without storage: they read as
// zeros, and writing into one, or reserving it, needs a free page, of which a
// full disk has none. A rename moves a file to another path while handles
// already open keep writing into it, as on a real disk.
class MemoryFileSystem final : public IFileSystem {
public:
    static constexpr std::uint64_t kPageSize = 4096;

    enum class Disk { HasRoom, Full };
    enum class Reservation { Supported, Unsupported };

    MemoryFileSystem();
    ~MemoryFileSystem() override;

    // The bytes at `path`; a file that does not exist is created empty.
    std::vector<std::uint8_t>& file(const std::string& path);
    bool exists(const std::string& path) const { return m_files.count(path) != 0; }
    void setInUse(const std::string& path, bool inUse);
    // Takes the storage of every page that [offset, offset + length) touches:
    // its bytes become zeros.
    void punchHole(const std::string& path, std::uint64_t offset, std::uint64_t length);
    bool hasHoles(const std::string& path) const;
    // Moves the file at `from` to `to`, replacing whatever was there.
    void rename(const std::string& from, const std::string& to);
    void setDisk(Disk disk) { m_disk = disk; }
    void setReservation(Reservation reservation) { m_reservation = reservation; }
    // With Landing::AllAtFlush a handle keeps its writes to itself until it
    // is flushed, reads the file as it is, and drops what it kept when it is
    // closed unflushed, as a browser's File System Access write does.
    void setLanding(Landing landing) { m_landing = landing; }
    // Where its writes go, as a browser page's file system says of a file it
    // hands back as a download.
    void setDelivery(Delivery delivery) { m_delivery = delivery; }
    Delivery delivery(const std::string&) const override { return m_delivery; }

    FileError open(const std::string& path, Access access, std::unique_ptr<IByteFile>& out) override;
    FileError identify(const std::string& path, FileIdentity& out) override;

    struct Node;

private:
    friend class MemoryByteFile;
    std::map<std::string, std::shared_ptr<Node>> m_files;
    std::map<std::string, bool> m_inUse;
    Disk m_disk = Disk::HasRoom;
    Reservation m_reservation = Reservation::Supported;
    Landing m_landing = Landing::AsWritten;
    Delivery m_delivery = Delivery::InPlace;
    std::uint64_t m_nextId = 1;
};

enum class Op { Open, Seek, Read, Write, Size, Flush, Close, Identity, Reserve, Identify };

struct OpRecord {
    Op op;
    std::uint64_t offset;  // the position for Seek, the byte for Write, the start for Reserve, else 0
};

// How long an injected fault lasts.
enum class Persistence {
    Once,       // only the chosen operation fails
    FromThenOn  // the chosen operation and every later one fail, as on a disk that died
};

// Passes every operation on to `inner` and fails the `failAt`-th one
// (1-based, counting opens too) with `error`; failAt 0 never fails.
class FaultyFileSystem final : public IFileSystem {
public:
    explicit FaultyFileSystem(IFileSystem& inner) : m_inner(inner) {}

    void failAt(unsigned n, FileError error = FileError::ReadFailed, Persistence persistence = Persistence::Once) {
        m_failAt = n;
        m_error = error;
        m_persistence = persistence;
    }
    // Runs `action` just before the n-th operation (1-based) is passed on,
    // as another program would act at that moment.
    void before(unsigned n, std::function<void()> action) {
        m_actionAt = n;
        m_action = std::move(action);
    }
    unsigned operations() const { return m_count; }
    const std::vector<OpRecord>& log() const { return m_log; }
    unsigned countOf(Op op) const;
    void reset() {
        m_count = 0;
        m_log.clear();
    }

    FileError open(const std::string& path, Access access, std::unique_ptr<IByteFile>& out) override;
    FileError identify(const std::string& path, FileIdentity& out) override;

    // Called by every wrapped operation: records it and says whether it fails.
    bool shouldFail(Op op, std::uint64_t offset);
    FileError injected() const { return m_error; }

private:
    IFileSystem& m_inner;
    unsigned m_failAt = 0;
    FileError m_error = FileError::ReadFailed;
    Persistence m_persistence = Persistence::Once;
    unsigned m_actionAt = 0;
    std::function<void()> m_action;
    unsigned m_count = 0;
    std::vector<OpRecord> m_log;
};

}  // namespace fileio::testing
