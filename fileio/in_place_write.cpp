#include "fileio/in_place_write.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace fileio {
namespace {

// The steps of a write in place, in their order. A write stops in the first
// one that fails; Done is reached only when every step succeeded.
enum class Phase {
    Checking,      // step 1, with the handle's identity
    Reserving,     // step 2
    Writing,       // step 3
    Flushing,      // step 4, the flush
    ReadingBack,   // step 4, the bytes
    CheckingPath,  // step 4, the path
    Closing,
    Done,
};

class InPlaceWriter {
public:
    InPlaceWriter(IFileSystem& fileSystem, IByteFile& file, std::span<ByteChange> changes, const std::string& path)
        : m_fileSystem(fileSystem), m_file(file), m_changes(changes), m_path(path), m_seen(changes.size()) {}

    void run(FileProblem& problem) {
        const Phase stoppedIn = runPhases();
        const PutBack putBack = putBackAfter(stoppedIn);
        problem.error = m_error;
        problem.state = outcome(stoppedIn, putBack);
    }

private:
    // Runs the steps until one fails and keeps that first error: whatever
    // happens after it (putting bytes back) never replaces it.
    Phase runPhases();

    // Whether bytes of ours may be in the file after stopping in `stoppedIn`
    // and were put back. Bytes another program wrote meanwhile are left
    // alone: putting ours back could destroy theirs.
    enum class PutBack { NotNeeded, Restored, Failed };
    PutBack putBackAfter(Phase stoppedIn) {
        switch (stoppedIn) {
            case Phase::Writing:
            case Phase::Flushing:
            case Phase::ReadingBack:
            case Phase::CheckingPath:
                if (m_error == FileError::WrittenDuringSave) return PutBack::NotNeeded;
                return putBack(landedBefore(stoppedIn)) ? PutBack::Restored : PutBack::Failed;
            default: return PutBack::NotNeeded;
        }
    }

    // How many targets a write may have reached when stopping in `stoppedIn`:
    // every one tried, or, where bytes land only when flushed, none before
    // the flush succeeded.
    std::size_t landedBefore(Phase stoppedIn) const {
        const bool flushed = stoppedIn != Phase::Writing && stoppedIn != Phase::Flushing;
        return m_file.landing() == Landing::AllAtFlush && !flushed ? 0 : m_touched;
    }

    // What the file holds after stopping in `stoppedIn`, the one place that
    // decides it. Another program's change found by the checks is a refusal
    // whose reason already says that nothing was written.
    FileState outcome(Phase stoppedIn, PutBack putBack) const {
        switch (stoppedIn) {
            case Phase::Checking:
            case Phase::Reserving:
                if (m_error == FileError::WrittenDuringSave) return FileState::Interleaved;
                return m_error == FileError::ChangedOnDisk ? FileState::NotBegun : FileState::NothingWritten;
            case Phase::Writing:
            case Phase::Flushing:
            case Phase::ReadingBack:
            case Phase::CheckingPath:
                if (m_error == FileError::WrittenDuringSave) return FileState::Interleaved;
                if (putBack == PutBack::Failed) return FileState::MayBeDamaged;
                return landedBefore(stoppedIn) == 0 ? FileState::NothingWritten : FileState::Restored;
            case Phase::Closing: return FileState::Completed;
            case Phase::Done: return FileState::Written;
        }
        return FileState::MayBeDamaged;  // not reached; the one claim that is never false
    }

    FileError readAt(std::uint64_t offset, std::uint8_t& out) {
        const FileError error = m_file.seek(offset);
        return error != FileError::None ? error : m_file.readByte(out);
    }
    FileError writeAt(std::uint64_t offset, std::uint8_t value) {
        const FileError error = m_file.seek(offset);
        return error != FileError::None ? error : m_file.writeByte(value);
    }

    // Step 1: the file must hold what the caller knows of it; another
    // program's change is a refusal, not a failure.
    FileError expectKnownBytes() {
        if (const FileError error = m_file.identity(m_opened); error != FileError::None) return error;
        for (std::size_t i = 0; i < m_changes.size(); ++i) {
            ByteChange& change = m_changes[i];
            std::uint8_t current = 0;
            if (const FileError error = readAt(change.offset, current); error != FileError::None) return error;
            if (current != change.onDisk && current != change.orOnDisk) return FileError::ChangedOnDisk;
            change.onDisk = change.orOnDisk = m_seen[i] = current;
        }
        return FileError::None;
    }

    // Step 2. Writing a byte's own value over it changes nothing even when
    // it fails, and gives it storage when it succeeds. Each byte is read
    // again just before: another program's change since step 1 is refused,
    // not overwritten with what we saw.
    FileError reserveStorage() {
        if (m_changes.empty()) return FileError::None;
        const auto [lowest, highest] =
            std::minmax_element(m_changes.begin(), m_changes.end(),
                                [](const ByteChange& a, const ByteChange& b) { return a.offset < b.offset; });
        Storage storage = Storage::Reserved;
        const FileError error = m_file.reserve(lowest->offset, highest->offset - lowest->offset + 1, storage);
        if (error != FileError::None || storage == Storage::Reserved) return error;
        for (std::size_t i = 0; i < m_changes.size(); ++i) {
            std::uint8_t current = 0;
            if (const FileError e = readAt(m_changes[i].offset, current); e != FileError::None) return e;
            // Once a byte was written over itself, another program's write may
            // have come between its read and its write: the file may mix both.
            if (current != m_seen[i]) return i == 0 ? FileError::ChangedOnDisk : FileError::WrittenDuringSave;
            if (const FileError e = writeAt(m_changes[i].offset, m_seen[i]); e != FileError::None) return e;
        }
        return FileError::None;
    }

    // Step 3. Each byte is read once more just before it is written; a
    // failed write may still have landed, so it counts as touched.
    FileError writeAll() {
        for (std::size_t i = 0; i < m_changes.size(); ++i) {
            ByteChange& change = m_changes[i];
            std::uint8_t current = 0;
            if (const FileError error = readAt(change.offset, current); error != FileError::None) return error;
            if (current != m_seen[i]) return FileError::WrittenDuringSave;
            m_touched = i + 1;
            if (const FileError error = writeAt(change.offset, change.after); error != FileError::None) return error;
            change.onDisk = change.orOnDisk = change.after;
        }
        return FileError::None;
    }

    FileError flush() { return m_file.flush(); }

    // Step 4, the bytes.
    FileError readBackWritten() {
        for (const ByteChange& change : m_changes) {
            std::uint8_t current = 0;
            if (const FileError error = readAt(change.offset, current); error != FileError::None) return error;
            if (current != change.after) return FileError::WrittenDuringSave;
        }
        return FileError::None;
    }

    // Step 4, the path. A file put in its place (a rename over it) or a path
    // removed means our bytes went into a file nobody finds there any more;
    // they are put back so that file too is as it was.
    FileError stillAtPath() {
        FileIdentity now;
        const FileError error = m_fileSystem.identify(m_path, now);
        if (error == FileError::None && now == m_opened) return FileError::None;
        return error == FileError::None || error == FileError::NotFound ? FileError::ReplacedDuringSave : error;
    }

    FileError close() { return m_file.close(); }

    // Puts back the value seen before each of the first `landed` targets was
    // written, last first, flushes and reads every target back: the file is
    // as it was when the flush succeeds and every byte reads as it was (a
    // write that failed without landing needs no putting back).
    bool putBack(std::size_t landed) {
        for (std::size_t j = landed; j < m_changes.size(); ++j) m_changes[j].onDisk = m_changes[j].orOnDisk = m_seen[j];
        for (std::size_t j = landed; j-- > 0;) {
            ByteChange& change = m_changes[j];
            change.onDisk = change.after;
            change.orOnDisk = m_seen[j];
            writeAt(change.offset, m_seen[j]);
        }
        bool restored = landed == 0 || m_file.flush() == FileError::None;
        for (std::size_t j = 0; j < m_changes.size(); ++j) {
            ByteChange& change = m_changes[j];
            std::uint8_t current = 0;
            const bool read = readAt(change.offset, current) == FileError::None;
            if (read && (current == m_seen[j] || current == change.after)) change.onDisk = change.orOnDisk = current;
            restored = read && current == m_seen[j] && restored;
        }
        return restored;
    }

    IFileSystem& m_fileSystem;
    IByteFile& m_file;
    std::span<ByteChange> m_changes;
    const std::string& m_path;
    std::vector<std::uint8_t> m_seen;  // each target's value before this write
    std::size_t m_touched = 0;         // how many targets a write was tried on
    FileIdentity m_opened;
    FileError m_error = FileError::None;
};

Phase InPlaceWriter::runPhases() {
    using Step = FileError (InPlaceWriter::*)();
    static constexpr std::array<std::pair<Phase, Step>, 7> kSteps{{
        {Phase::Checking, &InPlaceWriter::expectKnownBytes},
        {Phase::Reserving, &InPlaceWriter::reserveStorage},
        {Phase::Writing, &InPlaceWriter::writeAll},
        {Phase::Flushing, &InPlaceWriter::flush},
        {Phase::ReadingBack, &InPlaceWriter::readBackWritten},
        {Phase::CheckingPath, &InPlaceWriter::stillAtPath},
        {Phase::Closing, &InPlaceWriter::close},
    }};
    for (const auto& [phase, step] : kSteps) {
        m_error = (this->*step)();
        if (m_error != FileError::None) return phase;
    }
    return Phase::Done;
}

}  // namespace

void writeInPlace(IFileSystem& fileSystem, std::unique_ptr<IByteFile> file, std::span<ByteChange> changes,
                  FileProblem& problem) {
    InPlaceWriter(fileSystem, *file, changes, problem.path).run(problem);
    problem.delivery = fileSystem.delivery(problem.path);
}

}  // namespace fileio
