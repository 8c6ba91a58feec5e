#include "dialog/narrow_layout.h"

#include <algorithm>

#include "dialog/screen_reader.h"

namespace dlg {
namespace {

bool isField(ControlKind kind) { return kind == ControlKind::Edit || kind == ControlKind::DropDownList; }

// A static text that some field's name contains is that field's label.
bool namesAField(std::string_view text, std::span<const ControlTemplate> controls) {
    if (text.empty()) return false;
    return std::any_of(controls.begin(), controls.end(), [text](const ControlTemplate& c) {
        return isField(c.kind) && c.accessibleName.find(text) != std::string_view::npos;
    });
}

// A line drawn with underscores or dashes.
bool isDrawnLine(std::string_view text) {
    return !text.empty() && text.find_first_not_of("_-") == std::string_view::npos;
}

// By the top left corner: a list's template height holds its opened rows,
// which may reach out of the group box.
bool inside(const ControlTemplate& c, const ControlTemplate& group) {
    return c.x >= group.x && c.x < group.x + group.cx && c.y >= group.y && c.y < group.y + group.cy;
}

// The group box a control lies inside, or none.
const ControlTemplate* groupOf(const ControlTemplate& c, std::span<const ControlTemplate> controls) {
    for (const ControlTemplate& g : controls) {
        if (g.kind == ControlKind::GroupBox && &g != &c && inside(c, g)) return &g;
    }
    return nullptr;
}

NarrowRow rowOf(std::size_t index, const ControlTemplate& c, std::span<const ControlTemplate> controls,
                WindowRole role);

// A group box that no row of the column lies inside.
bool isEmptyGroup(const ControlTemplate& group, std::span<const ControlTemplate> controls, WindowRole role) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const NarrowPlace place = rowOf(i, controls[i], controls, role).place;
        const bool inColumn =
            place != NarrowPlace::Buttons && place != NarrowPlace::Omitted && place != NarrowPlace::Heading;
        if (inColumn && groupOf(controls[i], controls) == &group) return false;
    }
    return true;
}

NarrowRow rowOf(std::size_t index, const ControlTemplate& c, std::span<const ControlTemplate> controls,
                WindowRole role) {
    switch (c.kind) {
        case ControlKind::TabControl: return {index, NarrowPlace::Tabs, {}};
        case ControlKind::Edit:
        case ControlKind::DropDownList:  // labelled with what a screen reader hears
            return {index, NarrowPlace::Field, screenReaderName(c).value_or(std::string_view{})};
        case ControlKind::CheckBox: return {index, NarrowPlace::Own, c.text};
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
            return {index, role == WindowRole::TopLevel ? NarrowPlace::Buttons : NarrowPlace::Own, c.text};
        case ControlKind::GroupBox:  // a frame without a title is only drawn
            return {index, c.text.empty() ? NarrowPlace::Omitted : NarrowPlace::Heading, c.text};
        case ControlKind::Rule: return {index, NarrowPlace::Omitted, {}};
        case ControlKind::Static: break;
    }
    const bool omitted = namesAField(c.text, controls) || isDrawnLine(c.text);
    return {index, omitted ? NarrowPlace::Omitted : NarrowPlace::Text, c.text};
}

}  // namespace

std::vector<NarrowRow> narrowLayout(const DialogTemplate& dialog, WindowRole role) {
    const std::span<const ControlTemplate> controls = dialog.controls;
    std::vector<NarrowRow> column, omitted, buttons;
    const ControlTemplate* currentGroup = nullptr;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const NarrowRow row = rowOf(i, controls[i], controls, role);
        switch (row.place) {
            case NarrowPlace::Buttons: buttons.push_back(row); continue;
            case NarrowPlace::Omitted: omitted.push_back(row); continue;
            case NarrowPlace::Heading:
                // Placed above its first row, below; one with no row inside
                // it shows where it stands.
                if (isEmptyGroup(controls[i], controls, role)) {
                    column.push_back(row);
                    currentGroup = nullptr;
                }
                continue;
            default: break;
        }
        // A heading goes above each run of rows inside its group box.
        const ControlTemplate* group = groupOf(controls[i], controls);
        if (group != nullptr && group != currentGroup && !group->text.empty()) {
            column.push_back({static_cast<std::size_t>(group - controls.data()), NarrowPlace::Heading, group->text});
        }
        currentGroup = group;
        column.push_back(row);
    }
    std::stable_sort(buttons.begin(), buttons.end(), [&](const NarrowRow& a, const NarrowRow& b) {
        return controls[a.control].x < controls[b.control].x;
    });
    column.insert(column.end(), omitted.begin(), omitted.end());
    column.insert(column.end(), buttons.begin(), buttons.end());
    return column;
}

}  // namespace dlg
