#pragma once
// A window of two lists with the same rows, the first sorted, the second
// not: rows whose byte order differs from their text order (capitals before
// small letters, "10" before "9", a letter after a digit, a Chinese row
// before a Latin one by stroke or sound but after it by bytes, a full-width
// sign before a character beyond the basic plane). The window and its rows
// alone, without GoogleTest: list_rows.h checks them on the native backends,
// the browser's test module hands them to the page's test.

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/dialog.h"

namespace listrows {

inline constexpr int kSorted = 100;
inline constexpr int kAsGiven = 101;

inline constexpr std::string_view kRows[] = {"b", "😀", "中", "B", "9a", "＋", "a", "10", "A", "z"};
// The same rows by their UTF-8 bytes, written out by hand.
inline const std::vector<std::string> kSortedRows{"10", "9a", "A", "B", "a", "b", "z", "中", "＋", "😀"};
inline const std::vector<std::string> kRowsAsGiven(std::begin(kRows), std::end(kRows));

inline constexpr dlg::ControlTemplate kControls[] = {
    {kSorted,
     dlg::ControlKind::DropDownList,
     5,
     5,
     60,
     50,
     {},
     dlg::style::Sorted | dlg::style::TabStop,
     kRows,
     "sorted"},
    {kAsGiven, dlg::ControlKind::DropDownList, 5, 25, 60, 50, {}, dlg::style::TabStop, kRows, "as given"},
};
inline constexpr dlg::DialogTemplate kDialog{1, dlg::DialogKind::Modal, "Lists", 80, 50, kControls};

// Rows asked for, and the row the list then shows selected.
struct Selection {
    int asked;
    int shown;
};
inline constexpr Selection kSelections[] = {{3, 3}, {9, 9}, {10, -1}, {-1, -1}, {-2, -1}, {0, 0}, {1000, -1}};

}  // namespace listrows
