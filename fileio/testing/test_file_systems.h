#pragma once
// File systems for tests and the fuzzer: files held in memory, and a wrapper
// that fails at the N-th operation and records every operation it passes on.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fileio/byte_file.h"

namespace fileio::testing {

class MemoryFileSystem final : public IFileSystem {
public:
    std::vector<std::uint8_t>& file(const std::string& path) { return m_files[path]; }
    bool exists(const std::string& path) const { return m_files.count(path) != 0; }
    void setInUse(const std::string& path, bool inUse);

    FileError open(const std::string& path, Access access, std::unique_ptr<IByteFile>& out) override;

private:
    std::map<std::string, std::vector<std::uint8_t>> m_files;
    std::map<std::string, bool> m_inUse;
};

enum class Op { Open, Seek, Read, Write, Size, Flush, Close };

struct OpRecord {
    Op op;
    std::uint64_t offset;  // the position for Seek, the byte for Write, else 0
};

// Passes every operation on to `inner` and fails the `failAt`-th one
// (1-based, counting opens too) with `error`; failAt 0 never fails.
class FaultyFileSystem final : public IFileSystem {
public:
    explicit FaultyFileSystem(IFileSystem& inner) : m_inner(inner) {}

    void failAt(unsigned n, FileError error = FileError::ReadFailed) {
        m_failAt = n;
        m_error = error;
    }
    unsigned operations() const { return m_count; }
    const std::vector<OpRecord>& log() const { return m_log; }
    unsigned countOf(Op op) const;
    void reset() {
        m_count = 0;
        m_log.clear();
    }

    FileError open(const std::string& path, Access access, std::unique_ptr<IByteFile>& out) override;

    // Called by every wrapped operation: records it and says whether it fails.
    bool shouldFail(Op op, std::uint64_t offset);
    FileError injected() const { return m_error; }

private:
    IFileSystem& m_inner;
    unsigned m_failAt = 0;
    FileError m_error = FileError::ReadFailed;
    unsigned m_count = 0;
    std::vector<OpRecord> m_log;
};

}  // namespace fileio::testing
