// Loads, edits and saves a battery save made from the fuzzer's input, through
// files held in memory, and aborts when the save model breaks a promise:
// - a load succeeds exactly when the file reaches the table's last offset,
//   and a refused load leaves the model and the file as they were;
// - a save never changes the length nor any byte outside the table, and the
//   stored 24-bit checksum moves by exactly the sum of the differences of the
//   other table bytes;
// - a second save without a change writes the same bytes;
// - a save failing at any operation of the file layer, once or from then on,
//   leaves the file old or new, never between, whenever it says so (only "may
//   be damaged" promises nothing), and a retry once the fault is gone writes
//   the whole new state.
//
// Input layout, each part read as far as the input reaches (missing bytes
// count as 0):
//   byte 0        the edition: even for the boy's save, odd for the girl's
//   bytes 1 and 2 the operation of the save that fails, low byte first, taken
//                 modulo 1024 (0: none)
//   byte 3        bit 0 set: the fault lasts from that operation on
//   bytes 4 and 5 the file's length, low byte first (0 to 65535, so short
//                 files come up as often as whole ones)
//   next bytes    one for each table position with an offset, in table order:
//                 the file's byte there, when the file is long enough for it
//   the rest      assignments of six bytes each: field index, element, then
//                 the value, low byte first
// Every other byte of the file is a filler fixed by its offset, since the model
// never reads it and a change to it must show.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "boysave/save_values.h"
#include "fileio/testing/test_file_systems.h"
#include "girleditor/girl_save_values.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr const char* kEarlierPath = "/saves/earlier.sav";
constexpr const char* kFuzzedPath = "/saves/fuzzed.sav";

void require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_position >= m_size; }
    std::uint8_t byte() { return m_position < m_size ? m_data[m_position++] : 0; }
    std::uint32_t littleEndian(std::size_t bytes) {
        std::uint32_t value = 0;
        for (std::size_t k = 0; k < bytes; ++k) value |= std::uint32_t{byte()} << (8 * k);
        return value;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

// The first `length` bytes of one fixed filler, made once.
Bytes fillerFile(std::size_t length) {
    static const Bytes filler = [] {
        Bytes bytes(std::size_t{1} << 16);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>((i * 131 + 17) ^ (i >> 8));
        return bytes;
    }();
    return Bytes(filler.begin(), filler.begin() + static_cast<std::ptrdiff_t>(length));
}

template <class Format>
constexpr std::size_t kMinimumSize = savefile::highestOffset(Format::kOffsets) + 1;

template <class Format>
std::uint32_t storedChecksum(const Bytes& bytes) {
    const auto& o = Format::kOffsets;
    return bytes[o[0]] | (bytes[o[1]] << 8) | (bytes[o[2]] << 16);
}

// Puts the earlier bytes back at every table offset, so that what remains to
// compare is all outside the table: one comparison of the whole file instead
// of a look-up per byte keeps the fuzzer fast on long files.
template <class Format>
void requireConsistentChange(const Bytes& before, const Bytes& after) {
    require(before.size() == after.size(), "the length is kept");
    Bytes outsideTable = after;
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < savefile::kEntries; ++i) {
        const std::uint32_t offset = Format::kOffsets[i];
        if (offset == 0) continue;
        if (i >= savefile::kFirstValueEntry) sum += static_cast<std::uint32_t>(after[offset] - before[offset]);
        outsideTable[offset] = before[offset];
    }
    require(outsideTable == before, "no byte outside the table changes");
    require(storedChecksum<Format>(after) == ((storedChecksum<Format>(before) + sum) & 0xFFFFFF),
            "the checksum moves by the sum of the differences");
}

template <class Format>
Bytes fuzzedFile(InputReader& input) {
    Bytes bytes = fillerFile(input.littleEndian(2));
    for (std::uint32_t offset : Format::kOffsets) {
        if (offset == 0) continue;
        const std::uint8_t byte = input.byte();
        if (offset < bytes.size()) bytes[offset] = byte;
    }
    return bytes;
}

// Loads the fuzzed file over an earlier one; returns the path a save now goes to.
template <class Format>
std::string loadOverEarlier(savefile::CSaveImageBase<Format>& image, fileio::testing::MemoryFileSystem& files,
                            const Bytes& fuzzed) {
    require(image.Load(kEarlierPath).ok(), "a whole file loads");
    const auto earlierValues = image.Values();
    const std::uint32_t earlierChecksum = image.Checksum();

    const bool loaded = image.Load(kFuzzedPath).ok();
    require(loaded == (fuzzed.size() >= kMinimumSize<Format>), "a load succeeds exactly on a long enough file");
    require(files.file(kFuzzedPath) == fuzzed, "a load writes nothing");
    if (loaded) return kFuzzedPath;
    require(image.Values() == earlierValues && image.Checksum() == earlierChecksum && image.Path() == kEarlierPath,
            "a refused load leaves the model as it was");
    return kEarlierPath;
}

template <class Format>
void applyAssignments(InputReader& input, typename Format::Record& record) {
    while (!input.empty()) {
        const auto& field = Format::kFields[input.byte() % Format::kFields.size()];
        const std::size_t element = input.byte() % field.elements;
        field.set(record, element, input.littleEndian(4));
    }
}

struct Fault {
    unsigned at;
    fileio::testing::Persistence persistence;
};

Fault readFault(InputReader& input) {
    const unsigned at = input.littleEndian(2) % 1024;
    const auto persistence =
        input.byte() & 1 ? fileio::testing::Persistence::FromThenOn : fileio::testing::Persistence::Once;
    return {at, persistence};
}

bool claimsUnchanged(fileio::FileState state) {
    return state == fileio::FileState::NotBegun || state == fileio::FileState::NothingWritten ||
           state == fileio::FileState::Restored;
}

// What a save of `values` into `before` gives on a file system that cannot fail.
template <class Format>
Bytes savedOnASoundDisk(const std::string& path, const Bytes& before, const typename Format::Record& values) {
    fileio::testing::MemoryFileSystem sound;
    sound.file(path) = before;
    savefile::CSaveImageBase<Format> twin(sound);
    twin.BuildTable();
    require(twin.Load(path).ok(), "the twin loads");
    twin.Values() = values;
    require(twin.Save().ok(), "a save to an unchanged file succeeds");
    return sound.file(path);
}

template <class Format>
void fuzzEdition(InputReader& input) {
    const Fault fault = readFault(input);
    fileio::testing::MemoryFileSystem files;
    fileio::testing::FaultyFileSystem faulty(files);
    files.file(kEarlierPath) = fillerFile(kMinimumSize<Format>);
    const Bytes fuzzed = fuzzedFile<Format>(input);
    files.file(kFuzzedPath) = fuzzed;

    savefile::CSaveImageBase<Format> image(faulty);
    image.BuildTable();
    const std::string target = loadOverEarlier(image, files, fuzzed);
    const Bytes before = files.file(target);

    applyAssignments<Format>(input, image.Values());
    const Bytes fresh = savedOnASoundDisk<Format>(target, before, image.Values());
    requireConsistentChange<Format>(before, fresh);

    faulty.failAt(fault.at, fileio::FileError::WriteFailed, fault.persistence);
    const fileio::FileProblem problem = image.Save();
    faulty.failAt(0);
    const Bytes& after = files.file(target);
    require(problem.ok() == (problem.state == fileio::FileState::Written), "only a success reports the file written");
    if (problem.ok() || problem.state == fileio::FileState::Completed) {
        require(after == fresh, "a save reported written holds the new state");
    } else if (claimsUnchanged(problem.state)) {
        require(after == before, "a save reported as leaving the file unchanged left it unchanged");
    }
    if (!problem.ok()) {
        require(image.Save().ok(), "a retry without the fault succeeds");
        require(files.file(target) == fresh, "a retry writes the whole new state");
    }
    require((image.Checksum() & 0xFFFFFF) == storedChecksum<Format>(fresh), "the model's checksum is the stored one");

    require(image.Save().ok(), "a second save succeeds");
    require(files.file(target) == fresh, "a second save without a change writes the same bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader input(data, size);
    if (input.byte() % 2 == 0) {
        fuzzEdition<BoySaveFormat>(input);
    } else {
        fuzzEdition<GirlSaveFormat>(input);
    }
    return 0;
}
