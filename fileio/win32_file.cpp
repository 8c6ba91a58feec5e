// The byte-level file layer on Windows, through the wide-character API so
// that any path a player can name (Chinese folders included) opens.
//
// A file is opened with no sharing at all: while one of our windows holds a
// save, neither another window nor an emulator can open it, and we cannot
// open a save an emulator holds. Only existing regular disk files are taken;
// pipes, consoles and other devices are refused before a byte is read.
//
// Every byte inside a file's length has its storage, except in a sparse file:
// Windows has no call that allocates a sparse file's holes without writing
// them, so reserve() answers Storage::NotReservable for one and the caller
// writes each byte's current value instead.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "fileio/byte_file.h"
#include "fileio/win32_errors.h"

namespace fileio {
namespace {

// An empty result stands for a path that is not valid UTF-8.
std::wstring widen(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int length =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                          length);
    return wide;
}

bool isDirectory(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// CreateFileW refuses a folder as access denied; the player is told what it is.
FileError openError(DWORD code, const std::wstring& path) {
    const FileError error = win32::openErrorFromCode(code);
    return error == FileError::AccessDenied && isDirectory(path) ? FileError::NotRegularFile : error;
}

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return {info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

bool isRegularDiskFile(HANDLE handle) {
    if (::GetFileType(handle) != FILE_TYPE_DISK) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) return false;
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

class Win32ByteFile final : public IByteFile {
public:
    explicit Win32ByteFile(HANDLE handle) : m_handle(handle) {}
    ~Win32ByteFile() override { close(); }
    Win32ByteFile(const Win32ByteFile&) = delete;
    Win32ByteFile& operator=(const Win32ByteFile&) = delete;

    FileError seek(std::uint64_t offset) override {
        if (offset > static_cast<std::uint64_t>(INT64_MAX)) return FileError::SeekFailed;
        LARGE_INTEGER distance{};
        distance.QuadPart = static_cast<LONGLONG>(offset);
        return ::SetFilePointerEx(m_handle, distance, nullptr, FILE_BEGIN) ? FileError::None : FileError::SeekFailed;
    }

    // A read at the end of a file succeeds with no byte: that is the end.
    FileError readByte(std::uint8_t& out) override {
        DWORD read = 0;
        if (!::ReadFile(m_handle, &out, 1, &read, nullptr)) return FileError::ReadFailed;
        return read == 1 ? FileError::None : FileError::UnexpectedEnd;
    }

    FileError writeByte(std::uint8_t value) override {
        DWORD written = 0;
        if (!::WriteFile(m_handle, &value, 1, &written, nullptr)) return win32::writeErrorFromCode(::GetLastError());
        return written == 1 ? FileError::None : FileError::WriteFailed;
    }

    FileError size(std::uint64_t& out) override {
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(m_handle, &size)) return FileError::SizeFailed;
        out = static_cast<std::uint64_t>(size.QuadPart);
        return FileError::None;
    }

    FileError flush() override {
        return ::FlushFileBuffers(m_handle) ? FileError::None : win32::flushErrorFromCode(::GetLastError());
    }

    FileError identity(FileIdentity& out) override {
        BY_HANDLE_FILE_INFORMATION info{};
        if (!::GetFileInformationByHandle(m_handle, &info)) return FileError::IdentityFailed;
        out = identityOf(info);
        return FileError::None;
    }

    FileError reserve(std::uint64_t, std::uint64_t, Storage& out) override {
        BY_HANDLE_FILE_INFORMATION info{};
        if (!::GetFileInformationByHandle(m_handle, &info)) return FileError::NoStorage;
        out = (info.dwFileAttributes & FILE_ATTRIBUTE_SPARSE_FILE) != 0 ? Storage::NotReservable : Storage::Reserved;
        return FileError::None;
    }

    FileError close() override {
        if (m_handle == INVALID_HANDLE_VALUE) return FileError::None;
        const HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        return ::CloseHandle(handle) ? FileError::None : FileError::CloseFailed;
    }

private:
    HANDLE m_handle;
};

class Win32FileSystem final : public IFileSystem {
public:
    FileError open(const std::string& path, Access access, std::unique_ptr<IByteFile>& out) override {
        out.reset();
        const std::wstring widePath = widen(path);
        if (widePath.empty()) return FileError::NotFound;
        const DWORD rights = access == Access::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
        const HANDLE handle =
            ::CreateFileW(widePath.c_str(), rights, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return openError(::GetLastError(), widePath);
        auto file = std::make_unique<Win32ByteFile>(handle);
        if (!isRegularDiskFile(handle)) return FileError::NotRegularFile;
        out = std::move(file);
        return FileError::None;
    }

    // Asking for no access at all opens even a file another handle holds
    // without sharing, which is how a file we hold is found again by its path.
    FileError identify(const std::string& path, FileIdentity& out) override {
        const std::wstring widePath = widen(path);
        if (widePath.empty()) return FileError::NotFound;
        const HANDLE handle = ::CreateFileW(widePath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return win32::identifyErrorFromCode(::GetLastError());
        BY_HANDLE_FILE_INFORMATION info{};
        const bool known = ::GetFileInformationByHandle(handle, &info);
        ::CloseHandle(handle);
        if (!known) return FileError::IdentityFailed;
        out = identityOf(info);
        return FileError::None;
    }
};

}  // namespace

IFileSystem& nativeFileSystem() {
    static Win32FileSystem fileSystem;
    return fileSystem;
}

}  // namespace fileio
