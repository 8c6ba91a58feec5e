#pragma once
// `tavo set --dry-run`: the save engine runs its whole save, checks included,
// against a file system that opens the real file just as a save would (so a
// read-only or busy file is refused the same way) but keeps every byte written
// in memory. What the save would have changed is then listed, and the file is
// never written.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fileio/byte_file.h"

namespace tavo {

struct ByteChange {
    std::uint64_t offset;
    std::uint8_t before;
    std::uint8_t after;
};

class DryRunFileSystem final : public fileio::IFileSystem {
public:
    explicit DryRunFileSystem(fileio::IFileSystem& real) : m_real(real) {}

    fileio::FileError open(const std::string& path, fileio::Access access,
                           std::unique_ptr<fileio::IByteFile>& out) override;
    fileio::FileError identify(const std::string& path, fileio::FileIdentity& out) override;

    // The bytes a save would have changed, by offset; a byte written with the
    // value it already had is no change.
    std::vector<ByteChange> changes() const;

    // What was and would be at each offset written so far.
    struct Written {
        std::uint8_t before;
        std::uint8_t after;
    };

private:
    fileio::IFileSystem& m_real;
    std::map<std::uint64_t, Written> m_written;
};

}  // namespace tavo
