#pragma once
// What a screen reader announces for a control: its role, its name and,
// for a list, its value and whether it is open. The layer decides them from
// the template; a backend hands them to its platform's accessibility
// interface as they are.

#include <cstddef>
#include <optional>
#include <string_view>

#include "dialog/dialog_template.h"

namespace dlg {

enum class ScreenReaderRole {
    PushButton,
    CheckBox,
    Text,  // a box the player types into
    ComboBox,
    StaticText,
    Grouping,
    PageTabList,
    Separator,
};

constexpr ScreenReaderRole screenReaderRole(ControlKind kind) {
    switch (kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: return ScreenReaderRole::PushButton;
        case ControlKind::CheckBox: return ScreenReaderRole::CheckBox;
        case ControlKind::Edit: return ScreenReaderRole::Text;
        case ControlKind::DropDownList: return ScreenReaderRole::ComboBox;
        case ControlKind::Static: return ScreenReaderRole::StaticText;
        case ControlKind::GroupBox: return ScreenReaderRole::Grouping;
        case ControlKind::TabControl: return ScreenReaderRole::PageTabList;
        case ControlKind::Rule: return ScreenReaderRole::Separator;
    }
    return ScreenReaderRole::StaticText;
}

// The name a backend gives a control, or nothing where the control's own text
// names it (a button, a check box, a label, a frame: the platform reads that
// text as it stands, also after the program changed it). What the player
// fills in or picks is named by the template, since the label before it may
// stand for a whole row or column of boxes; a box without a name is heard by
// its value. A tab control (whose tabs carry their titles) and a rule have no
// name.
constexpr std::optional<std::string_view> screenReaderName(const ControlTemplate& control) {
    switch (control.kind) {
        case ControlKind::Edit:
        case ControlKind::DropDownList: return control.accessibleName;
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
        case ControlKind::CheckBox:
        case ControlKind::Static:
        case ControlKind::GroupBox: return std::nullopt;
        case ControlKind::TabControl:
        case ControlKind::Rule: return std::string_view{};
    }
    return std::nullopt;
}

// The label that shows a control's name, by template index: the static text
// just before the control whose text is the name. A platform that can name
// a control by a label names it by that one, so that the name is heard once,
// as the label's. (A label before a box or a list may stand for a whole row
// or column of them, and then names none.)
constexpr std::optional<std::size_t> screenReaderLabel(const DialogTemplate& dialog, std::size_t index) {
    if (index == 0 || index >= dialog.controls.size()) return std::nullopt;
    const ControlTemplate& label = dialog.controls[index - 1];
    const std::optional<std::string_view> name = screenReaderName(dialog.controls[index]);
    if (label.kind != ControlKind::Static || !name || name->empty() || label.text != *name) return std::nullopt;
    return index - 1;
}

// The group box a control that takes the keys lies in, by template index:
// the smallest frame with a caption around the control's top left corner (a list's height
// is its open height, which may reach past the frame). A reader hears the
// frame's caption with the control, since the controls are the frame's
// siblings, not its children.
constexpr std::optional<std::size_t> screenReaderGroup(const DialogTemplate& dialog, std::size_t index) {
    if (index >= dialog.controls.size()) return std::nullopt;
    const ControlTemplate& c = dialog.controls[index];
    if (c.kind == ControlKind::Static || c.kind == ControlKind::GroupBox || c.kind == ControlKind::Rule)
        return std::nullopt;
    std::optional<std::size_t> found;
    for (std::size_t g = 0; g < dialog.controls.size(); ++g) {
        const ControlTemplate& frame = dialog.controls[g];
        const bool around = frame.kind == ControlKind::GroupBox && !frame.text.empty() && c.x >= frame.x &&
                            c.y >= frame.y && c.x < frame.x + frame.cx && c.y < frame.y + frame.cy;
        if (around && (!found || frame.cx * frame.cy < dialog.controls[*found].cx * dialog.controls[*found].cy))
            found = g;
    }
    return found;
}

// What a screen reader hears besides a control's name. A list is heard by its
// selected row, wherever a reader looks for it: as the list's value and text,
// as the selected one of its rows, and whether its rows are open (expanded)
// or closed (collapsed); no row selected is heard as an empty value. The
// other controls' values are what their platform's classes report of them
// anyway: the text typed into a box, a check box's mark.
enum class ScreenReaderValue {
    OwnState,
    SelectedRow,
};

constexpr ScreenReaderValue screenReaderValue(ControlKind kind) {
    return kind == ControlKind::DropDownList ? ScreenReaderValue::SelectedRow : ScreenReaderValue::OwnState;
}

}  // namespace dlg
