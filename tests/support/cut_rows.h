#pragma once
// Rows that even the native drop-down list cannot show whole at the width its
// template gives: in the 9-point dialog font (a Chinese character 12 pixels
// wide, a Latin letter or digit 6) each is wider than the closed box's text
// area, which is the list's width less a 2-pixel frame on each side, the
// 17-pixel drop button and a pixel on each side of the text. Every other row
// of every list fits, on every backend.

#include <algorithm>
#include <string_view>

#include "boyeditor/boy_templates.h"
#include "girleditor/girl_editor_dlg.h"

namespace cutrows {

struct CutRow {
    const dlg::DialogTemplate* dialog;
    int controlId;
    std::string_view row;
};

inline constexpr CutRow kRows[] = {
    {&boyeditor::kAssetsPage, 1007, "8  山＋街＋海"},  // TavoSaveEditor's villas, 65 units: 78 pixels of text in 75
    // mmTavoSaveEditor's tool list, 69 units: a name of five characters is 84 pixels in 81.
    {&girleditor::kGirlEditorDialog, 1008, "24　秘银洒水器"},
    {&girleditor::kGirlEditorDialog, 1008, "25　诅咒洒水器"},
    {&girleditor::kGirlEditorDialog, 1008, "26　祝福洒水器"},
    {&girleditor::kGirlEditorDialog, 1008, "27　贤者洒水器"},
    {&girleditor::kGirlEditorDialog, 1008, "33　马铃薯种子"},
    {&girleditor::kGirlEditorDialog, 1008, "36　包心菜种子"},
    {&girleditor::kGirlEditorDialog, 1008, "3D　胡萝卜种子"},
};

// The widest number each number box must show whole: the top of its range.
struct NumberBox {
    const dlg::DialogTemplate* dialog;
    int controlId;
    std::string_view widest;
};

inline constexpr NumberBox kNumberBoxes[] = {
    {&boyeditor::kAssetsPage, 1004, "4000000000"},  // TavoSaveEditor: money
    {&boyeditor::kAssetsPage, 1010, "30000000"},    // pedometer
    {&boyeditor::kAssetsPage, 1011, "255"},         // year
    {&boyeditor::kItemsPage, 1004, "99"},           // tool box quantities
    {&boyeditor::kItemsPage, 1005, "99"},
    {&boyeditor::kItemsPage, 1010, "99"},
    {&boyeditor::kItemsPage, 1011, "99"},
    {&boyeditor::kItemsPage, 1016, "8"},                   // rucksack size
    {&girleditor::kGirlEditorDialog, 1002, "4000000000"},  // mmTavoSaveEditor: money
    {&girleditor::kGirlEditorDialog, 1003, "8"},           // rucksack size
    {&girleditor::kGirlEditorDialog, 1009, "99"},          // tool box quantity
};

inline bool isKnownCut(const dlg::DialogTemplate& dialog, int controlId, std::string_view row) {
    return std::any_of(std::begin(kRows), std::end(kRows), [&](const CutRow& cut) {
        return cut.dialog == &dialog && cut.controlId == controlId && cut.row == row;
    });
}

}  // namespace cutrows
