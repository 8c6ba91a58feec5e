/*
 * Runs one tavo command. The arguments are parsed, then dispatched by command and edition to show,
 * set or patch-rom. A UsageError prints its message and the help hint and returns kUsageError, and
 * a Refusal prints its message and returns its own status. Load and save problems go through
 * refuse. `set` resolves its values first, then loads the save, compares any record checksum,
 * applies the values and saves. With --dry-run these same steps run on a DryRunFileSystem, and the
 * would-be changes are printed.
 */
#include "tavo/tavo_cli.h"

#include <cstdio>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "boysave/save_values.h"
#include "girleditor/girl_save_values.h"
#include "rompatch/rom_patch.h"
#include "tavo/assignment.h"
#include "tavo/command_line.h"
#include "tavo/dry_run.h"
#include "tavo/record_json.h"
#include "tavo/write_guard.h"

#ifndef TAVO_VERSION
#error "TAVO_VERSION is set by the build from the project's version"
#endif

namespace tavo {
namespace {

// A record is a few kilobytes; anything far larger is not one.
constexpr std::uint64_t kLargestRecord = 1 << 20;

// Where a command writes and the file system it works on.
struct Context {
    const Streams& streams;
    fileio::IFileSystem& fileSystem;
};

// A refusal that ends the command with its exit status.
class Refusal : public std::runtime_error {
public:
    Refusal(int status, const std::string& message) : std::runtime_error(message), m_status(status) {}
    int status() const { return m_status; }

private:
    int m_status;
};

// Writes the file layer's description of the problem and returns the refused-file status, so a
// caller can return it directly.
int refuse(const Context& context, const fileio::FileProblem& problem) {
    context.streams.err << fileio::describe(problem) << '\n';
    return kFileRefused;
}

std::string hex(std::uint64_t value, int digits) {
    char text[32];
    // The width comes from digits: hex(0x1A, 4) gives "0x001A". A value wider than digits is
    // printed in full, not cut.
    std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

template <class Format>
int showSave(const Context& context, const std::string& path) {
    savefile::CSaveImageBase<Format> image(context.fileSystem);
    image.BuildTable();
    if (const fileio::FileProblem problem = image.Load(path); !problem.ok()) return refuse(context, problem);
    context.streams.out << recordJson(image).dump(2) << '\n';
    return kSuccess;
}

// The text of a record file through the file layer (so that any path the
// platform can name opens), or of standard input for "-".
std::string recordText(const Context& context, const std::string& source) {
    if (source == kStandardInput) {
        std::string text;
        std::istreambuf_iterator<char> in(context.streams.in);
        // The loop stops once text holds one byte more than the limit, so an endless input is not
        // read to its end and the check below still sees it as too large.
        for (; in != std::istreambuf_iterator<char>() && text.size() <= kLargestRecord; ++in) text.push_back(*in);
        if (text.size() > kLargestRecord) throw UsageError("标准输入上的记录太大，不像是 tavo show 的输出");
        return text;
    }
    std::unique_ptr<fileio::IByteFile> file;
    fileio::FileProblem problem{context.fileSystem.open(source, fileio::Access::Read, file), source};
    std::uint64_t size = 0;
    // The size is checked before any byte is read, so an oversized file is refused without being
    // read.
    if (problem.ok()) problem.error = file->size(size);
    if (problem.ok() && size > kLargestRecord)
        throw UsageError("记录文件“" + source + "”太大，不像是 tavo show 的输出");
    std::string text;
    // A failed read stops the loop. The byte pushed on that read is dropped along with the text
    // when the Refusal below is thrown.
    for (std::uint64_t i = 0; problem.ok() && i < size; ++i) {
        std::uint8_t byte = 0;
        problem.error = file->readByte(byte);
        text.push_back(static_cast<char>(byte));
    }
    if (problem.ok()) problem.error = file->close();
    if (!problem.ok()) throw Refusal(kFileRefused, fileio::describe(problem));
    return text;
}

std::string sourceName(const std::string& source) {
    return source == kStandardInput ? "（标准输入）" : "“" + source + "”";
}

template <class Format>
using AssignmentList = std::vector<Assignment<typename Format::Record>>;

// The values a `set` asks for, every one checked before the save is opened.
template <class Format>
AssignmentList<Format> requestedAssignments(const Context& context, const CommandLine& line,
                                            std::optional<std::uint32_t>& recordChecksum) {
    // Without --json the FIELD=VALUE arguments are resolved. recordChecksum is set only from a
    // record that has a checksum key.
    if (!line.recordSource) return resolveAssignments(Format::kFields, line.assignments);
    const nlohmann::json record = parseRecord(recordText(context, *line.recordSource), sourceName(*line.recordSource));
    return recordAssignments<Format>(record, recordChecksum);
}

void printChanges(std::ostream& out, const std::vector<ByteChange>& changes, std::uint32_t checksumBefore,
                  std::uint32_t checksumAfter) {
    if (changes.empty()) {
        out << "没有字节会改变。\n";
    } else {
        out << "会改变的字节（偏移: 原值 -> 新值）：\n";
        for (const ByteChange& change : changes) {
            out << "  " << hex(change.offset, 4) << ": " << hex(change.before, 2) << " -> " << hex(change.after, 2)
                << '\n';
        }
    }
    out << "校验和: " << hex(checksumBefore, 6) << " -> " << hex(checksumAfter, 6) << '\n';
    out << "试运行，没有写入任何数据。\n";
}

template <class Format>
int setSave(const Context& context, const CommandLine& line) {
    std::optional<std::uint32_t> recordChecksum;
    // A UsageError thrown here reaches runTavo's handler before any save has been opened.
    const AssignmentList<Format> assignments = requestedAssignments<Format>(context, line, recordChecksum);

    // It is built on every set but used only with --dry-run. It wraps the real file system, so
    // Load and Save open the real file as they otherwise would.
    DryRunFileSystem dryRun(context.fileSystem);
    fileio::IFileSystem& fileSystem = line.dryRun ? static_cast<fileio::IFileSystem&>(dryRun) : context.fileSystem;
    savefile::CSaveImageBase<Format> image(fileSystem);
    image.BuildTable();
    if (const fileio::FileProblem problem = image.Load(line.path); !problem.ok()) return refuse(context, problem);
    // Kept both for the record comparison and as the "before" value of the dry-run listing.
    const std::uint32_t checksumBefore = image.Checksum();
    if (recordChecksum && *recordChecksum != checksumBefore) {
        throw Refusal(kFileRefused,
                      "记录中的校验和 " + hex(*recordChecksum, 6) + " 与存档“" + line.path + "”现在的校验和 " +
                          hex(checksumBefore, 6) +
                          " 不同：存档在做出这份记录之后已经改变（例如游戏又存过档），整份写回会撤销这些改变。"
                          "没有写入任何数据。确要写入的话，请删去记录中的 checksum 一项。");
    }
    for (const auto& assignment : assignments) applyAssignment(assignment, image.Values());
    const fileio::FileProblem problem = [&image] {
        // The guard's scope is the lambda, so it lasts exactly as long as the Save call.
        const WriteGuard guard;
        return image.Save();
    }();
    if (!problem.ok()) return refuse(context, problem);
    // Listed only after Save succeeded. image.Checksum() is read after Save as the "after" value.
    if (line.dryRun) printChanges(context.streams.out, dryRun.changes(), checksumBefore, image.Checksum());
    return kSuccess;
}

int patchRom(const Context& context, const std::string& path) {
    rompatch::PatchOffsets offsets{};
    rompatch::PatchBytes bytes{};
    rompatch::BuildPatchTable(offsets, bytes);
    const fileio::FileProblem problem = [&] {
        const WriteGuard guard;
        return rompatch::WritePatch(context.fileSystem, path, offsets, bytes);
    }();
    return problem.ok() ? kSuccess : refuse(context, problem);
}

int run(const Context& context, const CommandLine& line) {
    const bool boy = line.edition == Edition::Boy;
    switch (line.command) {
        case Command::Help: context.streams.out << helpText(line.helpFor); return kSuccess;
        case Command::Version: context.streams.out << "tavo " << TAVO_VERSION << '\n'; return kSuccess;
        case Command::Show:
            return boy ? showSave<BoySaveFormat>(context, line.path) : showSave<GirlSaveFormat>(context, line.path);
        case Command::Set: return boy ? setSave<BoySaveFormat>(context, line) : setSave<GirlSaveFormat>(context, line);
        case Command::PatchRom: return patchRom(context, line.path);
    }
    // Reached only if line.command holds a value none of the cases above returned for.
    return kUsageError;
}

}  // namespace

int runTavo(int argc, const char* const* argv, const Streams& streams, fileio::IFileSystem& fileSystem) {
    // argv[0], the program's name, is skipped when present. With argc 0 the list is empty.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const Context context{streams, fileSystem};
    try {
        return run(context, parseCommandLine(args));
    } catch (const UsageError& error) {
        // The hint line follows, pointing at the help of the command the arguments name.
        streams.err << error.what() << '\n' << helpHint(args) << '\n';
        return kUsageError;
    } catch (const Refusal& refusal) {
        streams.err << refusal.what() << '\n';
        return refusal.status();
    }
}

}  // namespace tavo
