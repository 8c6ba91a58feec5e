// A save or a patch ends with the file either exactly as it was or exactly in
// the new state, and the message says which, whatever fails: an operation of
// the file layer failing once or for good at any step, a full disk under a
// file with holes, another program writing into the file or renaming another
// file over it at any moment. Every case runs against an independent copy of
// the expected new state, made by a save or patch on a file system that
// cannot fail.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "boysave/save_values.h"
#include "fileio/testing/test_file_systems.h"
#include "gba_fixture.h"
#include "girleditor/girl_save_values.h"
#include "rompatch/rom_patch.h"
#include "save_bytes.h"

namespace write_safety_test {

using fileio::FileError;
using fileio::FileProblem;
using fileio::FileState;
using fileio::testing::FaultyFileSystem;
using fileio::testing::MemoryFileSystem;
using fileio::testing::Op;
using fileio::testing::Persistence;

constexpr const char* kPath = "/saves/farm.sav";
constexpr const char* kAside = "/saves/farm.sav.old";

// The states in which the file must hold exactly what it held before.
bool claimsUnchanged(FileState state) {
    return state == FileState::NotBegun || state == FileState::NothingWritten || state == FileState::Restored;
}

// The one edit every case makes: money's low and third byte flip, so bytes
// change in the middle of the table as well as the checksum at its start.
template <class Format>
void edit(savefile::CSaveImageBase<Format>& image) {
    image.Values().money ^= 0x00FF00FF;
    image.Values().staminaMax ^= 0x0F;
}

template <class Format>
Bytes editedOnASoundDisk(const Bytes& original) {
    MemoryFileSystem fs;
    fs.file(kPath) = original;
    savefile::CSaveImageBase<Format> image(fs);
    image.BuildTable();
    EXPECT_TRUE(image.Load(kPath).ok());
    edit(image);
    EXPECT_TRUE(image.Save().ok());
    return fs.file(kPath);
}

// The file is old or new, never between, and the outcome says which.
void expectOldOrNew(const FileProblem& problem, const Bytes& file, const Bytes& old, const Bytes& fresh,
                    const std::string& where) {
    const std::string text = fileio::describe(problem);
    EXPECT_EQ(problem.ok(), problem.state == FileState::Written) << where << ": " << text;
    if (problem.ok() || problem.state == FileState::Completed) {
        EXPECT_EQ(file, fresh) << where << ": " << text;
    } else {
        EXPECT_TRUE(claimsUnchanged(problem.state)) << where << ": " << text;
        EXPECT_EQ(file, old) << where << ": " << text;
    }
    if (!problem.ok()) {
        EXPECT_NE(text.find(std::string(fileio::textOf(problem.state))), std::string::npos) << text;
    }
}

template <class Format>
class WriteSafetyTest : public ::testing::Test {
protected:
    WriteSafetyTest() : faulty(memory), original(randomSave<Format>(21)), fresh(editedOnASoundDisk<Format>(original)) {}

    // A loaded and edited image over `faulty`, with the operation count reset.
    std::unique_ptr<savefile::CSaveImageBase<Format>> editedImage() {
        memory.file(kPath) = original;
        auto image = std::make_unique<savefile::CSaveImageBase<Format>>(faulty);
        image->BuildTable();
        EXPECT_TRUE(image->Load(kPath).ok());
        edit(*image);
        faulty.reset();
        faulty.failAt(0);
        faulty.before(0, {});
        return image;
    }

    // The number of the last operation of kind `op` in a save that succeeds.
    unsigned lastOperation(Op op) {
        auto image = editedImage();
        EXPECT_TRUE(image->Save().ok());
        unsigned last = 0;
        for (unsigned i = 0; i < faulty.log().size(); ++i) {
            if (faulty.log()[i].op == op) last = i + 1;
        }
        return last;
    }

    // The number of the first operation of kind `op` after the first of kind
    // `after` in a save that succeeds.
    unsigned firstOperationAfter(Op op, Op after) {
        auto image = editedImage();
        EXPECT_TRUE(image->Save().ok());
        bool passed = false;
        for (unsigned i = 0; i < faulty.log().size(); ++i) {
            if (passed && faulty.log()[i].op == op) return i + 1;
            passed = passed || faulty.log()[i].op == after;
        }
        ADD_FAILURE() << "no such operation";
        return 0;
    }

    MemoryFileSystem memory;
    FaultyFileSystem faulty;
    const Bytes original;
    const Bytes fresh;
};

using Formats = ::testing::Types<BoySaveFormat, GirlSaveFormat>;
TYPED_TEST_SUITE(WriteSafetyTest, Formats);

// Every case runs on a disk, where each byte lands as it is written, and on a
// file whose bytes land together when it is flushed (a browser's File System
// Access write).
constexpr fileio::Landing kLandings[] = {fileio::Landing::AsWritten, fileio::Landing::AllAtFlush};

const char* nameOf(fileio::Landing landing) {
    return landing == fileio::Landing::AsWritten ? "landing as written" : "landing at the flush";
}

TYPED_TEST(WriteSafetyTest, AFaultOnceAtAnyOperationLeavesOldOrNewAndARetryWritesTheNew) {
    for (const fileio::Landing landing : kLandings) {
        this->memory.setLanding(landing);
        unsigned restored = 0;
        for (const FileError error : {FileError::WriteFailed, FileError::DiskFull}) {
            for (unsigned n = 1;; ++n) {
                auto image = this->editedImage();
                this->faulty.failAt(n, error);
                const FileProblem problem = image->Save();
                this->faulty.failAt(0);
                const std::string where = std::string(nameOf(landing)) + ", fault at operation " + std::to_string(n);
                expectOldOrNew(problem, this->memory.file(kPath), this->original, this->fresh, where);
                if (problem.ok()) break;
                restored += problem.state == FileState::Restored;
                ASSERT_TRUE(image->Save().ok()) << "retry after the " << where;
                EXPECT_EQ(this->memory.file(kPath), this->fresh) << where;
            }
        }
        // Landing at the flush, only the checks after it find bytes to put back.
        EXPECT_GT(restored, landing == fileio::Landing::AsWritten ? 100u : 0u) << nameOf(landing);
    }
}

TYPED_TEST(WriteSafetyTest, ADiskThatDiesAtAnyOperationIsNeverReportedAsUnchangedWhenItChanged) {
    for (const fileio::Landing landing : kLandings) {
        this->memory.setLanding(landing);
        unsigned damaged = 0;
        for (unsigned n = 1;; ++n) {
            auto image = this->editedImage();
            this->faulty.failAt(n, FileError::WriteFailed, Persistence::FromThenOn);
            const FileProblem problem = image->Save();
            this->faulty.failAt(0);
            if (problem.ok()) break;
            const Bytes& file = this->memory.file(kPath);
            if (problem.state == FileState::Completed) {
                EXPECT_EQ(file, this->fresh) << nameOf(landing) << ", " << n;
            } else if (claimsUnchanged(problem.state)) {
                EXPECT_EQ(file, this->original) << nameOf(landing) << ", " << n << ": " << fileio::describe(problem);
            } else {
                damaged += problem.state == FileState::MayBeDamaged;
                EXPECT_NE(fileio::describe(problem).find("备份"), std::string::npos) << n;
            }
            // The disk works again: a retry in the same window ends in the new state.
            ASSERT_TRUE(image->Save().ok()) << "retry after a dead disk from operation " << n << ", " << nameOf(landing);
            EXPECT_EQ(this->memory.file(kPath), this->fresh) << nameOf(landing) << ", " << n;
        }
        EXPECT_GT(damaged, 0u) << nameOf(landing);
    }
}

// Each step of the write failing at its first operation, and what the player
// reads then: where no byte was written yet, that nothing was; where bytes
// were, that they were put back, or, when even that failed, to restore the
// copy; after the last check, that the new state is whole.
TYPED_TEST(WriteSafetyTest, EachStepThatFailsGivesItsOwnOutcome) {
    struct Case {
        const char* step;
        unsigned operation;
        FileError error;
        Persistence persistence;
        FileState asWritten;   // the outcome where bytes land as they are written
        FileState atTheFlush;  // where they land only when flushed: none before it
        bool endsNew;
    };
    const Case cases[] = {
        {"identity", this->firstOperationAfter(Op::Identity, Op::Size), FileError::IdentityFailed, Persistence::Once,
         FileState::NothingWritten, FileState::NothingWritten, false},
        {"checking a byte", this->firstOperationAfter(Op::Read, Op::Identity), FileError::ReadFailed, Persistence::Once,
         FileState::NothingWritten, FileState::NothingWritten, false},
        {"reserving", this->firstOperationAfter(Op::Reserve, Op::Identity), FileError::NoStorage, Persistence::Once,
         FileState::NothingWritten, FileState::NothingWritten, false},
        {"writing", this->firstOperationAfter(Op::Write, Op::Reserve), FileError::WriteFailed, Persistence::Once,
         FileState::Restored, FileState::NothingWritten, false},
        {"writing on a dead disk", this->firstOperationAfter(Op::Write, Op::Reserve), FileError::WriteFailed,
         Persistence::FromThenOn, FileState::MayBeDamaged, FileState::MayBeDamaged, false},
        {"flushing", this->firstOperationAfter(Op::Flush, Op::Reserve), FileError::FlushFailed, Persistence::Once,
         FileState::Restored, FileState::NothingWritten, false},
        {"reading back", this->firstOperationAfter(Op::Read, Op::Flush), FileError::ReadFailed, Persistence::Once,
         FileState::Restored, FileState::Restored, false},
        {"finding the path", this->firstOperationAfter(Op::Identify, Op::Flush), FileError::IdentityFailed,
         Persistence::Once, FileState::Restored, FileState::Restored, false},
        {"closing", this->lastOperation(Op::Close), FileError::CloseFailed, Persistence::Once, FileState::Completed,
         FileState::Completed, true},
    };
    for (const fileio::Landing landing : kLandings) {
        this->memory.setLanding(landing);
        for (const Case& c : cases) {
            auto image = this->editedImage();
            this->faulty.failAt(c.operation, c.error, c.persistence);
            const FileProblem problem = image->Save();
            this->faulty.failAt(0);
            const FileState expected = landing == fileio::Landing::AsWritten ? c.asWritten : c.atTheFlush;
            EXPECT_EQ(problem.error, c.error) << c.step << ", " << nameOf(landing);
            EXPECT_EQ(problem.state, expected) << c.step << ", " << nameOf(landing) << ": " << fileio::describe(problem);
            EXPECT_EQ(this->memory.file(kPath), c.endsNew ? this->fresh : this->original) << c.step;
        }
    }
}

// The checksum's page has storage, the pages of later values are holes, and
// the disk is full: with or without a way to reserve storage, the save is
// refused before any byte changes, and goes through once there is room.
TYPED_TEST(WriteSafetyTest, AFullDiskUnderAFileWithHolesRefusesBeforeAnyByteChanges) {
    for (const auto reservation :
         {MemoryFileSystem::Reservation::Supported, MemoryFileSystem::Reservation::Unsupported}) {
        Bytes sparse = this->original;
        this->memory.file(kPath) = sparse;
        this->memory.punchHole(kPath, 0,
                               TypeParam::kOffsets[0] / MemoryFileSystem::kPageSize * MemoryFileSystem::kPageSize);
        sparse = this->memory.file(kPath);
        const Bytes fresh = editedOnASoundDisk<TypeParam>(sparse);

        savefile::CSaveImageBase<TypeParam> image(this->memory);
        image.BuildTable();
        ASSERT_TRUE(image.Load(kPath).ok());
        edit(image);
        this->memory.setReservation(reservation);
        this->memory.setDisk(MemoryFileSystem::Disk::Full);
        const FileProblem problem = image.Save();
        EXPECT_FALSE(problem.ok());
        EXPECT_EQ(problem.state, FileState::NothingWritten) << fileio::describe(problem);
        EXPECT_EQ(this->memory.file(kPath), sparse);
        EXPECT_NE(fileio::describe(problem).find("没有写入任何数据"), std::string::npos);

        this->memory.setDisk(MemoryFileSystem::Disk::HasRoom);
        ASSERT_TRUE(image.Save().ok());
        EXPECT_EQ(this->memory.file(kPath), fresh);
        this->memory.setReservation(MemoryFileSystem::Reservation::Supported);
    }
}

// Another program (an emulator flushing its save) writes a whole other save
// just before any one operation of ours: the save is never reported done
// unless that write came after our last look at the file.
TYPED_TEST(WriteSafetyTest, AnotherWriterAtAnyMomentIsReportedNeverSuccess) {
    const Bytes theirs = randomSave<TypeParam>(22);
    // Without a way to reserve storage, each byte's own value is written over
    // it first: a change made before that must not be overwritten either.
    for (const auto reservation :
         {MemoryFileSystem::Reservation::Supported, MemoryFileSystem::Reservation::Unsupported}) {
        this->memory.setReservation(reservation);
        const unsigned lastLook = this->lastOperation(Op::Read);
        for (unsigned n = 1; n <= lastLook + 3; ++n) {
            auto image = this->editedImage();
            this->faulty.before(n, [this, &theirs] { this->memory.file(kPath) = theirs; });
            const FileProblem problem = image->Save();
            this->faulty.before(0, {});
            if (n > lastLook) {
                EXPECT_TRUE(problem.ok()) << n;
                continue;
            }
            ASSERT_FALSE(problem.ok()) << "another writer before operation " << n << " went unnoticed";
            if (problem.error == FileError::ChangedOnDisk) {
                EXPECT_EQ(problem.state, FileState::NotBegun) << n;
                EXPECT_EQ(this->memory.file(kPath), theirs) << n;
            } else {
                EXPECT_EQ(problem.error, FileError::WrittenDuringSave) << n;
                EXPECT_EQ(problem.state, FileState::Interleaved) << n;
            }
            // The retry sees a file it does not know and refuses it.
            EXPECT_EQ(image->Save().error, FileError::ChangedOnDisk) << n;
        }
    }
}

// Another program renames the save aside and puts another file at its path
// just before any one operation: never success; the file at the path is
// theirs, untouched, and ours, wherever it went, is as it was.
TYPED_TEST(WriteSafetyTest, AFileRenamedOverTheSaveAtAnyMomentIsReportedAndOursIsPutBack) {
    const Bytes theirs = randomSave<TypeParam>(23);
    const unsigned lastLook = this->lastOperation(Op::Identify);
    unsigned replacedNoticed = 0;
    for (unsigned n = 1; n <= lastLook + 2; ++n) {
        auto image = this->editedImage();
        this->memory.rename(kAside, "/saves/gone");
        this->faulty.before(n, [this, &theirs] {
            this->memory.rename(kPath, kAside);
            this->memory.file(kPath) = theirs;
        });
        const FileProblem problem = image->Save();
        this->faulty.before(0, {});
        if (n > lastLook) {
            EXPECT_TRUE(problem.ok()) << n;
            continue;
        }
        ASSERT_FALSE(problem.ok()) << "a rename before operation " << n << " went unnoticed";
        EXPECT_EQ(this->memory.file(kPath), theirs) << n;
        if (problem.error == FileError::ReplacedDuringSave) {
            ++replacedNoticed;
            EXPECT_EQ(problem.state, FileState::Restored) << n;
            EXPECT_EQ(this->memory.file(kAside), this->original) << n;
        } else {
            EXPECT_EQ(problem.error, FileError::ChangedOnDisk) << n;
        }
    }
    EXPECT_GT(replacedNoticed, 0u);
}

TEST(WriteSafetyMessages, EachOutcomeSaysWhatTheFileHoldsNow) {
    struct Case {
        FileProblem problem;
        const char* says;
    };
    const Case cases[] = {
        {{FileError::WriteFailed, "/s.sav", 0, 0, FileState::Restored}, "文件没有被修改"},
        {{FileError::WriteFailed, "/s.sav", 0, 0, FileState::MayBeDamaged}, "可能已经损坏，请用您备份的副本恢复"},
        {{FileError::NoStorage, "/s.sav", 0, 0, FileState::NothingWritten}, "没有写入任何数据"},
        {{FileError::WrittenDuringSave, "/s.sav", 0, 0, FileState::Interleaved}, "请重新打开该文件"},
        {{FileError::CloseFailed, "/s.sav", 0, 0, FileState::Completed}, "完整写入并核对无误"},
    };
    for (const Case& c : cases) {
        const std::string text = fileio::describe(c.problem);
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_NE(text.find(fileio::reasonOf(c.problem.error)), std::string::npos) << text;
    }
    // A refusal reads as it always did.
    EXPECT_EQ(fileio::describe({FileError::InUse, "/s.sav"}),
              "文件“/s.sav”：文件正被其他程序使用，请关闭模拟器或其他程序后重试。");
}

// The cartridge patch: three halfwords, each written byte by byte.
class PatchSafetyTest : public ::testing::Test {
protected:
    PatchSafetyTest() : faulty(memory), original(makeCartridgeImage()) {
        rompatch::BuildPatchTable(offsets, bytes);
        MemoryFileSystem sound;
        sound.file(kRom) = original;
        EXPECT_TRUE(rompatch::WritePatch(sound, kRom, offsets, bytes).ok());
        patched = sound.file(kRom);
    }

    static constexpr const char* kRom = "/roms/farm.gba";
    MemoryFileSystem memory;
    FaultyFileSystem faulty;
    rompatch::PatchOffsets offsets{};
    rompatch::PatchBytes bytes{};
    const Bytes original;
    Bytes patched;
};

TEST_F(PatchSafetyTest, AFaultAtAnyOperationLeavesTheImageWholeOrPatched) {
    for (const Persistence persistence : {Persistence::Once, Persistence::FromThenOn}) {
        for (unsigned n = 1;; ++n) {
            memory.file(kRom) = original;
            faulty.reset();
            faulty.failAt(n, FileError::WriteFailed, persistence);
            const FileProblem problem = rompatch::WritePatch(faulty, kRom, offsets, bytes);
            faulty.failAt(0);
            if (problem.ok()) {
                EXPECT_EQ(memory.file(kRom), patched);
                break;
            }
            if (persistence == Persistence::Once || claimsUnchanged(problem.state)) {
                expectOldOrNew(problem, memory.file(kRom), original, patched, "fault at " + std::to_string(n));
            }
            ASSERT_TRUE(rompatch::WritePatch(faulty, kRom, offsets, bytes).ok()) << n;
            EXPECT_EQ(memory.file(kRom), patched) << n;
        }
    }
}

TEST_F(PatchSafetyTest, AFullDiskUnderAnImageWithHolesRefusesBeforeAnyByteChanges) {
    memory.file(kRom) = original;
    memory.punchHole(kRom, 0x9F000, 0x1000);  // the first pair's page
    const Bytes sparse = memory.file(kRom);
    memory.setDisk(MemoryFileSystem::Disk::Full);
    const FileProblem problem = rompatch::WritePatch(memory, kRom, offsets, bytes);
    EXPECT_EQ(problem.error, FileError::NoStorage);
    EXPECT_EQ(problem.state, FileState::NothingWritten);
    EXPECT_EQ(memory.file(kRom), sparse);
}

}  // namespace write_safety_test
