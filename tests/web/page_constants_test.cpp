// The page types no number, role, text or size of the layer: it takes them
// from the object the module hands it (web_constants.cpp). Every name the
// page's scripts read of that object must be in it, with the layer's value.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "dialog/dialog_rules.h"
#include "dialog/narrow_layout.h"
#include "dialog/screen_reader.h"
#include "dialog/web/web_constants.h"
#include "fileio/file_error.h"

namespace page_constants_test {

const nlohmann::json& constants() {
    static const nlohmann::json parsed = nlohmann::json::parse(dlg::web::pageConstants());
    return parsed;
}

std::string source(const char* path) {
    std::ifstream in(std::string(TAVO_SOURCE_DIR) + "/" + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PageConstants, EveryNameThePageReadsIsHandedOver) {
    const std::regex use(R"(\b(Kind|Style|Trait|Place)\.([A-Za-z]+))");
    int uses = 0;
    for (const char* script : {"dialog/web/ui.js", "dialog/web/narrow.js", "fileio/web_files.js"}) {
        const std::string text = source(script);
        ASSERT_FALSE(text.empty()) << script;
        for (std::sregex_iterator at(text.begin(), text.end(), use), end; at != end; ++at, ++uses) {
            EXPECT_TRUE(constants()[(*at)[1].str()].contains((*at)[2].str())) << script << ": " << at->str();
        }
        // The layer's texts and roles, read by name (layer.okText, layer.dropHint).
        const std::regex read(R"(\blayer\.([A-Za-z]+))");
        for (std::sregex_iterator at(text.begin(), text.end(), read), end; at != end; ++at, ++uses) {
            EXPECT_TRUE(constants().contains((*at)[1].str())) << script << ": " << at->str();
        }
        // No number of the layer's typed out again.
        EXPECT_FALSE(std::regex_search(text, std::regex(R"(const (Kind|Style|Trait|Place|IDC_STATIC|Delivery)\b)"))) << script;
        EXPECT_EQ(text.find("确定"), std::string::npos) << script;
        EXPECT_EQ(text.find(dlg::kDropHintText), std::string::npos) << script;
    }
    EXPECT_GT(uses, 20);
}

// The file layer's page answers a write with the module's number for where
// the bytes went, read by name from what the module hands it.
TEST(PageConstants, EveryDeliveryTheFilesPageNamesIsTheModules) {
    const std::string text = source("fileio/web_files.js");
    const std::regex use(R"(\bDelivery\.([A-Za-z]+))");
    int uses = 0;
    for (std::sregex_iterator at(text.begin(), text.end(), use), end; at != end; ++at, ++uses) {
        EXPECT_NE(std::ranges::find(fileio::kDeliveryNames, (*at)[1].str()), std::end(fileio::kDeliveryNames)) << at->str();
    }
    EXPECT_GE(uses, 3);
    EXPECT_EQ(fileio::kDeliveryNames[static_cast<int>(fileio::Delivery::Shared)], "Shared");
    EXPECT_EQ(fileio::kDeliveryNames[static_cast<int>(fileio::Delivery::Download)], "Download");
}

TEST(PageConstants, TheValuesAreTheLayers) {
    const nlohmann::json& c = constants();
    using dlg::ControlKind;
    EXPECT_EQ(c["Kind"]["Edit"], static_cast<int>(ControlKind::Edit));
    EXPECT_EQ(c["Kind"]["Rule"], static_cast<int>(ControlKind::Rule));
    EXPECT_EQ(c["Kind"]["DefPushButton"], static_cast<int>(ControlKind::DefPushButton));
    EXPECT_EQ(c["Style"]["Digits"], dlg::style::Digits);
    EXPECT_EQ(c["Style"]["Multiline"], dlg::style::Multiline);
    EXPECT_EQ(c["Style"]["Disabled"], dlg::style::Disabled);
    EXPECT_EQ(c["Place"]["Omitted"], static_cast<int>(dlg::NarrowPlace::Omitted));
    EXPECT_EQ(c["Place"]["Heading"], static_cast<int>(dlg::NarrowPlace::Heading));
    EXPECT_EQ(c["IDC_STATIC"], dlg::IDC_STATIC);
    EXPECT_EQ(c["okText"], "确定");
    EXPECT_EQ(c["dropHint"], "松开鼠标即可打开这个文件");
    // A rule is heard as a separator, a frame as a group, the tabs as a tab list.
    EXPECT_EQ(c["role"][std::to_string(static_cast<int>(ControlKind::Rule))], "separator");
    EXPECT_EQ(c["role"][std::to_string(static_cast<int>(ControlKind::GroupBox))], "group");
    EXPECT_EQ(c["role"][std::to_string(static_cast<int>(ControlKind::TabControl))], "tablist");
    // The keys on the tabs, as the tabs pattern has them: the arrows, Home and End move, Space presses.
    using dlg::TabMove;
    EXPECT_EQ(c["tabKeys"].size(), 4u);
    EXPECT_EQ(c["tabKeys"]["ArrowLeft"], static_cast<int>(TabMove::Previous));
    EXPECT_EQ(c["tabKeys"]["ArrowRight"], static_cast<int>(TabMove::Next));
    EXPECT_EQ(c["tabKeys"]["Home"], static_cast<int>(TabMove::First));
    EXPECT_EQ(c["tabKeys"]["End"], static_cast<int>(TabMove::Last));
    EXPECT_EQ(c["tabPressKey"], " ");
    EXPECT_EQ(c["px"]["touchTarget"], 44);
    EXPECT_EQ(c["px"]["touchText"], 16);
    EXPECT_EQ(2 * c["px"]["windowFrame"].get<int>() + 2 * c["px"]["pageMargin"].get<int>(), dlg::kWindowChromePx);
    // The row of tabs the module places the pages under.
    EXPECT_EQ(c["px"]["tabInset"], 2);
    EXPECT_EQ(c["px"]["tabWidth"], 42);
    EXPECT_EQ(c["px"]["tabHeight"], 20);
    EXPECT_EQ(c["px"]["tabRaise"], 2);
}

// The page's style sheets draw the sizes the module hands over, not their own.
TEST(PageConstants, TheStyleSheetsTypeNoTouchSizeNorChrome) {
    const std::string narrow = source("dialog/web/narrow.css");
    const std::string style = source("programs/web/site/style.css");
    ASSERT_FALSE(narrow.empty());
    ASSERT_FALSE(style.empty());
    for (const char* typed : {"44px", "16px", "88px", "--touch:", "--text:"})
        EXPECT_EQ(narrow.find(typed), std::string::npos) << typed;
    EXPECT_NE(style.find("main#program { padding: var(--margin); }"), std::string::npos);
    EXPECT_NE(style.find("border: var(--frame) solid"), std::string::npos);
}

}  // namespace page_constants_test
