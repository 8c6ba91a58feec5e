#pragma once
// Writing a few single bytes into an existing file in place so that, whatever
// fails, the file ends either exactly as it was or exactly as intended, and
// the caller can tell the player which.
//
// 1. Every target byte is read and must hold what the caller last knew of it;
//    otherwise another program changed the file, and nothing is written.
// 2. Storage is reserved for the range from the lowest to the highest target
//    inside the file; where the file system cannot reserve, each target is
//    read again and its value written over itself instead (a byte another
//    program changed since step 1 is refused, not overwritten). A full disk
//    stops the write here, before any byte changes.
// 3. Each byte is read once more, so that another program writing meanwhile
//    is noticed, then written.
// 4. The file is flushed, every byte is read back, and the path must still
//    name the file that was written.
// When step 3 or 4 fails, every byte written gets back the value read before
// it was written, the file is flushed and the bytes are read back; only when
// that succeeds is the file reported as unchanged. Bytes another program
// wrote meanwhile are left alone: putting ours back could destroy theirs.
// Where bytes land only when the file is flushed (Landing::AllAtFlush), a
// write that stopped before its flush succeeded left none of them: nothing
// is put back, and every byte is read back to confirm that the file is as
// it was.
//
// A power cut or a kill that cannot be caught during steps 3 and 4 can still
// leave some bytes written and some not.

#include <cstdint>
#include <memory>
#include <span>

#include "fileio/byte_file.h"

namespace fileio {

struct ByteChange {
    std::uint64_t offset;
    std::uint8_t after;  // what the byte is to hold
    // On entry the value the caller knows the byte holds, or the two values
    // it may hold when an earlier write left that open; on return the same
    // knowledge after this write. Equal when the value is known.
    std::uint8_t onDisk;
    std::uint8_t orOnDisk;
};

// Writes `changes` in their order into `file`, opened for writing on the path
// of `problem`, and closes it. Every target must lie inside the file. Sets
// `problem.error` to the first error met and `problem.state` to what the file
// holds now: FileState::Written when every step succeeded.
void writeInPlace(IFileSystem& fileSystem, std::unique_ptr<IByteFile> file, std::span<ByteChange> changes,
                  FileProblem& problem);

}  // namespace fileio
