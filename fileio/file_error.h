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
    ChangedOnDisk,
    NotGbaImage,
    NothingLoaded,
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
    {FileError::ChangedOnDisk, "文件在打开之后已被其他程序（例如模拟器）修改，为免损坏存档，本次没有写入任何数据。请重新打开该文件"},
    {FileError::NotGbaImage, "这不是一个GBA游戏ROM文件（卡带头校验不符），没有写入任何数据"},
    {FileError::NothingLoaded, "还没有打开文件"},
}};

constexpr bool fileErrorTableInOrder() {
    for (std::size_t i = 0; i < kFileErrorTexts.size(); ++i) {
        if (static_cast<std::size_t>(kFileErrorTexts[i].error) != i) return false;
    }
    return true;
}
static_assert(fileErrorTableInOrder(), "kFileErrorTexts must list every FileError in enum order");

constexpr std::string_view reasonOf(FileError error) {
    return kFileErrorTexts[static_cast<std::size_t>(error)].reason;
}

// The outcome of one whole operation (a load, a save, a patch): the error,
// the file it concerns and, for a file that is too short, both lengths.
struct FileProblem {
    FileError error = FileError::None;
    std::string path;
    std::uint64_t actualSize = 0;
    std::uint64_t requiredSize = 0;

    bool ok() const { return error == FileError::None; }
};

// “文件“<path>”：<reason>。” with the lengths for FileError::TooShort.
std::string describe(const FileProblem& problem);

}  // namespace fileio
