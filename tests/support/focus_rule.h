#pragma once
// Where the focus goes in the page-and-keys window (page_keys_dialog.h), step
// by step: the first stop when it opens, Tab and Shift+Tab round the window
// and its shown page, after a message box, past a disabled control and a
// hidden page. Every backend's test plays the same steps on its real window
// and reads where its platform put the focus.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string_view>

#include "page_keys_dialog.h"

namespace focusrule {

enum class Owner { Window, FirstPage, SecondPage };

struct Stop {
    Owner owner;
    int id;
    bool operator==(const Stop&) const = default;
};

inline void PrintTo(const Stop& stop, std::ostream* out) {
    static const char* const kOwners[] = {"window", "first page", "second page"};
    *out << kOwners[static_cast<int>(stop.owner)] << ' ' << stop.id;
}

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

// What a backend's test does as the player, and where its platform says the
// focus is (nothing when no control of the window has it).
class Player {
public:
    virtual ~Player() = default;
    virtual void press(dlg::TabKey key) = 0;
    virtual std::optional<Stop> focus() = 0;
};

// Plays every step on `dialog`, whose window has just opened.
inline void play(PageKeysDialog& dialog, Player& player) {
    for (const Case& c : kCases) {
        switch (c.step) {
            case Step::Open: break;
            case Step::Tab: player.press(dlg::TabKey::Forward); break;
            case Step::ShiftTab: player.press(dlg::TabKey::Backward); break;
            case Step::MessageBox: dialog.MessageBox("m"); break;
            case Step::DisableEdit: dialog.EnableItem(kEdit, false); break;
            case Step::SwapPages:
                dialog.first.ShowWindow(dlg::Visibility::Hidden);
                dialog.second.ShowWindow(dlg::Visibility::Shown);
                break;
        }
        EXPECT_EQ(player.focus(), std::optional<Stop>(c.focus)) << c.why;
    }
}

}  // namespace focusrule
