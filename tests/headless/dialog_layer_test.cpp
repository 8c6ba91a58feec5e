// The dialog layer's own rules: reading numbers out of edits, and the keys.

#include <gtest/gtest.h>

#include <array>

#include "dialog/dialog.h"
#include "dialog/headless/headless_backend.h"

namespace {

TEST(ParseUnsigned, ReadsDigitsBetweenBlanksAndSaturates) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> value;
    };
    const Case cases[] = {
        {"0", 0u},
        {"  42\t", 42u},
        {"\t 007 ", 7u},
        {"4294967295", 4294967295u},
        {"4294967296", 4294967295u},
        {"99999999999999999999999", 4294967295u},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1 2", std::nullopt},
        {"12a", std::nullopt},
        {"１２", std::nullopt},  // full-width digits are not digits here
    };
    for (const Case& c : cases) EXPECT_EQ(dlg::parseUnsigned(c.text), c.value) << '"' << c.text << '"';
}

// A dialog with an edit, a push button and a default button, to see where
// Enter and Esc go.
constexpr std::array kControls{
    dlg::ControlTemplate{10, dlg::ControlKind::Edit, 0, 0, 10, 10, {}, dlg::style::TabStop},
    dlg::ControlTemplate{11, dlg::ControlKind::PushButton, 0, 20, 10, 10, "a", dlg::style::TabStop},
    dlg::ControlTemplate{12, dlg::ControlKind::DefPushButton, 0, 40, 10, 10, "b", dlg::style::TabStop},
};
constexpr dlg::DialogTemplate kKeysDialog{1, dlg::DialogKind::Modal, "keys", 100, 100, kControls};

class KeysDialog : public dlg::CDialog {
public:
    KeysDialog() : CDialog(kKeysDialog) {}
    std::vector<int> commands;

protected:
    void OnCommand(int id) override {
        commands.push_back(id);
        CDialog::OnCommand(id);
    }
};

TEST(DialogKeys, EnterPressesTheFocusedButtonElseTheDefaultOneAndEscapeCancels) {
    dlg::headless::HeadlessBackend backend;
    dlg::setBackend(&backend);
    KeysDialog dialog;
    auto& window = backend.open(dialog);
    EXPECT_EQ(window.focusedControl(), 10);
    window.pressEnter();
    window.click(11);
    window.pressEnter();
    window.setEnabled(11, false);
    window.pressEnter();
    window.pressEscape();
    EXPECT_EQ(dialog.commands, (std::vector<int>{12, 11, 11, dlg::IDCANCEL}));
    EXPECT_EQ(window.result(), dlg::IDCANCEL);
    dlg::setBackend(nullptr);
}

}  // namespace
