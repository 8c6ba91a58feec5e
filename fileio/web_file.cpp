#include "fileio/web_file.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "fileio/byte_file.h"

// The page's side: a written file's bytes as a download, or the bytes at the
// written offsets into the file the player picked.
EM_JS(void, web_file_written,
      (const char* name, const std::uint8_t* bytes, std::size_t size, int delivery, const std::uint32_t* offsets,
       std::size_t count),
      { Module["files"].written(UTF8ToString(name), bytes, size, delivery, offsets, count); });

namespace fileio {
namespace {

struct HeldFile {
    std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    std::uint64_t id = 0;
    Delivery delivery = Delivery::Download;
};

std::map<std::string, HeldFile>& heldFiles() {
    static std::map<std::string, HeldFile> files;
    return files;
}

class WebByteFile final : public IByteFile {
public:
    WebByteFile(std::string name, const HeldFile& file, Access access)
        : m_name(std::move(name)), m_file(file), m_access(access) {}
    ~WebByteFile() override { close(); }

    FileError seek(std::uint64_t offset) override {
        m_position = offset;
        return FileError::None;
    }
    FileError readByte(std::uint8_t& out) override {
        if (m_position >= m_file.size) return FileError::UnexpectedEnd;
        out = m_file.bytes[m_position++];
        return FileError::None;
    }
    // A held file never grows: every byte the editors write lies inside it.
    FileError writeByte(std::uint8_t value) override {
        if (m_access != Access::ReadWrite || m_position >= m_file.size) return FileError::WriteFailed;
        m_file.bytes[m_position] = value;
        m_written.push_back(static_cast<std::uint32_t>(m_position));
        ++m_position;
        return FileError::None;
    }
    FileError size(std::uint64_t& out) override {
        out = m_file.size;
        return FileError::None;
    }
    FileError flush() override { return FileError::None; }
    // The bytes leave the page only once the write is whole.
    FileError close() override {
        if (m_written.empty()) return FileError::None;
        web_file_written(m_name.c_str(), m_file.bytes, m_file.size, static_cast<int>(m_file.delivery), m_written.data(),
                         m_written.size());
        m_written.clear();
        return FileError::None;
    }
    FileError identity(FileIdentity& out) override {
        out = {0, m_file.id};
        return FileError::None;
    }
    FileError reserve(std::uint64_t, std::uint64_t, Storage& out) override {
        out = Storage::Reserved;
        return FileError::None;
    }

private:
    std::string m_name;
    const HeldFile& m_file;
    Access m_access;
    std::uint64_t m_position = 0;
    std::vector<std::uint32_t> m_written;
};

class WebFileSystem final : public IFileSystem {
public:
    FileError open(const std::string& path, Access access, std::unique_ptr<IByteFile>& out) override {
        out.reset();
        const auto found = heldFiles().find(path);
        if (found == heldFiles().end()) return FileError::NotFound;
        out = std::make_unique<WebByteFile>(path, found->second, access);
        return FileError::None;
    }
    FileError identify(const std::string& path, FileIdentity& out) override {
        const auto found = heldFiles().find(path);
        if (found == heldFiles().end()) return FileError::NotFound;
        out = {0, found->second.id};
        return FileError::None;
    }
    Delivery delivery(const std::string& path) const override {
        const auto found = heldFiles().find(path);
        return found == heldFiles().end() ? Delivery::Download : found->second.delivery;
    }
};

}  // namespace

IFileSystem& nativeFileSystem() {
    static WebFileSystem fileSystem;
    return fileSystem;
}

}  // namespace fileio

extern "C" EMSCRIPTEN_KEEPALIVE std::uint8_t* web_file_hold(const char* name, std::size_t size, int delivery) {
    static std::uint64_t nextId = 1;
    fileio::HeldFile& file = fileio::heldFiles()[name];
    if (file.id == 0) file.id = nextId++;
    if (file.size != size || file.bytes == nullptr) {
        std::free(file.bytes);
        file.bytes = static_cast<std::uint8_t*>(std::malloc(size == 0 ? 1 : size));
        file.size = size;
    }
    file.delivery = static_cast<fileio::Delivery>(delivery);
    return file.bytes;
}
