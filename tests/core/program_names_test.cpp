// Each program has one Chinese name wherever it is called by one: the
// table the start page is drawn from (scripts/common.sh), the desktop
// entries and their metadata, the Chinese man pages, the zips' 说明.txt and
// the Windows file descriptions. Written out here once more, apart from all
// of them.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

struct ProgramName {
    std::string_view program;
    std::string_view chinese;
};

// clang-format off
constexpr ProgramName kNames[] = {
    {"TavoSaveEditor",   "青禾谷男孩版存档修改器"},
    {"mmTavoSaveEditor", "青禾谷女孩版存档修改器"},
    {"KCheatFile",       "青禾谷女孩版ROM修改器"},
};
// clang-format on

std::string source(const std::string& path) {
    std::ifstream in(std::string(TAVO_SOURCE_DIR) + "/" + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool hasLine(const std::string& text, const std::string& line) {
    return ("\n" + text + "\n").find("\n" + line + "\n") != std::string::npos;
}

TEST(ProgramNames, EachProgramHasOneChineseNameEverywhere) {
    const std::string table = source("scripts/common.sh");
    const std::string startPage = source("programs/web/site/index.html");
    const std::string readme = source("packaging/windows/说明.txt");
    const std::string windows = source("programs/windows/CMakeLists.txt");
    ASSERT_FALSE(table.empty() || startPage.empty() || readme.empty() || windows.empty());
    for (const auto& [program, chinese] : kNames) {
        const std::string p(program), name(chinese);
        SCOPED_TRACE(p);
        EXPECT_TRUE(hasLine(table, "    [" + p + "]=" + name)) << "the table";
        EXPECT_NE(startPage.find("<span class=\"line\">@CHINESE_NAME_" + p + "@："), std::string::npos)
            << "the start page draws the name from the table";
        EXPECT_TRUE(hasLine(source("programs/linux/" + p + ".desktop"), "Name[zh_CN]=" + name));
        EXPECT_NE(source("packaging/linux/org.tavosavetools." + p + ".metainfo.xml")
                      .find("<name xml:lang=\"zh-CN\">" + name + "</name>"),
                  std::string::npos);
        const std::string man = source("packaging/linux/zh_CN/" + p + ".1");
        EXPECT_NE(man.find(".SH 名称\n" + p + " \\- " + name + "："), std::string::npos) << "the man page's NAME";
        const std::string exe = p + ".exe";
        EXPECT_TRUE(hasLine(readme, exe + std::string(22 - exe.size(), ' ') + name)) << "说明.txt";
        EXPECT_NE(windows.find("add_windows_program(" + p + " "), std::string::npos);
        EXPECT_NE(windows.find(" \"" + name + "\" "), std::string::npos) << "the Windows file description";
    }
}

}  // namespace
