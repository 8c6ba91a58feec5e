#include "tavo/tavo_cli.h"

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "boysave/save_values.h"
#include "girleditor/girl_save_values.h"
#include "rompatch/rom_patch.h"
#include "tavo/assignment.h"
#include "tavo/record_json.h"

namespace tavo {
namespace {

// What the command line asked for, once CLI11 has parsed it.
struct Request {
    std::string edition;
    std::string path;
    std::vector<std::string> assignments;
};

// Where a command writes and the file system it works on.
struct Context {
    std::ostream& out;
    std::ostream& err;
    fileio::IFileSystem& fileSystem;
};

int refuse(const Context& context, const fileio::FileProblem& problem) {
    context.err << fileio::describe(problem) << '\n';
    return kFileRefused;
}

template <class Format>
int showSave(const Context& context, const std::string& path) {
    savefile::CSaveImageBase<Format> image(context.fileSystem);
    image.BuildTable();
    if (const fileio::FileProblem problem = image.Load(path); !problem.ok()) return refuse(context, problem);
    context.out << recordJson(image).dump(2) << '\n';
    return kSuccess;
}

// Every assignment is checked before the file is opened: a refused one leaves
// the file unread and unwritten.
template <class Format>
int setSave(const Context& context, const std::string& path, const std::vector<std::string>& texts) {
    const auto assignments = resolveAssignments(Format::kFields, texts);
    savefile::CSaveImageBase<Format> image(context.fileSystem);
    image.BuildTable();
    if (const fileio::FileProblem problem = image.Load(path); !problem.ok()) return refuse(context, problem);
    for (const auto& assignment : assignments) applyAssignment(assignment, image.Values());
    if (const fileio::FileProblem problem = image.Save(); !problem.ok()) return refuse(context, problem);
    return kSuccess;
}

int patchRom(const Context& context, const std::string& path) {
    rompatch::PatchOffsets offsets{};
    rompatch::PatchBytes bytes{};
    rompatch::BuildPatchTable(offsets, bytes);
    const fileio::FileProblem problem = rompatch::WritePatch(context.fileSystem, path, offsets, bytes);
    return problem.ok() ? kSuccess : refuse(context, problem);
}

// "boy: money toolboxItem[4] ...", for the help text of `set`.
template <class Format>
std::string fieldList(const char* edition) {
    std::string text = std::string(edition) + "：";
    for (const auto& field : Format::kFields) {
        text += " " + std::string(field.name);
        if (field.elements > 1) text += "[" + std::to_string(field.elements) + "]";
    }
    return text;
}

bool isBoy(const Request& request) { return request.edition == "boy"; }

CLI::App* addSaveCommand(CLI::App& app, const char* name, const char* description, Request& request) {
    CLI::App* command = app.add_subcommand(name, description);
    command->add_option("edition", request.edition, "存档的版本：boy 或 girl")
        ->required()
        ->check(CLI::IsMember({"boy", "girl"}));
    command->add_option("file", request.path, "存档文件")->required();
    return command;
}

int runParsed(const Context& context, const CLI::App& show, const CLI::App& set, const Request& request) {
    if (show.parsed()) {
        return isBoy(request) ? showSave<BoySaveFormat>(context, request.path)
                              : showSave<GirlSaveFormat>(context, request.path);
    }
    if (set.parsed()) {
        return isBoy(request) ? setSave<BoySaveFormat>(context, request.path, request.assignments)
                              : setSave<GirlSaveFormat>(context, request.path, request.assignments);
    }
    return patchRom(context, request.path);
}

}  // namespace

int runTavo(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
            fileio::IFileSystem& fileSystem) {
    Request request;
    CLI::App app{"查看或修改存档中的数值，或给游戏ROM打补丁", "tavo"};
    // At most one command; a missing one is reported below, so that an unknown
    // word is reported as such rather than as a missing command.
    app.require_subcommand(0, 1);
    CLI::App* show = addSaveCommand(app, "show", "以JSON格式显示存档中的全部数值和校验和", request);
    CLI::App* set = addSaveCommand(app, "set", "修改存档中的数值（字段=值 或 字段[序号]=值）并保存", request);
    set->add_option("assignments", request.assignments, "字段=值 或 字段[序号]=值")->required();
    set->footer("字段（方括号内为值的个数，序号从 0 起）：\n  " + fieldList<BoySaveFormat>("boy") + "\n  " +
                fieldList<GirlSaveFormat>("girl"));
    CLI::App* patch = app.add_subcommand("patch-rom", "给女孩版游戏ROM打补丁：金钱和体力不再减少");
    patch->add_option("file", request.path, "GBA游戏ROM文件")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error, out, err) == 0 ? kSuccess : kUsageError;
    }
    if (app.get_subcommands().empty()) {
        err << "缺少命令：show、set 或 patch-rom。用 --help 查看用法。\n";
        return kUsageError;
    }
    const Context context{out, err, fileSystem};
    try {
        return runParsed(context, *show, *set, request);
    } catch (const UsageError& error) {
        err << error.what() << '\n';
        return kUsageError;
    }
}

}  // namespace tavo
