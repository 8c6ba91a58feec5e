#pragma once
// Every way a file operation of the editors can fail, and the words a player
// reads for it. The message table is indexed by the enum, so adding a value
// without its message does not compile.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fileio {

enum class FileError {
    None,
    NotFound,
    AccessDenied,
    InUse,
    NotRegularFile,
    OpenFailed,
    SeekFailed,
    ReadFailed,
    UnexpectedEnd,
    WriteFailed,
    FlushFailed,
    CloseFailed,
    SizeFailed,
    TooShort,
    TooLarge,
    ChangedOnDisk,
    NotGbaImage,
    NothingLoaded,
    DiskFull,
    SizeLimit,
    NoStorage,
    WrittenDuringSave,
    ReplacedDuringSave,
    IdentityFailed,
    NotReady,
    ClosedPipe,
    NotAllowedByBrowser,
    Count
};

struct FileErrorText {
    FileError error;
    std::string_view reason;
};

// The reason is what follows “the file <path>: ” in a message.
inline constexpr std::array<FileErrorText, static_cast<std::size_t>(FileError::Count)> kFileErrorTexts{{
    {FileError::None, "操作成功"},
    {FileError::NotFound, "文件不存在"},
    {FileError::AccessDenied, "没有访问该文件的权限（文件可能是只读的）"},
    {FileError::InUse, "文件正被其他程序使用，请关闭模拟器或其他程序后重试"},
    {FileError::NotRegularFile, "这不是一个普通文件"},
    {FileError::OpenFailed, "无法打开文件"},
    {FileError::SeekFailed, "在文件中定位失败"},
    {FileError::ReadFailed, "读取文件失败"},
    {FileError::UnexpectedEnd, "文件意外结束"},
    {FileError::WriteFailed, "写入文件失败"},
    {FileError::FlushFailed, "无法把数据写入磁盘"},
    {FileError::CloseFailed, "关闭文件失败"},
    {FileError::SizeFailed, "无法取得文件长度"},
    {FileError::TooShort, "文件太短"},
    {FileError::TooLarge, "文件太大，不可能是存档（可能是游戏ROM或即时存档）"},
    {FileError::ChangedOnDisk,
     "文件在打开之后已被其他程序（例如模拟器）修改，为免损坏存档，本次没有写入任何数据。请重新打开该文件"},
    {FileError::NotGbaImage, "这不是一个GBA游戏ROM文件（卡带头校验不符），没有写入任何数据"},
    {FileError::NothingLoaded, "还没有打开文件"},
    {FileError::DiskFull, "磁盘空间不足，写入失败"},
    {FileError::SizeLimit, "写入位置超出了系统允许的文件长度上限，写入失败"},
    {FileError::NoStorage, "无法在磁盘上为要写入的字节预留空间（磁盘可能已满）"},
    {FileError::WrittenDuringSave,
     "写入期间另一个程序（例如模拟器）也写入了该文件，本次修改没有完成。请重新打开该文件"},
    {FileError::ReplacedDuringSave, "写入期间该文件被另一个程序换成了别的文件，本次修改没有写进去。请重新打开该文件"},
    {FileError::IdentityFailed, "无法确认该路径仍是写入的那个文件"},
    {FileError::NotReady, "程序的字节表还没有建立，没有读写任何数据"},
    {FileError::ClosedPipe, "接收输出的管道已经关闭"},
    {FileError::NotAllowedByBrowser, "浏览器没有允许本页写入该文件"},
}};

constexpr bool fileErrorTableInOrder() {
    for (std::size_t i = 0; i < kFileErrorTexts.size(); ++i) {
        if (static_cast<std::size_t>(kFileErrorTexts[i].error) != i) return false;
    }
    return true;
}
static_assert(fileErrorTableInOrder(), "kFileErrorTexts must list every FileError in enum order");

constexpr std::string_view reasonOf(FileError error) { return kFileErrorTexts[static_cast<std::size_t>(error)].reason; }

// What an operation left in the file, as far as the program can know. Each
// value has one meaning; a write in place reports the one its steps reached.
enum class FileState {
    NotBegun,  // no write began: a load, or a write refused before it (the reason says why); the file is as it was
    NothingWritten,  // a write failed in its checks or while reserving storage, before its first byte
    Restored,        // bytes were written, then every one was put back and read back as it was
    MayBeDamaged,    // bytes were written and could not all be put back
    Interleaved,     // another program wrote into the file while this one did
    Completed,       // every byte was written, flushed and read back; only closing the file failed
    Written,         // the write succeeded: every byte written, flushed, read back, and the file closed
    Count
};

struct FileStateText {
    FileState state;
    std::string_view text;
};

inline constexpr std::array<FileStateText, static_cast<std::size_t>(FileState::Count)> kFileStateTexts{{
    {FileState::NotBegun, ""},
    {FileState::NothingWritten, "没有写入任何数据"},
    {FileState::Restored, "已写入的字节都已改回原来的值，文件没有被修改"},
    {FileState::MayBeDamaged, "已写入的字节没能全部改回原来的值，文件可能已经损坏，请用您备份的副本恢复"},
    {FileState::Interleaved, "文件中可能混有两个程序写入的数据，如果存档出错，请用您备份的副本恢复"},
    {FileState::Completed, "不过新的数据已经完整写入并核对无误"},
    {FileState::Written, ""},
}};

constexpr bool fileStateTableInOrder() {
    for (std::size_t i = 0; i < kFileStateTexts.size(); ++i) {
        if (static_cast<std::size_t>(kFileStateTexts[i].state) != i) return false;
    }
    return true;
}
static_assert(fileStateTableInOrder(), "kFileStateTexts must list every FileState in enum order");

constexpr std::string_view textOf(FileState state) { return kFileStateTexts[static_cast<std::size_t>(state)].text; }

// Where a write that succeeded leaves the bytes: in the file itself, or in a
// changed copy the player is handed to put in its place: a browser's
// download, or the share sheet of a phone's browser (which saves it to the
// folder the player picks).
enum class Delivery {
    InPlace,
    Download,
    Shared,
    Count
};

// Each delivery's name, in the order of the enum, for the browser page that
// tells which one it made (web_files.js).
inline constexpr std::string_view kDeliveryNames[] = {"InPlace", "Download", "Shared"};
static_assert(std::size(kDeliveryNames) == static_cast<std::size_t>(Delivery::Count));

// What a program tells the player when a write succeeded, for each delivery
// in the order of the enum: the program's own words, chosen by the write's
// outcome, not by the program.
using DeliveryWords = std::array<std::string_view, static_cast<std::size_t>(Delivery::Count)>;

constexpr std::string_view wordsFor(const DeliveryWords& words, Delivery delivery) {
    return words[static_cast<std::size_t>(delivery)];
}

// Every delivery has its words: a table left a row short does not pass.
constexpr bool saysEveryDelivery(const DeliveryWords& words) {
    for (const std::string_view said : words) {
        if (said.empty()) return false;
    }
    return true;
}

// The outcome of one whole operation (a load, a save, a patch): the error,
// the file it concerns, for a file that is too short or too large its length
// and the least or most it may have, what a failed write left in the file and
// where a write that succeeded put the bytes.
struct FileProblem {
    FileError error = FileError::None;
    std::string path;
    std::uint64_t actualSize = 0;
    std::uint64_t requiredSize = 0;  // the least (TooShort) or the most (TooLarge)
    FileState state = FileState::NotBegun;
    Delivery delivery = Delivery::InPlace;  // where a write put the bytes

    bool ok() const { return error == FileError::None; }
};

// “文件“<path>”：<reason>。” with the lengths for FileError::TooShort and
// FileError::TooLarge, then what the file holds now when anything but a
// refusal stopped a write.
std::string describe(const FileProblem& problem);

}  // namespace fileio
