#pragma once
// What a screen reader must hear for every control, on every platform: the
// role, as a number of the accessibility interfaces' role list (Active
// Accessibility's ROLE_SYSTEM_* and Qt's QAccessible::Role share the
// numbers), and what names the control: the template's name for it, the text
// it shows (which the program may change), or nothing. Written out
// here, apart from the layer's rule, so that the two check each other.

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "dialog/dialog_template.h"

namespace screenreader {

enum class NameFrom { AccessibleName, ShownText, Nothing };

struct Hearing {
    dlg::ControlKind kind;
    long role;
    NameFrom name;
};

// clang-format off
inline constexpr Hearing kHearings[] = {
    {dlg::ControlKind::PushButton,    0x2B, NameFrom::ShownText},      // push button
    {dlg::ControlKind::DefPushButton, 0x2B, NameFrom::ShownText},      // push button
    {dlg::ControlKind::CheckBox,      0x2C, NameFrom::ShownText},      // check box
    {dlg::ControlKind::Edit,          0x2A, NameFrom::AccessibleName}, // editable text
    {dlg::ControlKind::DropDownList,  0x2E, NameFrom::AccessibleName}, // combo box
    {dlg::ControlKind::Static,        0x29, NameFrom::ShownText},      // static text
    {dlg::ControlKind::GroupBox,      0x14, NameFrom::ShownText},      // grouping
    {dlg::ControlKind::TabControl,    0x3C, NameFrom::Nothing},        // page tab list
    {dlg::ControlKind::Rule,          0x15, NameFrom::Nothing},        // separator
};
// clang-format on

inline const Hearing& hearingOf(dlg::ControlKind kind) {
    const auto* found =
        std::find_if(std::begin(kHearings), std::end(kHearings), [&](const Hearing& h) { return h.kind == kind; });
    if (found == std::end(kHearings)) throw std::logic_error("a control kind without its hearing");
    return *found;
}

inline std::string expectedName(const dlg::ControlTemplate& control, std::string_view shownText) {
    switch (hearingOf(control.kind).name) {
        case NameFrom::AccessibleName: return std::string(control.accessibleName);
        case NameFrom::ShownText: return std::string(shownText);
        case NameFrom::Nothing: return {};
    }
    return {};
}

// The boy-edition editor's relations page, where a label stands for a whole
// row or column of lists: what each of its lists is called, by id.
// clang-format off
inline constexpr std::pair<int, std::string_view> kRelationsListNames[] = {
    {1021, "珀布利(鸡场) 好感"}, {1022, "玛丽(图书馆) 好感"}, {1023, "卡莲(杂货店) 好感"},
    {1024, "艾莉(护士) 好感"},   {1025, "琳(旅馆) 好感"},     {1026, "女神 好感"},
    {1027, "珀布利(鸡场) 婚否"}, {1028, "玛丽(图书馆) 婚否"}, {1029, "卡莲(杂货店) 婚否"},
    {1030, "艾莉(护士) 婚否"},   {1031, "琳(旅馆) 婚否"},     {1032, "女神 婚否"},
    {1006, "狗 好感"},  {1007, "狗 能力"},   {1008, "马 好感"},  {1009, "马 能力"},
    {1010, "婴儿 好感"}, {1011, "婴儿 能力"}, {1012, "鸡 好感"},  {1013, "牛羊 好感"},
    {1014, "精灵 好感"}, {1015, "精灵 能力"},
};
// clang-format on

// The boy-edition editor's property and items pages: for every control with
// an id, the label whose text names it (none where the label before it
// stands for a row or column, or the control names itself) and the caption
// of the frame it lies in (none outside a frame).
struct Labelled {
    int id;
    std::string_view label;
    std::string_view frame;
};
// clang-format off
inline constexpr Labelled kAssetsLabelled[] = {
    {1004, "金  钱：", ""}, {1010, "计步器：", ""}, {1011, "年：", ""}, {1009, "月日：", ""},
    {1006, "规模：", "牧场的房子"},
    {1017, "", "牧场的房子"}, {1018, "", "牧场的房子"}, {1019, "", "牧场的房子"}, {1020, "", "牧场的房子"},
    {1007, "拥有别墅：", ""}, {1008, "体力最大值：", ""},
};
inline constexpr Labelled kItemsLabelled[] = {
    {1006, "", "道具箱物品"}, {1007, "", "道具箱物品"}, {1008, "", "道具箱物品"}, {1009, "", "道具箱物品"},
    {1004, "", "道具箱物品"}, {1005, "", "道具箱物品"}, {1010, "", "道具箱物品"}, {1011, "", "道具箱物品"},
    {1012, "", "背包物品"}, {1013, "", "背包物品"}, {1014, "", "背包物品"}, {1015, "", "背包物品"},
    {1016, "背包格数：", ""},
};
// clang-format on

}  // namespace screenreader
