#include "fileio/web_file.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <vector>

// The page's side (web_files.js). Each call answers once the browser has:
// a negative number when it refused, with the browser's name for the error
// in `error` (64 bytes).
EM_ASYNC_JS(double, web_file_open, (int id, char* error), {
    return Module["files"].answer(Module["files"].open(id), error);
});
EM_ASYNC_JS(int, web_file_read, (int id, double offset, std::uint8_t* into, int length, char* error), {
    return Module["files"].answer(Module["files"].read(id, offset, into, length), error);
});
// `runs` holds an offset and a length for each run, `bytes` the runs' bytes
// one after the other. Answers where the bytes went (a fileio::Delivery).
EM_ASYNC_JS(int, web_file_commit, (int id, const double* runs, int runCount, const std::uint8_t* bytes, char* error), {
    return Module["files"].answer(Module["files"].commit(id, runs, runCount, bytes), error);
});
EM_ASYNC_JS(int, web_file_check, (int id, char* error), {
    return Module["files"].answer(Module["files"].check(id), error);
});

// The numbers the page answers a commit with, by name.
EM_JS(void, web_files_constants, (const char* json), { Module["files"].constants(JSON.parse(UTF8ToString(json))); });

namespace fileio {
namespace web {

struct BrowserError {
    std::string_view name;
    FileError error;
};

inline constexpr std::array<BrowserError, 7> kBrowserErrors{{
    {"NotFoundError", FileError::NotFound},
    {"NotAllowedError", FileError::NotAllowedByBrowser},  // the player declined, or never asked
    {"SecurityError", FileError::NotAllowedByBrowser},
    {"NoModificationAllowedError", FileError::InUse},  // another write holds the file
    {"QuotaExceededError", FileError::DiskFull},
    {"TypeMismatchError", FileError::NotRegularFile},
    {"NotReadableError", FileError::ReadFailed},
}};

FileError errorFromBrowser(std::string_view name, FileError otherwise) {
    const auto found = std::find_if(kBrowserErrors.begin(), kBrowserErrors.end(),
                                    [name](const BrowserError& e) { return e.name == name; });
    return found == kBrowserErrors.end() ? otherwise : found->error;
}

}  // namespace web

namespace {

using ErrorName = std::array<char, 64>;

struct PickedFile {
    int id;
    Delivery delivery;
};

std::map<std::string, PickedFile>& pickedFiles() {
    static std::map<std::string, PickedFile> files;
    return files;
}

// {"Delivery": {name: number, ...}} for the page.
std::string deliveryConstants() {
    std::string json = "{\"Delivery\":{";
    for (std::size_t i = 0; i < std::size(kDeliveryNames); ++i) {
        if (i > 0) json += ",";
        json += "\"" + std::string(kDeliveryNames[i]) + "\":" + std::to_string(i);
    }
    return json + "}}";
}

// A copy handed to the player goes to the share sheet where the browser has
// one, else it is downloaded: the page says which, and the write's outcome
// tells it.
void deliveredBy(int id, Delivery delivery) {
    for (auto& [path, file] : pickedFiles()) {
        if (file.id == id) file.delivery = delivery;
    }
}

// Bytes are read in blocks: a save's table lies in a few of them, and a
// cartridge image is never read whole.
constexpr std::uint64_t kBlockSize = 4096;

class WebByteFile final : public IByteFile {
public:
    WebByteFile(int id, Access access, std::uint64_t size) : m_id(id), m_access(access), m_size(size) {}
    ~WebByteFile() override { close(); }

    FileError seek(std::uint64_t offset) override {
        m_position = offset;
        return FileError::None;
    }
    // Reads the file as it is, not the bytes written and not yet flushed.
    FileError readByte(std::uint8_t& out) override {
        if (m_position >= m_size) return FileError::UnexpectedEnd;
        if (m_position < m_blockStart || m_position >= m_blockStart + m_block.size()) {
            if (const FileError error = readBlock(m_position / kBlockSize * kBlockSize); error != FileError::None) {
                return error;
            }
        }
        out = m_block[m_position++ - m_blockStart];
        return FileError::None;
    }
    // A picked file never grows: every byte the programs write lies inside it.
    FileError writeByte(std::uint8_t value) override {
        if (m_access != Access::ReadWrite || m_position >= m_size) return FileError::WriteFailed;
        m_unflushed[m_position++] = value;
        return FileError::None;
    }
    FileError size(std::uint64_t& out) override {
        out = m_size;
        return FileError::None;
    }
    // The written bytes go to the browser together; what it refused is gone,
    // and later reads ask it again what the file holds.
    FileError flush() override {
        if (m_unflushed.empty()) return FileError::None;
        std::vector<double> runs;
        std::vector<std::uint8_t> bytes;
        for (const auto& [offset, value] : m_unflushed) {
            const bool continues = !runs.empty() && runs[runs.size() - 2] + runs.back() == static_cast<double>(offset);
            if (continues) {
                runs.back() += 1;
            } else {
                runs.push_back(static_cast<double>(offset));
                runs.push_back(1);
            }
            bytes.push_back(value);
        }
        m_unflushed.clear();
        m_block.clear();
        ErrorName error{};
        const int result =
            web_file_commit(m_id, runs.data(), static_cast<int>(runs.size() / 2), bytes.data(), error.data());
        if (result < 0) return web::errorFromBrowser(error.data(), FileError::WriteFailed);
        // The page answers with a number it was given (deliveryConstants).
        if (result >= static_cast<int>(Delivery::Count)) return FileError::WriteFailed;
        deliveredBy(m_id, static_cast<Delivery>(result));
        return FileError::None;
    }
    // Bytes never flushed never reach the file.
    FileError close() override {
        m_unflushed.clear();
        return FileError::None;
    }
    FileError identity(FileIdentity& out) override {
        out = {0, static_cast<std::uint64_t>(m_id)};
        return FileError::None;
    }
    FileError reserve(std::uint64_t, std::uint64_t, Storage& out) override {
        out = Storage::Reserved;
        return FileError::None;
    }
    Landing landing() const override { return Landing::AllAtFlush; }

private:
    FileError readBlock(std::uint64_t start) {
        const auto length = static_cast<int>(std::min(kBlockSize, m_size - start));
        m_block.resize(static_cast<std::size_t>(length));
        ErrorName error{};
        const int read = web_file_read(m_id, static_cast<double>(start), m_block.data(), length, error.data());
        if (read < 0 || read != length) {
            m_block.clear();
            return read < 0 ? web::errorFromBrowser(error.data(), FileError::ReadFailed) : FileError::UnexpectedEnd;
        }
        m_blockStart = start;
        return FileError::None;
    }

    int m_id;
    Access m_access;
    std::uint64_t m_size;
    std::uint64_t m_position = 0;
    std::uint64_t m_blockStart = 0;
    std::vector<std::uint8_t> m_block;
    std::map<std::uint64_t, std::uint8_t> m_unflushed;
};

class WebFileSystem final : public IFileSystem {
public:
    // Asks the page for the file as it is now: its length first, no byte yet.
    FileError open(const std::string& path, Access access, std::unique_ptr<IByteFile>& out) override {
        out.reset();
        const auto found = pickedFiles().find(path);
        if (found == pickedFiles().end()) return FileError::NotFound;
        ErrorName error{};
        const double size = web_file_open(found->second.id, error.data());
        if (size < 0) return web::errorFromBrowser(error.data(), FileError::OpenFailed);
        out = std::make_unique<WebByteFile>(found->second.id, access, static_cast<std::uint64_t>(size));
        return FileError::None;
    }
    // The picked file is still there (a file removed or moved since is not).
    FileError identify(const std::string& path, FileIdentity& out) override {
        const auto found = pickedFiles().find(path);
        if (found == pickedFiles().end()) return FileError::NotFound;
        ErrorName error{};
        if (web_file_check(found->second.id, error.data()) < 0) {
            return web::errorFromBrowser(error.data(), FileError::IdentityFailed);
        }
        out = {0, static_cast<std::uint64_t>(found->second.id)};
        return FileError::None;
    }
    Delivery delivery(const std::string& path) const override {
        const auto found = pickedFiles().find(path);
        return found == pickedFiles().end() ? Delivery::Download : found->second.delivery;
    }
};

// The path for a file: its name, or for a second file of that name its name
// with a number, as a file manager numbers copies.
std::string pathFor(int id, const std::string& name) {
    std::string path = name;
    for (int n = 2;; ++n) {
        const auto found = pickedFiles().find(path);
        if (found == pickedFiles().end() || found->second.id == id) return path;
        path = name + " (" + std::to_string(n) + ")";
    }
}

}  // namespace

IFileSystem& nativeFileSystem() {
    static WebFileSystem fileSystem = [] {
        web_files_constants(deliveryConstants().c_str());
        return WebFileSystem{};
    }();
    return fileSystem;
}

}  // namespace fileio

namespace {

const char* picked(int id, const char* name, fileio::Delivery delivery) {
    static std::string path;
    path = fileio::pathFor(id, name);
    fileio::pickedFiles()[path] = {id, delivery};
    return path.c_str();
}

}  // namespace

// A file the page holds a handle of, and can write into: saved in place.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_file_picked_writable(int id, const char* name) {
    return picked(id, name, fileio::Delivery::InPlace);
}

// A file the page holds only the bytes of: a save is handed over as a
// changed copy under the same name.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_file_picked_copy(int id, const char* name) {
    return picked(id, name, fileio::Delivery::Download);
}
