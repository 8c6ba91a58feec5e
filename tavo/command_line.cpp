/*
 * Turns the tavo tool's arguments, starting with the command word, into a CommandLine, and builds
 * its help texts. parseCommandLine handles help and version first and maps the command word
 * through the command table. splitWords then sorts the rest into options and positional words, and
 * takeSaveWords or takeRomWords checks those words for the command. Every refusal goes through
 * refuse, which throws UsageError with a Chinese message. helpText and helpHint name commands
 * through the same table, and setHelp lists each edition's fields from its format's kFields.
 */
#include "tavo/command_line.h"

#include <array>
#include <string_view>

#include "boysave/save_values.h"
#include "girleditor/girl_save_values.h"
#include "tavo/assignment.h"

namespace tavo {
namespace {

struct CommandName {
    Command command;
    std::string_view word;
};

// The one table of command words: commandNamed reads it one way and wordOf the other, so parsing,
// messages, help and hints all follow a change here.
inline constexpr std::array<CommandName, 3> kCommandNames{{
    {Command::Show, "show"},
    {Command::Set, "set"},
    {Command::PatchRom, "patch-rom"},
}};

struct EditionName {
    Edition edition;
    std::string_view word;
};

inline constexpr std::array<EditionName, 2> kEditionNames{{
    {Edition::Boy, "boy"},
    {Edition::Girl, "girl"},
}};

// `--json=FILE`: the record's file in the same word.
inline constexpr std::string_view kJsonWithFile = "--json=";

std::optional<Command> commandNamed(std::string_view word) {
    for (const CommandName& name : kCommandNames) {
        if (name.word == word) return name.command;
    }
    return std::nullopt;
}

// Help and Version have no word in the table and yield an empty view.
std::string_view wordOf(Command command) {
    for (const CommandName& name : kCommandNames) {
        if (name.command == command) return name.word;
    }
    return "";
}

// Only these exact spellings count; "--help=x" falls through to the unknown-option refusal.
bool isHelp(std::string_view arg) { return arg == "--help" || arg == "-h"; }

// An argument that reads as an option: "-x", "--x", but not "-" alone, which
// names standard input.
bool looksLikeOption(std::string_view arg) { return arg.size() > 1 && arg.front() == '-'; }

std::string chineseQuoted(std::string_view text) { return "“" + std::string(text) + "”"; }

// Marked noreturn so callers such as editionNamed may end with it instead of a return.
[[noreturn]] void refuse(const std::string& message) { throw UsageError(message); }

// The arguments after the command, split into options and the words that are
// not options; after "--" every argument is such a word.
struct Words {
    std::vector<std::string> positional;
    // recordSource and dryRun are filled only for set; show and patch-rom refuse --json and
    // --dry-run as unknown options.
    std::optional<std::string> recordSource;
    bool dryRun = false;
    bool help = false;
};

// Starts at index 1, skipping the command word, and options may sit anywhere among the positional
// words. A help flag does not stop the scan, so a later unknown or repeated option is still
// refused. For example, {"set","boy","--json","r.json","f.sav"} gives positional {"boy","f.sav"}
// and recordSource "r.json".
Words splitWords(Command command, const std::vector<std::string>& args) {
    Words words;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || !looksLikeOption(arg)) {
            words.positional.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (isHelp(arg)) {
            words.help = true;
        } else if (command == Command::Set && arg == "--dry-run") {
            if (words.dryRun) refuse("选项 --dry-run 重复了");
            words.dryRun = true;
        } else if (command == Command::Set && (arg == "--json" || arg.starts_with(kJsonWithFile))) {
            if (words.recordSource) refuse("选项 --json 重复了，只能给一个记录文件");
            // The separate form takes the next argument whatever it looks like: "--json -" names
            // standard input, and "--json --dry-run" names a file called --dry-run.
            if (arg == "--json") {
                if (i + 1 == args.size()) refuse("选项 --json 后面缺少记录文件名（用 - 表示从标准输入读入）");
                words.recordSource = args[++i];
            } else {
                words.recordSource = arg.substr(kJsonWithFile.size());
            }
            // Catches both "--json=" and an empty next argument with the same message.
            if (words.recordSource->empty()) refuse("选项 --json 后面缺少记录文件名（用 - 表示从标准输入读入）");
        } else {
            // The suggestion adds "boy" as the edition except for patch-rom: "tavo show -x"
            // suggests "tavo show boy -- -x".
            refuse("命令 " + std::string(wordOf(command)) + " 没有选项" + chineseQuoted(arg) +
                   "。以“-”开头的文件名请写在“--”之后，例如：tavo " + std::string(wordOf(command)) +
                   (command == Command::PatchRom ? "" : " boy") + " -- " + arg);
        }
    }
    return words;
}

// Exact match only, so "Boy" is refused.
Edition editionNamed(const std::string& word) {
    for (const EditionName& name : kEditionNames) {
        if (name.word == word) return name.edition;
    }
    refuse("存档版本" + chineseQuoted(word) + "不对，应为 boy（男孩版）或 girl（女孩版）");
}

// show and set: EDITION FILE, then for set the assignments.
void takeSaveWords(const Words& words, CommandLine& line) {
    // positional[0] must be an edition and positional[1] the file; "set boy farm.sav money=5"
    // gives Boy, farm.sav and the one assignment "money=5".
    const auto& positional = words.positional;
    if (positional.empty()) refuse("缺少存档版本：boy（男孩版）或 girl（女孩版）");
    line.edition = editionNamed(positional[0]);
    if (positional.size() < 2) refuse("缺少存档文件名");
    line.path = positional[1];
    if (line.command == Command::Show) {
        if (positional.size() > 2) refuse("多余的参数" + chineseQuoted(positional[2]));
        return;
    }
    // The assignments stay as raw text; nothing here checks their syntax or fields.
    line.assignments.assign(positional.begin() + 2, positional.end());
    line.recordSource = words.recordSource;
    line.dryRun = words.dryRun;
    // set needs exactly one source of changes, assignments or a --json record, never neither and
    // never both.
    if (line.assignments.empty() && !line.recordSource) {
        refuse("缺少要修改的数值：字段=值 或 字段[序号]=值，或用 --json 给出一份记录");
    }
    if (!line.assignments.empty() && line.recordSource) {
        refuse("--json 的记录与 字段=值 不能同时使用，多余的参数" + chineseQuoted(line.assignments.front()));
    }
}

void takeRomWords(const Words& words, CommandLine& line) {
    // patch-rom takes exactly one positional word, the image's path.
    if (words.positional.empty()) refuse("缺少GBA游戏ROM文件名");
    if (words.positional.size() > 1) refuse("多余的参数" + chineseQuoted(words.positional[1]));
    line.path = words.positional[0];
}

// "money toolboxItem[4] ...", the fields `set` takes for one edition.
template <class Format>
std::string fieldList() {
    std::string text;
    for (const auto& field : Format::kFields) {
        if (!text.empty()) text += ' ';
        text += field.name;
        if (field.elements == 1) continue;
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about a
        // concatenated temporary here.
        text += '[';
        text += std::to_string(field.elements);
        text += ']';
    }
    return text;
}

// Returned by helpText with no command, and for its Help and Version cases.
constexpr std::string_view kOverview =
    "tavo：查看或修改青禾谷存档中的数值，或给女孩版游戏ROM打补丁。\n"
    "\n"
    "用法：\n"
    "  tavo show 版本 存档文件                以JSON格式显示存档中的全部数值和校验和\n"
    "  tavo set 版本 存档文件 字段=值...      修改存档中的数值并保存\n"
    "  tavo set 版本 存档文件 --json 记录     按一份JSON记录（tavo show 的格式）修改存档\n"
    "  tavo set --dry-run ...                 只列出会改变的字节，不写入\n"
    "  tavo patch-rom ROM文件                 给女孩版游戏ROM打补丁：金钱和体力不再减少\n"
    "  tavo 命令 --help                       显示该命令的用法\n"
    "  tavo --version                         显示版本\n"
    "\n"
    "版本：boy（男孩版）或 girl（女孩版）。\n"
    "以“-”开头的文件名请写在“--”之后，例如：tavo show boy -- -farm.sav\n"
    "\n"
    "退出状态：0 成功；1 文件被拒绝或操作失败；2 命令行有误。出错时不写入任何数据，原因写到标准错误。\n"
    "修改存档前请先备份。\n";

// Built as a run-time string because the field lists come from each format's kFields.
std::string setHelp() {
    return "用法：\n"
           "  tavo set [--dry-run] 版本 存档文件 字段=值 [字段[序号]=值...]\n"
           "  tavo set [--dry-run] 版本 存档文件 --json 记录文件\n"
           "\n"
           "按字段名修改存档中的数值，并像存档修改器一样修正校验和。值可写十进制，或以 0x 开头的十六进制；\n"
           "超出字段范围的值、不存在的字段都会被拒绝，这时不写入任何数据。\n"
           "\n"
           "选项：\n"
           "  --dry-run        只列出会改变的字节（偏移、原值、新值）和校验和的变化，不写入\n"
           "  --json 记录文件  按 tavo show 输出的JSON记录修改；记录文件为 - 时从标准输入读入。\n"
           "                   记录可以只含部分字段；若含 checksum，它须与存档现在的校验和相同，\n"
           "                   以免把旧记录写回已被游戏改过的存档\n"
           "  --               其后的参数都不是选项（用于以“-”开头的文件名）\n"
           "\n"
           "字段（方括号内为值的个数，序号从 0 起）：\n"
           "  boy：" +
           fieldList<BoySaveFormat>() + "\n  girl：" + fieldList<GirlSaveFormat>() +
           "\n"
           "\n"
           "例如：tavo set boy farm.sav money=500000 toolboxItem[2]=5\n";
}

}  // namespace

// Help and version are recognised only as the first argument, so "tavo show --version" is refused
// as an unknown option; an empty list is refused outright.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    if (args.empty()) refuse("缺少命令：show、set 或 patch-rom");
    const std::string& first = args.front();
    if (isHelp(first)) {
        line.command = Command::Help;
        return line;
    }
    if (first == "--version") {
        line.command = Command::Version;
        return line;
    }
    const std::optional<Command> command = commandNamed(first);
    if (!command) refuse("没有名为" + chineseQuoted(first) + "的命令，应为 show、set 或 patch-rom");
    line.command = *command;

    const Words words = splitWords(line.command, args);
    // A help request skips the positional checks, so "tavo set --help" works without an edition or
    // file.
    if (words.help) {
        line.helpFor = line.command;
        line.command = Command::Help;
        return line;
    }
    if (line.command == Command::PatchRom) {
        takeRomWords(words, line);
    } else {
        takeSaveWords(words, line);
    }
    return line;
}

std::string helpText(std::optional<Command> command) {
    if (!command) return std::string(kOverview);
    switch (*command) {
        case Command::Show:
            return "用法：tavo show 版本 存档文件\n"
                   "\n"
                   "以JSON格式显示存档中的全部数值（数组为多个值的字段），以及存档中记录的校验和。\n"
                   "版本：boy（男孩版）或 girl（女孩版）。以“-”开头的文件名请写在“--”之后。\n"
                   "\n"
                   "例如：tavo show boy farm.sav > farm.json\n";
        case Command::Set: return setHelp();
        case Command::PatchRom:
            return "用法：tavo patch-rom ROM文件\n"
                   "\n"
                   "在女孩版游戏ROM的固定位置写入六个字节，使金钱和体力不再减少、疲劳不再增加。\n"
                   "卡带头校验不符的文件会被拒绝。以“-”开头的文件名请写在“--”之后。\n";
        // These have no texts of their own and share the overview below.
        case Command::Help:
        case Command::Version: break;
    }
    return std::string(kOverview);
}

// Works from the raw arguments, so no parse has to succeed: {"set","x"} points to "tavo set
// --help", and an unknown first word points to "tavo --help".
std::string helpHint(const std::vector<std::string>& args) {
    const std::optional<Command> command = args.empty() ? std::nullopt : commandNamed(args.front());
    if (!command) return "用 tavo --help 查看用法。";
    return "用 tavo " + std::string(wordOf(*command)) + " --help 查看用法。";
}

}  // namespace tavo
