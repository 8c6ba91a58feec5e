#include "fileio/in_place_write.h"

#include <algorithm>
#include <vector>

namespace fileio {
namespace {

class InPlaceWriter {
public:
    InPlaceWriter(IFileSystem& fileSystem, IByteFile& file, std::span<ByteChange> changes, FileProblem& problem)
        : m_fileSystem(fileSystem), m_file(file), m_changes(changes), m_problem(problem), m_seen(changes.size()) {}

    void run() {
        if (m_changes.empty()) return finish();
        if (!ok(m_file.identity(m_opened))) return stop(FileState::NothingWritten);
        if (!expectKnownBytes() || !reserveStorage()) return;
        for (std::size_t i = 0; i < m_changes.size(); ++i) {
            if (!writeOne(i)) return;
        }
        if (!ok(m_file.flush())) return undo(m_changes.size());
        if (!readBackWritten() || !stillAtPath()) return;
        finish();
    }

private:
    bool ok(FileError error) {
        if (error == FileError::None) return true;
        m_problem.error = error;
        return false;
    }
    void stop(FileState state) { m_problem.state = state; }

    FileError readAt(std::uint64_t offset, std::uint8_t& out) {
        const FileError error = m_file.seek(offset);
        return error != FileError::None ? error : m_file.readByte(out);
    }
    FileError writeAt(std::uint64_t offset, std::uint8_t value) {
        const FileError error = m_file.seek(offset);
        return error != FileError::None ? error : m_file.writeByte(value);
    }

    // Step 1: the file must hold what the caller knows of it.
    bool expectKnownBytes() {
        for (std::size_t i = 0; i < m_changes.size(); ++i) {
            ByteChange& change = m_changes[i];
            std::uint8_t current = 0;
            if (!ok(readAt(change.offset, current))) {
                stop(FileState::NothingWritten);
                return false;
            }
            if (current != change.onDisk && current != change.orOnDisk) {
                ok(FileError::ChangedOnDisk);
                stop(FileState::Untouched);
                return false;
            }
            change.onDisk = change.orOnDisk = m_seen[i] = current;
        }
        return true;
    }

    // Step 2. Writing a byte's own value over it changes nothing even when
    // it fails, and gives it storage when it succeeds.
    bool reserveStorage() {
        const auto [lowest, highest] =
            std::minmax_element(m_changes.begin(), m_changes.end(),
                                [](const ByteChange& a, const ByteChange& b) { return a.offset < b.offset; });
        Storage storage = Storage::Reserved;
        if (!ok(m_file.reserve(lowest->offset, highest->offset - lowest->offset + 1, storage))) {
            stop(FileState::NothingWritten);
            return false;
        }
        if (storage == Storage::Reserved) return true;
        for (std::size_t i = 0; i < m_changes.size(); ++i) {
            if (!ok(writeAt(m_changes[i].offset, m_seen[i]))) {
                stop(FileState::NothingWritten);
                return false;
            }
        }
        return true;
    }

    // Step 3 for one byte.
    bool writeOne(std::size_t i) {
        ByteChange& change = m_changes[i];
        std::uint8_t current = 0;
        if (!ok(readAt(change.offset, current))) {
            undo(i);
            return false;
        }
        if (current != m_seen[i]) {
            ok(FileError::WrittenDuringSave);
            stop(FileState::Interleaved);
            return false;
        }
        if (!ok(writeAt(change.offset, change.after))) {
            undo(i + 1);  // a failed write may still have landed
            return false;
        }
        change.onDisk = change.orOnDisk = change.after;
        return true;
    }

    // Step 4, the bytes.
    bool readBackWritten() {
        for (const ByteChange& change : m_changes) {
            std::uint8_t current = 0;
            if (!ok(readAt(change.offset, current))) {
                undo(m_changes.size());
                return false;
            }
            if (current != change.after) {
                ok(FileError::WrittenDuringSave);
                stop(FileState::Interleaved);
                return false;
            }
        }
        return true;
    }

    // Step 4, the path. A file put in its place (a rename over it) or a path
    // removed means our bytes went into a file nobody finds there any more;
    // they are put back so that file too is as it was.
    bool stillAtPath() {
        FileIdentity now;
        const FileError error = m_fileSystem.identify(m_problem.path, now);
        if (error == FileError::None && now == m_opened) return true;
        m_problem.error =
            error == FileError::None || error == FileError::NotFound ? FileError::ReplacedDuringSave : error;
        undo(m_changes.size());
        return false;
    }

    // Puts back the value seen before each of the first `touched` bytes was
    // written, last first, flushes and reads every target back: the file is
    // as it was when the flush succeeds and every byte reads as it was (a
    // write that failed without landing needs no putting back). The error
    // that led here stays the one reported.
    void undo(std::size_t touched) {
        const FileError cause = m_problem.error;
        for (std::size_t j = touched; j-- > 0;) {
            ByteChange& change = m_changes[j];
            change.onDisk = change.after;
            change.orOnDisk = m_seen[j];
            writeAt(change.offset, m_seen[j]);
        }
        bool restored = m_file.flush() == FileError::None;
        for (std::size_t j = 0; j < m_changes.size(); ++j) {
            ByteChange& change = m_changes[j];
            std::uint8_t current = 0;
            const bool read = readAt(change.offset, current) == FileError::None;
            if (read && (current == m_seen[j] || current == change.after)) change.onDisk = change.orOnDisk = current;
            restored = read && current == m_seen[j] && restored;
        }
        m_problem.error = cause;
        stop(restored ? FileState::Restored : FileState::MayBeDamaged);
    }

    void finish() {
        if (ok(m_file.close())) return;
        stop(FileState::Completed);
    }

    IFileSystem& m_fileSystem;
    IByteFile& m_file;
    std::span<ByteChange> m_changes;
    FileProblem& m_problem;
    std::vector<std::uint8_t> m_seen;  // each target's value before this write
    FileIdentity m_opened;
};

}  // namespace

void writeInPlace(IFileSystem& fileSystem, std::unique_ptr<IByteFile> file, std::span<ByteChange> changes,
                  FileProblem& problem) {
    problem.error = FileError::None;
    problem.state = FileState::Untouched;
    InPlaceWriter(fileSystem, *file, changes, problem).run();
}

}  // namespace fileio
