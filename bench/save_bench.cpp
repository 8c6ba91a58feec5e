// What a load and save of the boy's save costs on a real file, against the
// bare file operations the table needs: 109 positioned one-byte reads, then
// 109 positioned one-byte writes. The model does more on purpose: it re-reads
// the 109 bytes before writing, to refuse a file an emulator changed, checks
// the length at each open and flushes to the disk.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "boysave/save_values.h"
#include "fileio/byte_file.h"
#include "temp_dir.h"

namespace {

using fileio::FileError;

constexpr std::size_t kBoySaveSize = savefile::highestOffset(BoySaveFormat::kOffsets) + 1;

// One save file on disk for every benchmark, removed at exit.
const std::string& savePath() {
    static const TempDir dir;
    static const std::string path = [] {
        std::mt19937 random(1);
        std::vector<std::uint8_t> bytes(kBoySaveSize);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        return dir.write("farm.sav", bytes);
    }();
    return path;
}

std::vector<std::uint32_t> tableOffsets() {
    std::vector<std::uint32_t> offsets;
    for (std::uint32_t offset : BoySaveFormat::kOffsets) {
        if (offset != 0) offsets.push_back(offset);
    }
    return offsets;
}

void SaveImageLoadAndSave(benchmark::State& state) {
    CSaveImage image(fileio::nativeFileSystem());
    image.BuildTable();
    for (auto _ : state) {
        if (!image.Load(savePath()).ok() || !image.Save().ok()) {
            state.SkipWithError("the save could not be loaded or saved");
            break;
        }
    }
}
BENCHMARK(SaveImageLoadAndSave)->Unit(benchmark::kMicrosecond);

// Every step must succeed; the first failure ends the benchmark with its name.
class Steps {
public:
    explicit Steps(benchmark::State& state) : m_state(state) {}
    bool ok(FileError error, const char* step) {
        if (error == FileError::None) return true;
        m_state.SkipWithError(step);
        return false;
    }

private:
    benchmark::State& m_state;
};

bool readTable(Steps& steps, const std::vector<std::uint32_t>& offsets, std::vector<std::uint8_t>& bytes) {
    std::unique_ptr<fileio::IByteFile> file;
    if (!steps.ok(fileio::nativeFileSystem().open(savePath(), fileio::Access::Read, file), "open")) return false;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        if (!steps.ok(file->seek(offsets[i]), "seek") || !steps.ok(file->readByte(bytes[i]), "read")) return false;
    }
    return steps.ok(file->close(), "close");
}

bool writeTable(Steps& steps, const std::vector<std::uint32_t>& offsets, const std::vector<std::uint8_t>& bytes) {
    std::unique_ptr<fileio::IByteFile> file;
    if (!steps.ok(fileio::nativeFileSystem().open(savePath(), fileio::Access::ReadWrite, file), "open")) return false;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        if (!steps.ok(file->seek(offsets[i]), "seek") || !steps.ok(file->writeByte(bytes[i]), "write")) return false;
    }
    return steps.ok(file->flush(), "flush") && steps.ok(file->close(), "close");
}

void BareTableReadsThenWrites(benchmark::State& state) {
    const std::vector<std::uint32_t> offsets = tableOffsets();
    std::vector<std::uint8_t> bytes(offsets.size());
    Steps steps(state);
    for (auto _ : state) {
        if (!readTable(steps, offsets, bytes) || !writeTable(steps, offsets, bytes)) break;
    }
}
BENCHMARK(BareTableReadsThenWrites)->Unit(benchmark::kMicrosecond);

}  // namespace
