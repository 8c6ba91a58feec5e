#pragma once
// Where the focus goes in the page-and-keys window (page_keys_dialog.h), step
// by step: the first stop when it opens, Tab and Shift+Tab round the window
// and its shown page, after a message box, past a disabled control and a
// hidden page. The table alone, without GoogleTest: the browser's test module
// hands it to the page's test (focus_rule.h plays it on the other backends).

#include <string_view>

#include "page_keys_dialog.h"

namespace focusrule {

enum class Owner { Window, FirstPage, SecondPage };

struct Stop {
    Owner owner;
    int id;
    bool operator==(const Stop&) const = default;
};

enum class Step {
    Open,         // the window has just opened
    Tab,          // Tab
    ShiftTab,     // Shift+Tab
    MessageBox,   // the program shows a message box, which the player closes
    DisableEdit,  // the program disables the window's edit
    SwapPages,    // the program hides the first page and shows the second
};

struct Case {
    Step step;
    Stop focus;  // where the focus is after the step
    std::string_view why;
};

using namespace pagekeys;
inline constexpr Case kCases[] = {
    {Step::Open, {Owner::Window, kEdit}, "the first control that takes the focus, not the frame marked as a stop"},
    {Step::Tab, {Owner::Window, kTabs}, "the next stop"},
    {Step::Tab, {Owner::FirstPage, kButton}, "the shown page's stops right after its tab control"},
    {Step::Tab, {Owner::FirstPage, kPageEdit}, "the page's next stop"},
    {Step::Tab, {Owner::Window, kButton}, "back in the window after the page"},
    {Step::Tab, {Owner::Window, kEdit}, "past the button that is no stop, round to the start"},
    {Step::ShiftTab, {Owner::Window, kButton}, "Shift+Tab round from the start to the end"},
    {Step::ShiftTab, {Owner::FirstPage, kPageEdit}, "Shift+Tab into the page from its end"},
    {Step::MessageBox, {Owner::FirstPage, kPageEdit}, "back where it was when the box closes"},
    {Step::DisableEdit, {Owner::FirstPage, kPageEdit}, "disabling another control moves nothing"},
    {Step::Tab, {Owner::Window, kButton}, "on"},
    {Step::Tab, {Owner::Window, kTabs}, "past the disabled edit"},
    {Step::SwapPages, {Owner::Window, kTabs}, "showing another page moves nothing"},
    {Step::Tab, {Owner::SecondPage, kButton}, "into the page now shown, not the hidden one"},
    {Step::ShiftTab, {Owner::Window, kTabs}, "back"},
    {Step::ShiftTab, {Owner::Window, kButton}, "round from the first stop to the last, past the disabled edit"},
};

inline Owner ownerOf(const PageKeysDialog& dialog, const dlg::CDialog* owner) {
    if (owner == &dialog.first) return Owner::FirstPage;
    if (owner == &dialog.second) return Owner::SecondPage;
    return Owner::Window;
}

// The steps the program takes (the others are the player's keys).
inline void takeProgramStep(PageKeysDialog& dialog, Step step) {
    switch (step) {
        case Step::MessageBox: dialog.MessageBox("m"); break;
        case Step::DisableEdit: dialog.EnableItem(kEdit, false); break;
        case Step::SwapPages:
            dialog.first.ShowWindow(dlg::Visibility::Hidden);
            dialog.second.ShowWindow(dlg::Visibility::Shown);
            break;
        case Step::Open:
        case Step::Tab:
        case Step::ShiftTab: break;
    }
}

}  // namespace focusrule
