/*
 * Gives the numeric ids that join the dialog templates to the code that finds controls, with one
 * namespace per dialog, so that one number can name different controls in different dialogs. For
 * example, 1004 is the information line in the main window, the money box on the assets page and
 * the first count box on the items page.
 */
#pragma once
// Resource ids of TavoSaveEditor, grouped per dialog.

#include "dialog/dialog_rules.h"

namespace boyeditor {

// The program icon uses the dialog layer's id; the main window sets it with SetIcon when it
// starts.
inline constexpr int IDR_MAINFRAME = dlg::kProgramIconId;

namespace main_ids {
inline constexpr int IDD = 102;
inline constexpr int IDC_OPEN = 1000;
inline constexpr int IDC_SAVE = 1002;
inline constexpr int IDC_TAB = 1003;
inline constexpr int IDC_INFO = 1004;
}  // namespace main_ids

namespace assets_ids {
inline constexpr int IDD = 129;
inline constexpr int IDC_MONEY = 1004;
inline constexpr int IDC_HOUSE_SIZE = 1006;
inline constexpr int IDC_VILLAS = 1007;
inline constexpr int IDC_STAMINA_MAX = 1008;
inline constexpr int IDC_SEASON_DAY = 1009;
inline constexpr int IDC_PEDOMETER = 1010;
inline constexpr int IDC_YEAR = 1011;
inline constexpr int IDC_FURNITURE_1 = 1017;  // furniture[0] .. furniture[3] are 1017 .. 1020
inline constexpr int IDC_FURNITURE_2 = 1018;
inline constexpr int IDC_FURNITURE_3 = 1019;
inline constexpr int IDC_FURNITURE_4 = 1020;
}  // namespace assets_ids

namespace items_ids {
inline constexpr int IDD = 130;
// The count box ids are not consecutive (1004, 1005, 1010, 1011), so pages.cpp reaches them
// through the kCountEdits array rather than by adding an index.
inline constexpr int IDC_COUNT_1 = 1004;
inline constexpr int IDC_COUNT_2 = 1005;
inline constexpr int IDC_COUNT_3 = 1010;
inline constexpr int IDC_COUNT_4 = 1011;
inline constexpr int IDC_TOOL_1 = 1006;
inline constexpr int IDC_TOOL_2 = 1007;
inline constexpr int IDC_TOOL_3 = 1008;
inline constexpr int IDC_TOOL_4 = 1009;
inline constexpr int IDC_ITEM_1 = 1012;
inline constexpr int IDC_ITEM_2 = 1013;
inline constexpr int IDC_ITEM_3 = 1014;
inline constexpr int IDC_ITEM_4 = 1015;
inline constexpr int IDC_RUCKSACK_SIZE = 1016;
}  // namespace items_ids

namespace relations_ids {
inline constexpr int IDD = 131;
inline constexpr int IDC_DOG_AFFECTION = 1006;
inline constexpr int IDC_DOG_ABILITY = 1007;
inline constexpr int IDC_HORSE_AFFECTION = 1008;
inline constexpr int IDC_HORSE_ABILITY = 1009;
inline constexpr int IDC_BABY_AFFECTION = 1010;
inline constexpr int IDC_BABY_ABILITY = 1011;
inline constexpr int IDC_CHICKEN_AFFECTION = 1012;
inline constexpr int IDC_BARN_ANIMAL_AFFECTION = 1013;
inline constexpr int IDC_SPRITE_AFFECTION = 1014;
inline constexpr int IDC_SPRITE_ABILITY = 1015;
// pages.cpp finds each candidate's list by adding the candidate index to one of these two ids, and
// boy_templates.cpp writes the ids as checked literals, so both runs must stay consecutive.
inline constexpr int IDC_CANDIDATE_AFFECTION_1 = 1021;  // candidates 0 .. 5 are 1021 .. 1026
inline constexpr int IDC_CANDIDATE_MARRIED_1 = 1027;    // candidates 0 .. 5 are 1027 .. 1032
}  // namespace relations_ids

namespace instructions_ids {
// The instructions page holds only static texts, so its dialog id is the only id it needs.
inline constexpr int IDD = 137;
}  // namespace instructions_ids

}  // namespace boyeditor
