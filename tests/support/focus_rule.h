#pragma once
// Every backend's test plays the steps of focus_cases.h on its real window
// and reads where its platform put the focus.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "focus_cases.h"

namespace focusrule {

inline void PrintTo(const Stop& stop, std::ostream* out) {
    static const char* const kOwners[] = {"window", "first page", "second page"};
    *out << kOwners[static_cast<int>(stop.owner)] << ' ' << stop.id;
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
        if (c.step == Step::Tab) player.press(dlg::TabKey::Forward);
        if (c.step == Step::ShiftTab) player.press(dlg::TabKey::Backward);
        takeProgramStep(dialog, c.step);
        EXPECT_EQ(player.focus(), std::optional<Stop>(c.focus)) << c.why;
    }
}

}  // namespace focusrule
