#pragma once
// Dialog templates as data: the window's caption, size and font, and every
// control with its id, kind, place and size in dialog units, text and styles.
// The controls stand in template order, which is also the tab order.

#include <span>
#include <string_view>

namespace dlg {

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDC_STATIC = -1;  // labels, frames and other controls nobody reaches by id

enum class ControlKind {
    PushButton,
    DefPushButton,  // the button Enter presses when no other button has the focus
    CheckBox,       // toggles itself when clicked
    Edit,
    DropDownList,  // a list to pick from; no typing
    Static,
    GroupBox,
    TabControl,
    Rule,  // a black horizontal line
};

// Control styles, combined with |.
namespace style {
inline constexpr unsigned Digits = 1u << 0;      // an edit that takes only digits as typed
inline constexpr unsigned RightAlign = 1u << 1;  // an edit's text sits at the right
inline constexpr unsigned ReadOnly = 1u << 2;
inline constexpr unsigned Sorted = 1u << 3;  // a list keeps its rows sorted
inline constexpr unsigned Disabled = 1u << 4;
inline constexpr unsigned TabStop = 1u << 5;
inline constexpr unsigned AutoHScroll = 1u << 6;  // an edit scrolls sideways
inline constexpr unsigned VScroll = 1u << 7;      // a list has a vertical scroll bar
inline constexpr unsigned Multiline = 1u << 8;    // a static text of several lines
// Nine styles, nine bits: no two share one.
static_assert((Digits | RightAlign | ReadOnly | Sorted | Disabled | TabStop | AutoHScroll | VScroll | Multiline) ==
              (1u << 9) - 1);
}  // namespace style

struct ControlTemplate {
    int id;
    ControlKind kind;
    int x, y, cx, cy;  // dialog units
    std::string_view text = {};
    unsigned styles = 0;
    std::span<const std::string_view> rows = {};  // a drop-down list's rows, filled when the dialog initialises
    std::string_view accessibleName = {};         // what a screen reader announces for an edit or a list
};

enum class DialogKind {
    Modal,  // a top-level window with caption, system menu and modal frame
    Child,  // a borderless page inside another window's control
};

struct DialogTemplate {
    int id;
    DialogKind kind;
    std::string_view caption;
    int cx, cy;  // dialog units
    std::span<const ControlTemplate> controls;
    std::string_view font = "宋体";
    int pointSize = 9;
};

// A dialog font's base units: a dialog unit is a quarter of `x` wide and an
// eighth of `y` high (dialog_rules.h converts them to pixels). No defaults:
// the classic units below are the one place they are written.
struct BaseUnits {
    int x;
    int y;
};
inline constexpr BaseUnits kClassicBaseUnits{6, 12};  // the 9-point dialog font the layouts were drawn for

// The width of a one-line text in dialog units in the 9-point dialog font: a
// Latin character is 4 units wide, a Chinese one (any non-ASCII) 8.
constexpr int textWidth(std::string_view text) {
    int width = 0;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            width += 4;
        else if (byte >= 0xC0)
            width += 8;
    }
    return width;
}

// A label: a static text just as wide as its text.
constexpr ControlTemplate label(int x, int y, std::string_view text) {
    return {IDC_STATIC, ControlKind::Static, x, y, textWidth(text), 8, text};
}

constexpr const ControlTemplate* findControl(const DialogTemplate& dialog, int id) {
    for (const ControlTemplate& control : dialog.controls) {
        if (control.id == id && id != IDC_STATIC) return &control;
    }
    return nullptr;
}

// Ids are unique within a template, apart from IDC_STATIC.
constexpr bool idsUnique(std::span<const ControlTemplate> controls) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            if (controls[i].id != IDC_STATIC && controls[i].id == controls[j].id) return false;
        }
    }
    return true;
}

}  // namespace dlg
