// The narrow layout the layer derives from the programs' templates: which
// control goes where, under which label, in which order, and when a window
// takes it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "boyeditor/boy_templates.h"
#include "dialog/narrow_layout.h"
#include "girleditor/girl_editor_dlg.h"
#include "rompatch/rom_patch_dlg.h"

namespace narrow_layout_test {

using dlg::NarrowPlace;
using dlg::WindowRole;

// The rows of one place, as "label" (a control's own text when the row has none).
std::vector<std::string> rowsAt(const dlg::DialogTemplate& t, WindowRole role, NarrowPlace place) {
    std::vector<std::string> out;
    for (const dlg::NarrowRow& r : dlg::narrowLayout(t, role)) {
        if (r.place == place) out.emplace_back(r.label.empty() ? t.controls[r.control].text : r.label);
    }
    return out;
}

// The column as "place:label", headings and texts included, omitted controls and buttons left out.
std::vector<std::string> column(const dlg::DialogTemplate& t, WindowRole role) {
    static constexpr const char* kPlaces[] = {"tabs", "field", "own", "heading", "text"};
    std::vector<std::string> out;
    for (const dlg::NarrowRow& r : dlg::narrowLayout(t, role)) {
        const auto p = static_cast<std::size_t>(r.place);
        if (p < std::size(kPlaces)) out.push_back(std::string(kPlaces[p]) + ":" + std::string(r.label));
    }
    return out;
}

struct Window {
    const dlg::DialogTemplate* dialog;
    WindowRole role;
};
const Window kWindows[] = {
    {&boyeditor::kMainDialog, WindowRole::TopLevel},    {&boyeditor::kAssetsPage, WindowRole::Page},
    {&boyeditor::kItemsPage, WindowRole::Page},         {&boyeditor::kRelationsPage, WindowRole::Page},
    {&boyeditor::kInstructionsPage, WindowRole::Page},  {&girleditor::kGirlEditorDialog, WindowRole::TopLevel},
    {&rompatch::kRomPatchDialog, WindowRole::TopLevel},
};

TEST(NarrowLayout, PlacesEveryControlOnceAndKeepsTheTabOrder) {
    for (const Window& w : kWindows) {
        const auto rows = dlg::narrowLayout(*w.dialog, w.role);
        std::vector<int> seen(w.dialog->controls.size(), 0);
        std::size_t lastFocusable = 0;
        bool first = true;
        for (const dlg::NarrowRow& r : rows) {
            ++seen[r.control];
            const dlg::ControlTemplate& c = w.dialog->controls[r.control];
            if (r.place == NarrowPlace::Buttons || !dlg::takesFocus(c.kind)) continue;
            EXPECT_TRUE(first || r.control > lastFocusable) << w.dialog->id << ": control " << c.id << " out of order";
            lastFocusable = r.control;
            first = false;
        }
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const bool group = w.dialog->controls[i].kind == dlg::ControlKind::GroupBox;
            EXPECT_TRUE(group ? seen[i] >= 1 : seen[i] == 1)
                << w.dialog->id << ": control " << i << " seen " << seen[i];
        }
        // A field's row is labelled by its name, which every field has.
        for (const dlg::NarrowRow& r : rows) {
            if (r.place == NarrowPlace::Field) {
                EXPECT_FALSE(r.label.empty()) << w.dialog->id << ": control " << r.control;
            }
        }
    }
}

TEST(NarrowLayout, FieldsTakeTheirNamesAndGroupBoxesBecomeHeadings) {
    const auto relations = column(boyeditor::kRelationsPage, WindowRole::Page);
    const std::vector<std::string> start{"heading:其他关系", "field:狗 好感", "field:狗 能力", "field:马 好感"};
    ASSERT_GE(relations.size(), start.size());
    EXPECT_EQ(std::vector(relations.begin(), relations.begin() + 4), start);
    const auto mm = std::find(relations.begin(), relations.end(), "heading:MM专栏");
    ASSERT_NE(mm, relations.end());
    EXPECT_EQ(*(mm + 1), "field:珀布利(鸡场) 好感");
    // The labels drawn above and beside the lists are named by the lists already.
    EXPECT_EQ(
        std::count_if(relations.begin(), relations.end(), [](const std::string& r) { return r.starts_with("text:"); }),
        0);

    const std::vector<std::string> assets = column(boyeditor::kAssetsPage, WindowRole::Page);
    const std::vector<std::string> assetsStart{"field:金  钱：",     "text:范围：0---4,000,000,000",
                                               "heading:牧场的房子", "field:规模：",
                                               "text:家具：",        "own:大床 冰箱 橱柜 CD播放器"};
    ASSERT_GE(assets.size(), assetsStart.size());
    EXPECT_EQ(std::vector(assets.begin(), assets.begin() + 6), assetsStart);
}

// A group box with nothing inside still shows its heading, where it stands
// in the template: first, or between the rows before and after it.
TEST(NarrowLayout, AnEmptyGroupBoxKeepsItsHeadingWhereItStands) {
    static constexpr std::array kFirst{
        dlg::ControlTemplate{dlg::IDC_STATIC, dlg::ControlKind::GroupBox, 0, 0, 60, 20, "空框"},
        dlg::ControlTemplate{1, dlg::ControlKind::Edit, 0, 30, 60, 12, {}, dlg::style::TabStop, {}, "数值"},
    };
    static constexpr std::array kBetween{
        dlg::ControlTemplate{1, dlg::ControlKind::Edit, 0, 0, 60, 12, {}, dlg::style::TabStop, {}, "甲"},
        dlg::ControlTemplate{dlg::IDC_STATIC, dlg::ControlKind::GroupBox, 0, 20, 60, 20, "空框"},
        dlg::ControlTemplate{2, dlg::ControlKind::Edit, 0, 50, 60, 12, {}, dlg::style::TabStop, {}, "乙"},
        dlg::ControlTemplate{dlg::IDC_STATIC, dlg::ControlKind::GroupBox, 0, 70, 60, 30, "有框"},
        dlg::ControlTemplate{3, dlg::ControlKind::Edit, 4, 80, 50, 12, {}, dlg::style::TabStop, {}, "丙"},
        // On the frame's right edge is outside it, on its left edge inside:
        // the frame's heading comes again after a row outside it.
        dlg::ControlTemplate{4, dlg::ControlKind::Edit, 60, 80, 20, 12, {}, dlg::style::TabStop, {}, "丁"},
        dlg::ControlTemplate{5, dlg::ControlKind::Edit, 0, 94, 50, 12, {}, dlg::style::TabStop, {}, "戊"},
    };
    EXPECT_EQ(column({1, dlg::DialogKind::Child, {}, 60, 50, kFirst}, WindowRole::Page),
              (std::vector<std::string>{"heading:空框", "field:数值"}));
    EXPECT_EQ(column({1, dlg::DialogKind::Child, {}, 80, 110, kBetween}, WindowRole::Page),
              (std::vector<std::string>{"field:甲", "heading:空框", "field:乙", "heading:有框", "field:丙", "field:丁",
                                        "heading:有框", "field:戊"}));
}

// A frame without a title heads nothing: no empty heading above its rows, nor
// where it stands; a line drawn with dashes is no text to read.
TEST(NarrowLayout, AFrameWithoutATitleIsOnlyDrawn) {
    static constexpr std::array kUntitled{
        dlg::ControlTemplate{dlg::IDC_STATIC, dlg::ControlKind::GroupBox, 0, 0, 60, 30, {}},
        dlg::ControlTemplate{1, dlg::ControlKind::Edit, 4, 10, 50, 12, {}, dlg::style::TabStop, {}, "甲"},
        dlg::ControlTemplate{dlg::IDC_STATIC, dlg::ControlKind::GroupBox, 0, 40, 60, 20, {}},
        dlg::ControlTemplate{2, dlg::ControlKind::Edit, 0, 70, 60, 12, {}, dlg::style::TabStop, {}, "乙"},
        dlg::ControlTemplate{dlg::IDC_STATIC, dlg::ControlKind::Static, 0, 84, 60, 8, "------------"},
    };
    constexpr dlg::DialogTemplate kPage{1, dlg::DialogKind::Child, {}, 60, 90, kUntitled};
    EXPECT_EQ(column(kPage, WindowRole::Page), (std::vector<std::string>{"field:甲", "field:乙"}));
    EXPECT_EQ(rowsAt(kPage, WindowRole::Page, NarrowPlace::Omitted).size(), 3u);
}

TEST(NarrowLayout, TopLevelButtonsGoToTheBottomBarLeftToRight) {
    EXPECT_EQ(rowsAt(boyeditor::kMainDialog, WindowRole::TopLevel, NarrowPlace::Buttons),
              (std::vector<std::string>{"打  开", "保  存", "退  出"}));
    EXPECT_EQ(rowsAt(girleditor::kGirlEditorDialog, WindowRole::TopLevel, NarrowPlace::Buttons),
              (std::vector<std::string>{"打开存档", "写入存档", "退 出"}));
    EXPECT_EQ(rowsAt(rompatch::kRomPatchDialog, WindowRole::TopLevel, NarrowPlace::Buttons),
              (std::vector<std::string>{"打 开", "写 入", "退 出"}));
    // The tabs come first, then the information line and the reminders.
    EXPECT_EQ(column(boyeditor::kMainDialog, WindowRole::TopLevel),
              (std::vector<std::string>{"tabs:", "field:信息", "text:GBA青禾谷男孩版存档修改器  v1.04",
                                        "text:改前请备份", "text:只改VBA存档"}));
    // A line drawn with underscores is no text to read.
    const auto rom = rowsAt(rompatch::kRomPatchDialog, WindowRole::TopLevel, NarrowPlace::Omitted);
    ASSERT_EQ(rom.size(), 1u);
    EXPECT_TRUE(rom[0].starts_with("____"));
}

TEST(NarrowLayout, TakenWhereTheTemplateAtTouchTextSizeIsWiderThanTheViewport) {
    struct Case {
        const dlg::DialogTemplate* dialog;
        int viewport;
        bool narrow;
    };
    // The boy editor is 594 px wide, 792 at touch text size, 810 with its frame and margins;
    // the girl editor 318 (424, 442); the patcher 302 (403, 421).
    const Case cases[] = {
        {&boyeditor::kMainDialog, 390, true},         {&boyeditor::kMainDialog, 809, true},
        {&boyeditor::kMainDialog, 810, false},        {&boyeditor::kMainDialog, 844, false},
        {&girleditor::kGirlEditorDialog, 360, true},  {&girleditor::kGirlEditorDialog, 441, true},
        {&girleditor::kGirlEditorDialog, 442, false}, {&rompatch::kRomPatchDialog, 390, true},
        {&rompatch::kRomPatchDialog, 1024, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dlg::wantsNarrowLayout(*c.dialog, c.viewport), c.narrow) << c.dialog->caption << " at " << c.viewport;
    }
}

}  // namespace narrow_layout_test
