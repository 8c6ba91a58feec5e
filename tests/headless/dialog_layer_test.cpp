// The dialog layer's own rules: reading numbers out of edits, the keys, and
// the sizes every backend draws.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <span>
#include <stdexcept>
#include <string>

#include "boyeditor/boy_templates.h"
#include "dialog/dialog.h"
#include "dialog/headless/headless_backend.h"
#include "dialog/screen_reader.h"
#include "focus_rule.h"
#include "list_rows.h"
#include "page_keys_dialog.h"
#include "screen_reader_table.h"

namespace dialog_layer_test {

// Two controls of a template may not share an id, wherever they stand; only
// static texts share theirs.
constexpr dlg::ControlTemplate kNeighboursShareAnId[] = {{7, dlg::ControlKind::Edit, 0, 0, 1, 1},
                                                         {7, dlg::ControlKind::Edit, 0, 0, 1, 1}};
constexpr dlg::ControlTemplate kFarApartShareAnId[] = {{7, dlg::ControlKind::Edit, 0, 0, 1, 1},
                                                       {8, dlg::ControlKind::Edit, 0, 0, 1, 1},
                                                       {7, dlg::ControlKind::Edit, 0, 0, 1, 1}};
constexpr dlg::ControlTemplate kStaticTextsShareTheirs[] = {{dlg::IDC_STATIC, dlg::ControlKind::Static, 0, 0, 1, 1},
                                                            {dlg::IDC_STATIC, dlg::ControlKind::Static, 0, 0, 1, 1}};
static_assert(!dlg::idsUnique(kNeighboursShareAnId) && !dlg::idsUnique(kFarApartShareAnId) &&
              dlg::idsUnique(kStaticTextsShareTheirs));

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
// Enter and Esc go, and a check box, a list and a label, to see which clicks
// are commands.
constexpr std::array kControls{
    dlg::ControlTemplate{10, dlg::ControlKind::Edit, 0, 0, 10, 10, {}, dlg::style::TabStop},
    dlg::ControlTemplate{11, dlg::ControlKind::PushButton, 0, 20, 10, 10, "a", dlg::style::TabStop},
    dlg::ControlTemplate{12, dlg::ControlKind::DefPushButton, 0, 40, 10, 10, "b", dlg::style::TabStop},
    dlg::ControlTemplate{13, dlg::ControlKind::CheckBox, 0, 60, 10, 10, "c", dlg::style::TabStop},
    dlg::ControlTemplate{14, dlg::ControlKind::DropDownList, 20, 0, 10, 40, {}, dlg::style::TabStop},
    dlg::ControlTemplate{15, dlg::ControlKind::Static, 20, 60, 10, 10, "d"},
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

// A click on a push button or a check box is a command to the dialog; one on
// an edit, a list or a label is none.
TEST(DialogClicks, OnlyPushButtonsAndCheckBoxesMakeCommands) {
    dlg::headless::HeadlessBackend backend;
    dlg::setBackend(&backend);
    KeysDialog dialog;
    auto& window = backend.open(dialog);
    for (const int id : {10, 11, 12, 13, 14, 15}) window.click(id);
    EXPECT_EQ(dialog.commands, (std::vector<int>{11, 12, 13}));
    EXPECT_EQ(window.focusedControl(), 14);  // a label takes no focus
    dlg::setBackend(nullptr);
}

// Tab goes round the window and its shown page, the page's stops after the
// tab control; a disabled control and a hidden page are passed by. Enter on
// a page's button presses no button of the window.
TEST(DialogKeys, TabGoesRoundTheWindowAndItsShownPageAndEnterOnAPageIsNoButtonOfTheWindow) {
    using namespace pagekeys;
    using Stop = dlg::TabStop;
    dlg::headless::HeadlessBackend backend;
    dlg::setBackend(&backend);
    PageKeysDialog dialog;
    auto& window = backend.open(dialog);
    dlg::CDialog* const host = &dialog;
    EXPECT_EQ(
        dialog.tabCycle(),
        (std::vector<Stop>{
            {host, kEdit}, {host, kTabs}, {&dialog.first, kButton}, {&dialog.first, kPageEdit}, {host, kButton}}));

    const auto focused = [&] {
        const auto* owner = backend.focusedWindow();
        return Stop{owner != nullptr ? &owner->dialog() : nullptr, owner != nullptr ? owner->focusedControl() : 0};
    };
    std::vector<Stop> walked{focused()};
    for (int i = 0; i < 5; ++i) {
        window.pressTabKey();
        walked.push_back(focused());
    }
    EXPECT_EQ(walked, (std::vector<Stop>{{host, kEdit},
                                         {host, kTabs},
                                         {&dialog.first, kButton},
                                         {&dialog.first, kPageEdit},
                                         {host, kButton},
                                         {host, kEdit}}));
    backend.windowOf(dialog.first).setText(kPageEdit, "42");
    window.pressTabKey(dlg::headless::TabKey::Backward);
    EXPECT_EQ(focused(), (Stop{host, kButton}));
    window.pressTabKey(dlg::headless::TabKey::Backward);
    EXPECT_EQ(focused(), (Stop{&dialog.first, kPageEdit}));
    EXPECT_EQ(backend.windowOf(dialog.first).control(kPageEdit).selectionEnd,
              2);  // an edit reached so is selected whole

    dialog.first.ShowWindow(dlg::Visibility::Hidden);
    dialog.second.ShowWindow(dlg::Visibility::Shown);
    window.setEnabled(kEdit, false);
    EXPECT_EQ(
        dialog.tabCycle(),
        (std::vector<Stop>{{host, kTabs}, {&dialog.second, kButton}, {&dialog.second, kPageEdit}, {host, kButton}}));

    window.click(kButton);
    window.pressEnter();
    backend.windowOf(dialog.second).click(kButton);
    backend.windowOf(dialog.second).pressEnter();
    EXPECT_EQ(dialog.commands, (std::vector<int>{kButton, kButton, dlg::IDOK}));
    EXPECT_EQ(window.result(), dlg::IDOK);

    // A page that ends is hidden, and leaves the cycle.
    dialog.second.EndDialog(dlg::IDOK);
    EXPECT_EQ(dialog.tabCycle(), (std::vector<Stop>{{host, kTabs}, {host, kButton}}));
    dlg::setBackend(nullptr);
}

// A program that forgot to set its backend is told so, not crashed.
TEST(DialogBackend, ADialogWithoutABackendSaysSo) {
    dlg::setBackend(nullptr);
    dlg::CDialog dialog(pagekeys::kWindow);
    try {
        dialog.DoModal();
        ADD_FAILURE() << "DoModal ran without a backend";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "no window system backend was set");
    }
}

class HeadlessFocusPlayer : public focusrule::Player {
public:
    HeadlessFocusPlayer(dlg::headless::HeadlessBackend& backend, const pagekeys::PageKeysDialog& dialog)
        : m_backend(backend), m_dialog(dialog) {}
    void press(dlg::TabKey key) override { m_backend.windowOf(m_dialog).pressTabKey(key); }
    std::optional<focusrule::Stop> focus() override {
        const auto* owner = m_backend.focusedWindow();
        if (owner == nullptr) return std::nullopt;
        return focusrule::Stop{focusrule::ownerOf(m_dialog, &owner->dialog()), owner->focusedControl()};
    }

private:
    dlg::headless::HeadlessBackend& m_backend;
    const pagekeys::PageKeysDialog& m_dialog;
};

TEST(DialogKeys, TheFocusGoesWhereTheLayerSays) {
    dlg::headless::HeadlessBackend backend;
    dlg::setBackend(&backend);
    pagekeys::PageKeysDialog dialog;
    backend.open(dialog);
    HeadlessFocusPlayer player(backend, dialog);
    focusrule::play(dialog, player);
    dlg::setBackend(nullptr);
}

TEST(DialogLists, ASortedListShowsItsRowsInByteOrderAndNoRowPastTheEnds) {
    dlg::headless::HeadlessBackend backend;
    dlg::setBackend(&backend);
    dlg::CDialog dialog(listrows::kDialog);
    auto& window = backend.open(dialog);
    listrows::check(
        dialog, [&](int id) { return window.rows(id); }, [&](int id) { return window.control(id).selectedRow; });
    // The player cannot pick a row that is not there either.
    EXPECT_FALSE(window.pick(listrows::kSorted, 10));
    EXPECT_FALSE(window.pick(listrows::kSorted, -1));
    EXPECT_TRUE(window.pick(listrows::kSorted, 9));
    dlg::setBackend(nullptr);
}

TEST(DialogUnits, PixelsAreRoundedHalfAwayFromZeroAtTheDisplaysDpi) {
    struct Case {
        dlg::DialogScale scale;
        int dialogUnits;
        int x, y;
    };
    const Case cases[] = {
        {{{6, 12}, 96}, 31, 47, 47},                                 // 46.5 and 46.5
        {{{6, 12}, 96}, 7, 11, 11},                                  // 10.5
        {{{6, 13}, 96}, 7, 11, 11},                                  // 11.375
        {{{6, 12}, 144}, 247, 556, 556},                             // 555.75
        {{{6, 12}, 192}, 5, 15, 15},     {{{7, 15}, 120}, 3, 7, 7},  // 6.5625 and 7.03
        {{{6, 12}, 96}, -31, -47, -47},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.scale.x(c.dialogUnits), c.x) << c.dialogUnits << " at " << c.scale.dpi;
        EXPECT_EQ(c.scale.y(c.dialogUnits), c.y) << c.dialogUnits << " at " << c.scale.dpi;
    }
    EXPECT_EQ((dlg::DialogScale{{6, 12}, 144}.pixels(17)), 26);  // 25.5
    EXPECT_EQ((dlg::DialogScale{{6, 12}, 120}.pixels(2)), 3);    // 2.5
    // A window's client area from its origin: 130 by 116 units at 144 DPI.
    EXPECT_EQ((dlg::DialogScale{{6, 12}, 144}.rectOf(pagekeys::kWindow)), (dlg::Rect{0, 0, 293, 261}));
}

// The rows an opened list shows: what fits of the template's height below
// the closed box, inside the border; one at least.
TEST(DialogUnits, AnOpenedListShowsTheWholeRowsBelowItsClosedBox) {
    const auto list = [](int cy) { return dlg::ControlTemplate{1, dlg::ControlKind::DropDownList, 0, 0, 50, cy}; };
    EXPECT_EQ(dlg::openListRows(list(100), {}, {21, 13, 1}), 9);               // (150 - 21 - 2) / 13
    EXPECT_EQ(dlg::openListRows(list(100), {{6, 12}, 144}, {32, 19, 1}), 10);  // (225 - 32 - 2) / 19 = 10.05
    EXPECT_EQ(dlg::openListRows(list(100), {}, {21, 16, 1}), 7);               // (150 - 21 - 2) / 16 = 7.94
    EXPECT_EQ(dlg::openListRows(list(60), {}, {21, 12, 0}), 5);                // (90 - 21) / 12 = 5.75
    EXPECT_EQ(dlg::openListRows(list(12), {}, {21, 13, 1}), 1);
    EXPECT_EQ(dlg::openListRows(list(100), {}, {21, 0, 1}), 1);
}


// The label a control is named by and the frame it lies in, by the layer's
// rules, for every control of a template that has an id.
std::map<int, std::pair<std::string, std::string>> labelsAndFrames(const dlg::DialogTemplate& dialog) {
    std::map<int, std::pair<std::string, std::string>> found;
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        if (dialog.controls[i].id == dlg::IDC_STATIC) continue;
        const auto label = dlg::screenReaderLabel(dialog, i);
        const auto frame = dlg::screenReaderGroup(dialog, i);
        found[dialog.controls[i].id] = {std::string(label ? dialog.controls[*label].text : ""),
                                        std::string(frame ? dialog.controls[*frame].text : "")};
    }
    return found;
}


// The frame a control is heard with, worked out at compile time: the smallest
// frame with a caption around its top left corner, edges included; a frame
// without a caption is no frame to hear.
constexpr std::array kFramed{
    dlg::ControlTemplate{dlg::IDC_STATIC, dlg::ControlKind::GroupBox, 0, 0, 100, 60, "外框"},
    dlg::ControlTemplate{1, dlg::ControlKind::Edit, 4, 10, 40, 12},
    dlg::ControlTemplate{dlg::IDC_STATIC, dlg::ControlKind::GroupBox, 0, 30, 60, 30, "内框"},
    dlg::ControlTemplate{2, dlg::ControlKind::Edit, 0, 30, 40, 12},
    dlg::ControlTemplate{3, dlg::ControlKind::CheckBox, 100, 0, 40, 12},
    dlg::ControlTemplate{dlg::IDC_STATIC, dlg::ControlKind::GroupBox, 0, 0, 50, 25, {}},
};
constexpr dlg::DialogTemplate kFramedDialog{1, dlg::DialogKind::Child, {}, 150, 60, kFramed};
static_assert(dlg::screenReaderGroup(kFramedDialog, 1) == 0);
static_assert(dlg::screenReaderGroup(kFramedDialog, 3) == 2);
static_assert(!dlg::screenReaderGroup(kFramedDialog, 4));  // just right of the outer frame
static_assert(!dlg::screenReaderGroup(kFramedDialog, 2));  // a frame is heard with no frame
static_assert(!dlg::screenReaderGroup(kFramedDialog, kFramed.size()));

// A box or a list is named by the label before it only where the label shows
// its name, and heard with the caption of the frame it lies in; on the
// relations page no label names a list and every list lies in its frame.
TEST(ScreenReaders, AFieldIsNamedByTheLabelThatShowsItsNameAndHeardWithItsFrame) {
    for (const auto& [dialog, table] :
         {std::pair{&boyeditor::kAssetsPage, std::span<const screenreader::Labelled>(screenreader::kAssetsLabelled)},
          std::pair{&boyeditor::kItemsPage, std::span<const screenreader::Labelled>(screenreader::kItemsLabelled)}}) {
        std::map<int, std::pair<std::string, std::string>> expected;
        for (const auto& [id, label, frame] : table) expected[id] = {std::string(label), std::string(frame)};
        EXPECT_EQ(labelsAndFrames(*dialog), expected) << "dialog " << dialog->id;
    }
    std::map<int, std::pair<std::string, std::string>> relations;
    for (const auto& [id, name] : screenreader::kRelationsListNames)
        relations[id] = {"", id >= 1021 ? "MM专栏" : "其他关系"};
    EXPECT_EQ(labelsAndFrames(boyeditor::kRelationsPage), relations);
}

}  // namespace dialog_layer_test
