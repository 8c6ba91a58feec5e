/*
 * Describes, as compile-time tables of control templates, the editor's main window and its four
 * tab pages, and publishes each table as a DialogTemplate. Each ControlTemplate row gives an id, a
 * control kind, a position and size in dialog units, an optional text, style flags, an optional
 * choice list and, on input controls, a last text that repeats the caption beside it; label()
 * makes a plain caption at a point. The page classes find their controls by these ids, so the
 * tables must agree with resource.h. Static asserts check the sort order of the tool table, the
 * literal candidate ids and id uniqueness in four of the five tables.
 */
#include "boyeditor/boy_templates.h"

#include <algorithm>
#include <array>

#include "boyeditor/resource.h"
#include "choicelists/choicelists.h"

namespace boyeditor {
namespace {

using dlg::ControlKind;
using dlg::ControlTemplate;
using dlg::IDC_STATIC;
using dlg::label;
namespace style = dlg::style;

// Style shared by the push buttons and the furniture check boxes: only a tab stop, so Tab can
// reach each of them.
constexpr unsigned kButton = style::TabStop;
// Style of every numeric edit box: digits, right alignment, horizontal scrolling for text longer
// than the box, and a tab stop; the pages read these boxes through DDX_Text into unsigned integer
// members.
constexpr unsigned kNumber = style::Digits | style::RightAlign | style::AutoHScroll | style::TabStop;
// Style of the drop-down lists that hold a choice list; the page code picks and reads rows by
// index, so a row's position must match the byte it stands for.
constexpr unsigned kList = style::VScroll | style::TabStop;
// Used only by the four tool lists; the static_assert below it requires their table to be in order
// already, so sorting cannot move a row away from its byte.
constexpr unsigned kSortedList = kList | style::Sorted;
// A tool list's row index is the tool's byte in the save, and the layer shows
// a sorted list's rows in byte order: the table must be in that order already.
static_assert(std::is_sorted(choicelists::kToolList.begin(), choicelists::kToolList.end()));

using namespace main_ids;
// clang-format off
constexpr std::array kMainControls{
    ControlTemplate{IDC_TAB, ControlKind::TabControl, 7, 7, 382, 193, {}, style::TabStop},
    ControlTemplate{IDC_OPEN, ControlKind::PushButton, 207, 212, 50, 18, "打  开", kButton},
    ControlTemplate{IDC_SAVE, ControlKind::PushButton, 268, 212, 50, 18, "保  存", kButton},
    ControlTemplate{dlg::IDOK, ControlKind::PushButton, 328, 212, 50, 18, "退  出", kButton},
    ControlTemplate{IDC_INFO, ControlKind::Edit, 28, 228, 179, 12, {}, style::ReadOnly | style::AutoHScroll | style::TabStop,
                    {}, "信息"},
    ControlTemplate{IDC_STATIC, ControlKind::Static, 185, 7, 137, 8, "GBA青禾谷男孩版存档修改器  v1.04"},
    ControlTemplate{IDC_STATIC, ControlKind::Static, 28, 206, 53, 8, "改前请备份"},
    ControlTemplate{IDC_STATIC, ControlKind::Static, 31, 217, 61, 8, "只改VBA存档"},
};
// clang-format on

// clang-format off
constexpr std::array kAssetsControls{
    label(13, 15, "金  钱："),
    ControlTemplate{assets_ids::IDC_MONEY, ControlKind::Edit, 50, 13, 160, 12, {}, kNumber, {}, "金  钱："},
    label(225, 15, "范围：0---4,000,000,000"),
    ControlTemplate{IDC_STATIC, ControlKind::GroupBox, 7, 60, 343, 40, "牧场的房子"},
    label(28, 79, "规模："),
    ControlTemplate{assets_ids::IDC_HOUSE_SIZE, ControlKind::DropDownList, 55, 76, 31, 42, {}, kList,
                    choicelists::kHouseSizeList, "规模："},
    label(107, 79, "家具："),
    ControlTemplate{assets_ids::IDC_FURNITURE_1, ControlKind::CheckBox, 140, 71, 108, 10, "大床 冰箱 橱柜 CD播放器", kButton},
    ControlTemplate{assets_ids::IDC_FURNITURE_2, ControlKind::CheckBox, 140, 85, 72, 10, "镜子 时钟 袜子", kButton},
    ControlTemplate{assets_ids::IDC_FURNITURE_3, ControlKind::CheckBox, 265, 72, 32, 10, "厨房", kButton},
    ControlTemplate{assets_ids::IDC_FURNITURE_4, ControlKind::CheckBox, 265, 85, 32, 10, "厨具", kButton},
    label(19, 128, "拥有别墅："),
    ControlTemplate{assets_ids::IDC_VILLAS, ControlKind::DropDownList, 62, 126, 65, 81, {}, kList,
                    choicelists::kVillaList, "拥有别墅："},
    label(194, 119, "体力最大值："),
    ControlTemplate{assets_ids::IDC_STAMINA_MAX, ControlKind::DropDownList, 249, 117, 48, 38, {}, kList,
                    choicelists::kStaminaMaxList, "体力最大值："},
    label(13, 37, "计步器："),
    ControlTemplate{assets_ids::IDC_PEDOMETER, ControlKind::Edit, 50, 33, 123, 12, {}, kNumber, {}, "计步器："},
    label(225, 35, "范围：0---30,000,000"),
    label(145, 145, "年："),
    ControlTemplate{assets_ids::IDC_YEAR, ControlKind::Edit, 164, 145, 17, 12, {}, kNumber, {}, "年："},
    label(184, 146, "(1～255)"),
    label(241, 145, "月日："),
    ControlTemplate{assets_ids::IDC_SEASON_DAY, ControlKind::DropDownList, 270, 143, 48, 71, {}, kList,
                    choicelists::kSeasonDayList, "月日："},
};
// clang-format on

// clang-format off
constexpr std::array kItemsControls{
    ControlTemplate{IDC_STATIC, ControlKind::GroupBox, 7, 7, 153, 111, "道具箱物品"},
    label(16, 23, "第1格"),
    ControlTemplate{items_ids::IDC_TOOL_1, ControlKind::DropDownList, 41, 21, 75, 77, {}, kSortedList,
                    choicelists::kToolList, "道具箱物品 第1格"},
    label(121, 24, "数量"),
    ControlTemplate{items_ids::IDC_COUNT_1, ControlKind::Edit, 140, 22, 13, 12, {}, kNumber, {}, "道具箱物品 第1格 数量"},
    label(16, 49, "第2格"),
    ControlTemplate{items_ids::IDC_TOOL_2, ControlKind::DropDownList, 41, 46, 75, 77, {}, kSortedList,
                    choicelists::kToolList, "道具箱物品 第2格"},
    label(16, 72, "第3格"),
    ControlTemplate{items_ids::IDC_TOOL_3, ControlKind::DropDownList, 41, 69, 75, 77, {}, kSortedList,
                    choicelists::kToolList, "道具箱物品 第3格"},
    label(16, 97, "第4格"),
    ControlTemplate{items_ids::IDC_TOOL_4, ControlKind::DropDownList, 41, 94, 75, 77, {}, kSortedList,
                    choicelists::kToolList, "道具箱物品 第4格"},
    label(121, 49, "数量"),
    ControlTemplate{items_ids::IDC_COUNT_2, ControlKind::Edit, 140, 46, 13, 12, {}, kNumber, {}, "道具箱物品 第2格 数量"},
    label(121, 72, "数量"),
    ControlTemplate{items_ids::IDC_COUNT_3, ControlKind::Edit, 140, 69, 13, 12, {}, kNumber, {}, "道具箱物品 第3格 数量"},
    label(121, 96, "数量"),
    ControlTemplate{items_ids::IDC_COUNT_4, ControlKind::Edit, 140, 94, 13, 12, {}, kNumber, {}, "道具箱物品 第4格 数量"},
    ControlTemplate{IDC_STATIC, ControlKind::GroupBox, 170, 7, 198, 111, "背包物品"},
    label(189, 25, "第1格"),
    ControlTemplate{items_ids::IDC_ITEM_1, ControlKind::DropDownList, 219, 23, 129, 85, {}, kList,
                    choicelists::kItemList, "背包物品 第1格"},
    label(189, 49, "第2格"),
    ControlTemplate{items_ids::IDC_ITEM_2, ControlKind::DropDownList, 219, 46, 129, 85, {}, kList,
                    choicelists::kItemList, "背包物品 第2格"},
    label(189, 72, "第3格"),
    ControlTemplate{items_ids::IDC_ITEM_3, ControlKind::DropDownList, 219, 69, 129, 85, {}, kList,
                    choicelists::kItemList, "背包物品 第3格"},
    label(189, 97, "第4格"),
    ControlTemplate{items_ids::IDC_ITEM_4, ControlKind::DropDownList, 219, 94, 129, 85, {}, kList,
                    choicelists::kItemList, "背包物品 第4格"},
    label(236, 133, "背包格数："),
    ControlTemplate{items_ids::IDC_RUCKSACK_SIZE, ControlKind::Edit, 282, 131, 9, 12, {}, kNumber, {}, "背包格数："},
    label(297, 133, "(1～8)"),
    label(98, 133, "数量范围(1～99)"),
};
// clang-format on

constexpr ControlTemplate levelList(int id, int x, int y, int cy, std::string_view name) {
    // Every affection and ability list is 31 units wide, has the kList style and the shared level
    // choice list; only the id, the position, the drop-down height cy and the name vary. For
    // example, levelList(IDC_DOG_AFFECTION, 58, 115, 60, ...) puts the dog's list at x 58, y 115,
    // with a drop-down 60 units tall.
    return {id, ControlKind::DropDownList, x, y, 31, cy, {}, kList, choicelists::kLevelList, name};
}
// Same shape as levelList but with the married choice list. The relations table writes the
// candidates' ids as literals, 1021 to 1026 for affection and 1027 to 1032 for married, because
// pages.cpp reaches them by adding a candidate index to the first id; the static_assert after the
// table ties those literals to resource.h.
constexpr ControlTemplate marriedList(int id, int x, int y, int cy, std::string_view name) {
    return {id, ControlKind::DropDownList, x, y, 31, cy, {}, kList, choicelists::kMarriedList, name};
}

using namespace relations_ids;
// clang-format off
constexpr std::array kRelationsControls{
    ControlTemplate{IDC_STATIC, ControlKind::GroupBox, 15, 9, 350, 69, "MM专栏"},
    label(46, 27, "珀布利(鸡场)"),
    label(99, 27, "玛丽(图书馆)"),
    label(154, 27, "卡莲(杂货店)"),
    label(213, 27, "艾莉(护士)"),
    label(269, 27, "琳(旅馆)"),
    label(323, 27, "女神"),
    label(24, 44, "好感"),
    label(24, 61, "婚否"),
    ControlTemplate{IDC_STATIC, ControlKind::GroupBox, 15, 86, 350, 83, "其他关系"},
    label(68, 101, "狗"),
    label(119, 101, "马"),
    label(162, 101, "牛羊"),
    label(211, 101, "鸡"),
    label(255, 101, "精灵"),
    label(305, 101, "婴儿"),
    label(31, 118, "好感"),
    label(31, 144, "能力"),
    levelList(IDC_DOG_AFFECTION, 58, 115, 60, "狗 好感"),
    levelList(IDC_DOG_ABILITY, 58, 142, 59, "狗 能力"),
    levelList(IDC_HORSE_AFFECTION, 108, 115, 60, "马 好感"),
    levelList(IDC_HORSE_ABILITY, 108, 142, 60, "马 能力"),
    levelList(IDC_BABY_AFFECTION, 300, 115, 60, "婴儿 好感"),
    levelList(IDC_BABY_ABILITY, 300, 142, 60, "婴儿 能力"),
    levelList(IDC_CHICKEN_AFFECTION, 202, 115, 64, "鸡 好感"),
    levelList(IDC_BARN_ANIMAL_AFFECTION, 156, 115, 57, "牛羊 好感"),
    levelList(IDC_SPRITE_AFFECTION, 249, 115, 71, "精灵 好感"),
    levelList(IDC_SPRITE_ABILITY, 249, 142, 64, "精灵 能力"),
    levelList(1021, 54, 41, 69, "珀布利(鸡场) 好感"),
    levelList(1022, 108, 41, 63, "玛丽(图书馆) 好感"),
    levelList(1023, 161, 41, 59, "卡莲(杂货店) 好感"),
    levelList(1024, 216, 41, 63, "艾莉(护士) 好感"),
    levelList(1025, 270, 41, 60, "琳(旅馆) 好感"),
    levelList(1026, 319, 41, 67, "女神 好感"),
    marriedList(1027, 53, 60, 74, "珀布利(鸡场) 婚否"),
    marriedList(1028, 108, 60, 37, "玛丽(图书馆) 婚否"),
    marriedList(1029, 161, 60, 50, "卡莲(杂货店) 婚否"),
    marriedList(1030, 216, 60, 47, "艾莉(护士) 婚否"),
    marriedList(1031, 270, 60, 42, "琳(旅馆) 婚否"),
    marriedList(1032, 319, 60, 36, "女神 婚否"),
};
// clang-format on
static_assert(IDC_CANDIDATE_AFFECTION_1 == 1021 && IDC_CANDIDATE_MARRIED_1 == 1027);

// Multi-line style for the two long static texts on the instructions page; their strings contain
// \n breaks, and the style lets them start new rows inside the box instead of running on one row.
constexpr unsigned kLines = style::Multiline;
// clang-format off
constexpr std::array kInstructionsControls{
    ControlTemplate{IDC_STATIC, ControlKind::Static, 13, 12, 49, 8, "修改器说明："},
    ControlTemplate{IDC_STATIC, ControlKind::Static, 31, 25, 169, 8, "1、1.04版修复1.03中修改后马会消失的Bug"},
    ControlTemplate{IDC_STATIC, ControlKind::Static, 31, 39, 101, 8, "2、本修改器只适用于男生版"},
    ControlTemplate{IDC_STATIC, ControlKind::Static, 31, 54, 109, 8, "3、只能修改VBA生成的sav存档"},
    ControlTemplate{IDC_STATIC, ControlKind::Static, 31, 69, 109, 8, "4、使用前请做好原存档的备份"},
    ControlTemplate{IDC_STATIC, ControlKind::Static, 13, 87, 63, 9, "作者的话："},
    ControlTemplate{IDC_STATIC, ControlKind::Static, 31, 104, 273, 51,
                    "编这个修改器的目的是为了做个留念。\n \n"
                    "由于时间不多，所以有一些旁枝末稍的东西都没做进来，但已能修改绝大部分参数，够用就行了，呵呵。\n\n"
                    "若你是初次玩此游戏的话，请不要修改，否则就体会不到此游戏的乐趣了",
                    kLines},
    ControlTemplate{IDC_STATIC, ControlKind::Static, 262, 159, 53, 8, "2007年5月16日"},
    ControlTemplate{IDC_STATIC, ControlKind::GroupBox, 209, 16, 112, 81, {}},
    ControlTemplate{IDC_STATIC, ControlKind::Static, 223, 29, 93, 56,
                    "调试通过：\n \n   WinXP SP2 Win2k\n\n   VBA 1.72\n\n   青禾谷中文男生版", kLines},
};
// clang-format on

static_assert(dlg::idsUnique(kMainControls) && dlg::idsUnique(kAssetsControls) && dlg::idsUnique(kItemsControls) &&
              dlg::idsUnique(kRelationsControls));

}  // namespace

// The main window is modal, titled "TavoSaveEditor", 396 by 247 dialog units; its tab control is
// 382 by 193 at (7, 7). The four pages below are child dialogs with no caption, which the tab
// control places inside it.
const dlg::DialogTemplate kMainDialog{main_ids::IDD, dlg::DialogKind::Modal, "TavoSaveEditor", 396, 247, kMainControls};
// The assets page: its IDD matches the id the main dialog passes to AddPage, but AddPage ignores
// that id and builds each page's window from the template the page was constructed with.
const dlg::DialogTemplate kAssetsPage{assets_ids::IDD, dlg::DialogKind::Child, {}, 363, 196, kAssetsControls};
// The items page, 375 by 203, holds both slot groups side by side, each 111 units tall.
const dlg::DialogTemplate kItemsPage{items_ids::IDD, dlg::DialogKind::Child, {}, 375, 203, kItemsControls};
// The relations page, 423 by 254: the candidate group sits above the group of animals, the sprite
// and the baby.
const dlg::DialogTemplate kRelationsPage{relations_ids::IDD, dlg::DialogKind::Child, {}, 423, 254, kRelationsControls};
// The instructions page's controls all use IDC_STATIC, so its table is the one left out of the
// idsUnique check.
const dlg::DialogTemplate kInstructionsPage{instructions_ids::IDD, dlg::DialogKind::Child, {}, 344, 185,
                                            kInstructionsControls};

}  // namespace boyeditor
