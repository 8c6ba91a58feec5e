#pragma once
// The words of a `tavo` command line: which command, on which file, with what.
// Parsed by hand so that every refusal speaks the same language as the rest
// of the program, and names the argument at fault.

#include <optional>
#include <string>
#include <vector>

namespace tavo {

enum class Command {
    Help,     // --help, alone or after a command
    Version,  // --version
    Show,
    Set,
    PatchRom,
};

enum class Edition { Boy, Girl };

struct CommandLine {
    Command command = Command::Help;
    std::optional<Command> helpFor;  // `tavo set --help`: the command whose help is asked for
    Edition edition = Edition::Boy;
    std::string path;
    std::vector<std::string> assignments;
    std::optional<std::string> recordSource;  // --json FILE, "-" for standard input
    bool dryRun = false;
};

// The standard-input name of --json.
inline constexpr const char* kStandardInput = "-";

// Throws UsageError (tavo/assignment.h) for a command line that cannot be
// carried out as written. `args` excludes the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// What --help prints: the overview, or one command's usage.
std::string helpText(std::optional<Command> command);

// The line that ends every usage error, pointing at the help of the command
// the arguments name, if they name one.
std::string helpHint(const std::vector<std::string>& args);

}  // namespace tavo
