#pragma once
// The rules every backend follows, decided here once and in standard C++
// only, so that a window system copies none of them. A backend asks:
//
//   - which controls take the keyboard focus, which are push buttons, which
//     report their clicks as commands (takesFocus, isPushButton,
//     reportsClicks);
//   - where a control sits in pixels, and how big a window is, at a display's
//     DPI, given the base units of the dialog font measured at 96 DPI
//     (DialogScale), and how big a size drawn for 96 DPI is at another one;
//   - how many rows an opened drop-down list shows, given what only the
//     platform measures: the closed box's height, a row's height and the
//     border of the opened list (openListRows);
//   - which icon is the program's own (kProgramIconId);
//   - where a key moves along a row of tabs, where the platform's tabs do not
//     move by themselves (tabAfterMove).
//
// The keyboard's rules live with the dialogs (dialog.h): CDialog::keyTab
// says where Tab and Shift+Tab take the focus, CDialog::keyEnter and
// keyEscape decide what Enter and Esc do, wherever the focus is.

#include <algorithm>
#include <string_view>

#include "dialog/backend.h"
#include "dialog/dialog_template.h"

namespace dlg {

// The icon resource every program's window shows.
inline constexpr int kProgramIconId = 128;

// The one button of a message box, where the backend draws the box itself.
inline constexpr std::string_view kMessageBoxOkText = "确定";

// Shown over a window while a file is dragged over it, where the backend
// draws that itself.
inline constexpr std::string_view kDropHintText = "松开鼠标即可打开这个文件";

// ---- kinds of control --------------------------------------------------------

constexpr bool isPushButton(ControlKind kind) {
    return kind == ControlKind::PushButton || kind == ControlKind::DefPushButton;
}

// Labels, frames and rules never take the focus nor keys; every other control does.
constexpr bool takesFocus(ControlKind kind) {
    return kind != ControlKind::Static && kind != ControlKind::GroupBox && kind != ControlKind::Rule;
}

// A click of a push button or a check box is a command to the dialog.
constexpr bool reportsClicks(ControlKind kind) { return isPushButton(kind) || kind == ControlKind::CheckBox; }

// ---- dialog units to pixels --------------------------------------------------

inline constexpr int kDefaultDpi = 96;

// value × numerator / denominator, rounded half away from zero, as the dialog
// manager maps dialog units (MulDiv): a list 31 units wide is 47 pixels wide
// with base units of 6, not 46.
constexpr int scaleRounded(int value, int numerator, int denominator) {
    const long long scaled = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / denominator : -((-scaled + half) / denominator));
}

// Dialog units to pixels at a DPI. `base` are the dialog font's base units
// at 96 DPI; a backend that measures its font at the display's DPI already
// passes those base units with the default DPI.
struct DialogScale {
    BaseUnits base = kClassicBaseUnits;
    int dpi = kDefaultDpi;

    constexpr int x(int dialogUnits) const { return scaleRounded(dialogUnits, base.x * dpi, 4 * kDefaultDpi); }
    constexpr int y(int dialogUnits) const { return scaleRounded(dialogUnits, base.y * dpi, 8 * kDefaultDpi); }
    // A size drawn in pixels for 96 DPI, at this DPI.
    constexpr int pixels(int at96) const { return scaleRounded(at96, dpi, kDefaultDpi); }
    // A control's place and size, in its window's client coordinates.
    constexpr Rect rectOf(const ControlTemplate& control) const {
        const int left = x(control.x);
        const int top = y(control.y);
        return {left, top, left + x(control.cx), top + y(control.cy)};
    }
    // A window's client area.
    constexpr Rect rectOf(const DialogTemplate& dialog) const { return {0, 0, x(dialog.cx), y(dialog.cy)}; }
};

static_assert(DialogScale{}.x(31) == 47 && DialogScale{}.x(30) == 45 && DialogScale{}.x(-31) == -47);
static_assert(DialogScale{BaseUnits{6, 13}}.y(7) == 11 && DialogScale{{6, 12}, 144}.y(247) == 556);
static_assert(DialogScale{{7, 15}, 144}.x(10) == 26 && DialogScale{{}, 144}.pixels(17) == 26);

// ---- drop-down lists ------------------------------------------------------------

// A closed drop-down list is one line of the dialog font high, as the native
// control draws it (21 pixels at the classic base units); its template's
// height is its height when open (openListRows).
inline constexpr int kClosedListHeight = 14;  // dialog units

// Where a control is drawn, in its window's client coordinates: its
// template's place and size, a drop-down list closed.
constexpr Rect drawnRectOf(const ControlTemplate& control, const DialogScale& scale) {
    Rect rect = scale.rectOf(control);
    if (control.kind == ControlKind::DropDownList) rect.bottom = rect.top + scale.y(kClosedListHeight);
    return rect;
}

static_assert(drawnRectOf({0, ControlKind::DropDownList, 10, 20, 50, 100}, {}) == Rect{15, 30, 90, 51});
static_assert(drawnRectOf({0, ControlKind::Edit, 10, 20, 50, 14}, {}) == Rect{15, 30, 90, 51});

// What the platform measures of an opened drop-down list, in pixels at the
// scale the list's template height is converted at.
struct ListMeasures {
    int closedHeight;  // the closed box
    int rowHeight;     // one row of the opened list
    int border;        // the opened list's border, above and below its rows
};

// A list's template height is the closed box and the opened rows together:
// the list opens to as many whole rows as fit below the closed box, inside
// its border, and to one row at least.
constexpr int openListRows(const ControlTemplate& list, const DialogScale& scale, const ListMeasures& measured) {
    if (measured.rowHeight <= 0) return 1;
    const int below = scale.y(list.cy) - measured.closedHeight - 2 * measured.border;
    return std::max(1, below / measured.rowHeight);
}

static_assert(openListRows({0, ControlKind::DropDownList, 0, 0, 50, 100}, {}, {21, 13, 1}) == 9);
static_assert(openListRows({0, ControlKind::DropDownList, 0, 0, 50, 12}, {}, {21, 13, 1}) == 1);

// ---- keys on a row of tabs ---------------------------------------------------

// The moves along a tab control's tabs, as its keys make them: the arrows to
// the tab before and after (stopping at the ends, without wrapping round, as
// the native control does), Home and End to the first and the last.
enum class TabMove { Previous, Next, First, Last };

constexpr int tabAfterMove(TabMove move, int current, int count) {
    if (count <= 0) return -1;
    switch (move) {
        case TabMove::Previous: return std::max(current - 1, 0);
        case TabMove::Next: return std::min(current + 1, count - 1);
        case TabMove::First: return 0;
        case TabMove::Last: return count - 1;
    }
    return current;
}

static_assert(tabAfterMove(TabMove::Previous, 0, 4) == 0 && tabAfterMove(TabMove::Next, 3, 4) == 3);
static_assert(tabAfterMove(TabMove::Next, 1, 4) == 2 && tabAfterMove(TabMove::Last, 1, 4) == 3);
static_assert(tabAfterMove(TabMove::First, 2, 4) == 0 && tabAfterMove(TabMove::Previous, 2, 4) == 1);
// One tab: every move stays on it; no tab: no move lands anywhere.
static_assert(tabAfterMove(TabMove::Next, 0, 1) == 0 && tabAfterMove(TabMove::Last, 0, 1) == 0);
static_assert(tabAfterMove(TabMove::First, 0, 0) == -1 && tabAfterMove(TabMove::Next, -1, 0) == -1);

}  // namespace dlg
