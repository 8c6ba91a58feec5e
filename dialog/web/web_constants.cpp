/*
 * Builds the one JSON object the page reads before its first window. Each table of names and
 * numbers becomes a JSON object keyed by name, and each control kind's number is paired with the
 * ARIA role of its screen-reader role. The page takes every number, text and size from this
 * object, so the tables here are where the page's names meet the layer's enums.
 */
#include "dialog/web/web_constants.h"

#include <string_view>
#include <utility>

#include "dialog/dialog_rules.h"
#include "dialog/narrow_layout.h"
#include "dialog/screen_reader.h"

namespace dlg::web {
namespace {

constexpr std::pair<std::string_view, ControlKind> kKinds[] = {
    {"PushButton", ControlKind::PushButton},
    {"DefPushButton", ControlKind::DefPushButton},
    {"CheckBox", ControlKind::CheckBox},
    {"Edit", ControlKind::Edit},
    {"DropDownList", ControlKind::DropDownList},
    {"Static", ControlKind::Static},
    {"GroupBox", ControlKind::GroupBox},
    {"TabControl", ControlKind::TabControl},
    {"Rule", ControlKind::Rule},
};
// The count of rows must equal Rule's number plus one, so a kind inserted before Rule with no row
// here raises Rule's number and stops the build.
static_assert(std::size(kKinds) == static_cast<std::size_t>(ControlKind::Rule) + 1);

constexpr std::pair<std::string_view, unsigned> kStyles[] = {
    {"Digits", style::Digits},     {"RightAlign", style::RightAlign}, {"ReadOnly", style::ReadOnly},
    {"Disabled", style::Disabled}, {"Multiline", style::Multiline},
};

constexpr std::pair<std::string_view, int> kTraits[] = {
    {"InTabCycle", trait::InTabCycle},
    {"ReportsClicks", trait::ReportsClicks},
};

// The keys on a row of tabs (KeyboardEvent.key) and the move each makes;
// Space presses the focused tab, as a click on it does.
constexpr std::pair<std::string_view, TabMove> kTabKeys[] = {
    {"ArrowLeft", TabMove::Previous},
    {"ArrowRight", TabMove::Next},
    {"Home", TabMove::First},
    {"End", TabMove::Last},
};
// A single space, the value KeyboardEvent.key gives for the space bar.
constexpr std::string_view kTabPressKey = " ";

constexpr std::pair<std::string_view, NarrowPlace> kPlaces[] = {
    {"Tabs", NarrowPlace::Tabs},       {"Field", NarrowPlace::Field}, {"Own", NarrowPlace::Own},
    {"Heading", NarrowPlace::Heading}, {"Text", NarrowPlace::Text},   {"Buttons", NarrowPlace::Buttons},
    {"Omitted", NarrowPlace::Omitted},
};
// Holds the places to their enum in the same way as the kinds above: a place inserted before
// Omitted with no row here stops the build.
static_assert(std::size(kPlaces) == static_cast<std::size_t>(NarrowPlace::Omitted) + 1);

// The ARIA role of each screen-reader role; a static text is plain text.
constexpr std::string_view ariaRole(ScreenReaderRole role) {
    switch (role) {
        case ScreenReaderRole::PushButton: return "button";
        case ScreenReaderRole::CheckBox: return "checkbox";
        case ScreenReaderRole::Text: return "textbox";
        case ScreenReaderRole::ComboBox: return "combobox";
        // An empty role, which the page takes as plain text with no role attribute.
        case ScreenReaderRole::StaticText: return "";
        case ScreenReaderRole::Grouping: return "group";
        case ScreenReaderRole::PageTabList: return "tablist";
        case ScreenReaderRole::Separator: return "separator";
    }
    // Reached only by a value outside the listed roles.
    return "";
}

// Our own texts hold no quote nor backslash to escape.
std::string jsonQuoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Each entry becomes "name":number, with a comma before every entry after the first, since the
// size passes 1 once anything follows the brace; kTraits gives {"InTabCycle":1,"ReportsClicks":2}.
template <class Table>
std::string object(const Table& table) {
    std::string json = "{";
    for (const auto& [name, value] : table) {
        if (json.size() > 1) json += ",";
        json += jsonQuoted(name) + ":" + std::to_string(static_cast<int>(value));
    }
    return json + "}";
}

}  // namespace

std::string pageConstants() {
    std::string roles;
    // JSON keys are texts: the page reads a kind's role as role[kind].
    roles = "{";
    // Keys are the kind numbers written as texts, so a kind whose screen-reader role is PushButton
    // appears as its number in quotes mapped to "button".
    for (std::size_t i = 0; i < std::size(kKinds); ++i) {
        if (i > 0) roles += ",";
        roles += jsonQuoted(std::to_string(static_cast<int>(kKinds[i].second))) + ":" +
                 jsonQuoted(ariaRole(screenReaderRole(kKinds[i].second)));
    }
    roles += "}";
    // The sizes nest under "px", so the closing "}}" ends first that object and then the whole
    // one.
    return "{\"Kind\":" + object(kKinds) + ",\"Style\":" + object(kStyles) + ",\"Trait\":" + object(kTraits) +
           ",\"Place\":" + object(kPlaces) + ",\"tabKeys\":" + object(kTabKeys) +
           ",\"tabPressKey\":" + jsonQuoted(kTabPressKey) + ",\"IDC_STATIC\":" + std::to_string(IDC_STATIC) +
           ",\"role\":" + roles + ",\"okText\":" + jsonQuoted(kMessageBoxOkText) +
           ",\"dropHint\":" + jsonQuoted(kDropHintText) + ",\"px\":{\"touchTarget\":" + std::to_string(kTouchTargetPx) +
           ",\"touchText\":" + std::to_string(kTouchTextPx) + ",\"windowFrame\":" + std::to_string(kWindowFramePx) +
           ",\"pageMargin\":" + std::to_string(kPageMarginPx) + ",\"tabInset\":" + std::to_string(kTabInsetPx) +
           ",\"tabWidth\":" + std::to_string(kTabWidthPx) + ",\"tabHeight\":" + std::to_string(kTabHeightPx) +
           ",\"tabRaise\":" + std::to_string(kTabRaisePx) + "}}";
}

}  // namespace dlg::web
