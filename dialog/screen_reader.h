#pragma once
// What a screen reader announces for a control: its role, its name and,
// for a list, its value and whether it is open. The layer decides them from
// the template; a backend hands them to its platform's accessibility
// interface as they are.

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
