// The Win32 backend on its own: what a template becomes, and where clicks,
// keys and the close box go.

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "dialog/win32/dialog_resource.h"
#include "dialog/win32/win32_backend.h"
#include "focus_rule.h"
#include "list_rows.h"
#include "page_keys_dialog.h"
#include "tests/win32/window_driver.h"

namespace win32_backend_test {

using dlg::ControlKind;
using dlg::ControlTemplate;
using namespace win32test;
namespace style = dlg::style;

constexpr std::array<std::string_view, 3> kRows{"b", "a", "c"};

constexpr std::array kControls{
    ControlTemplate{10,
                    ControlKind::Edit,
                    5,
                    5,
                    40,
                    12,
                    {},
                    style::Digits | style::RightAlign | style::AutoHScroll | style::TabStop},
    ControlTemplate{11, ControlKind::PushButton, 5, 20, 40, 14, "甲", style::TabStop},
    ControlTemplate{12, ControlKind::DefPushButton, 50, 20, 40, 14, "乙", style::TabStop},
    ControlTemplate{13, ControlKind::CheckBox, 5, 40, 60, 10, "丙", style::TabStop},
    ControlTemplate{
        14, ControlKind::DropDownList, 5, 55, 60, 60, {}, style::Sorted | style::VScroll | style::TabStop, kRows},
    ControlTemplate{15, ControlKind::Static, 70, 40, 60, 20, "第一行\n第二行", style::Multiline},
    ControlTemplate{dlg::IDC_STATIC, ControlKind::GroupBox, 100, 5, 60, 30, "组"},
    ControlTemplate{16, ControlKind::Rule, 5, 75, 150, 1},
    ControlTemplate{17, ControlKind::TabControl, 5, 80, 150, 40, {}, style::TabStop},
    ControlTemplate{18, ControlKind::Edit, 70, 60, 40, 12, "只读", style::ReadOnly | style::Disabled},
};
constexpr dlg::DialogTemplate kTestDialog{1, dlg::DialogKind::Modal, "测试窗口", 170, 130, kControls};

class RecordingDialog : public dlg::CDialog {
public:
    RecordingDialog() : CDialog(kTestDialog) {}
    std::vector<int> commands;
    bool throwOnCommand = false;

protected:
    void OnCommand(int id) override {
        commands.push_back(id);
        if (throwOnCommand) throw std::runtime_error("broken handler");
        CDialog::OnCommand(id);
    }
};

class Win32Backend : public ::testing::Test {
protected:
    Win32Backend() { dlg::setBackend(&backend); }
    ~Win32Backend() override { dlg::setBackend(nullptr); }

    StandInDialogs standIns;
    dlg::win32::Win32Backend backend{::GetModuleHandleW(nullptr), standIns.systemDialogs()};
    RecordingDialog dialog;
};

LONG styleOf(HWND window) { return ::GetWindowLongW(window, GWL_STYLE); }

TEST_F(Win32Backend, TemplatesBecomeTheControlsTheirKindsAskFor) {
    struct Expected {
        int id;
        const char* windowClass;
        LONG styles;  // all of them set
        LONG absent;  // none of them set
    };
    const Expected cases[] = {
        {10, "Edit", ES_NUMBER | ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP, ES_READONLY | WS_DISABLED},
        {11, "Button", BS_PUSHBUTTON | WS_TABSTOP, BS_DEFPUSHBUTTON},
        {12, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
        {13, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 0},
        {14, "ComboBox", CBS_DROPDOWNLIST | WS_TABSTOP, 0},
        {15, "Static", SS_LEFT, WS_TABSTOP},
        {16, "Static", SS_BLACKFRAME, WS_TABSTOP},
        {17, "SysTabControl32", WS_TABSTOP, 0},
        {18, "Edit", ES_READONLY | WS_DISABLED, ES_NUMBER | WS_TABSTOP},
    };
    // A list hands its scroll bar to the rows it drops down, which show it
    // only when they need it: the template must ask for it.
    EXPECT_NE(dlg::win32::controlStyleOf(kControls[4]) & WS_VSCROLL, 0u);
    runModal(dialog, [&](HWND window) {
        EXPECT_EQ(text(window), "测试窗口");
        const LONG dialogStyle = styleOf(window);
        EXPECT_EQ(dialogStyle & (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME),
                  WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
        EXPECT_EQ(dialogStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
        for (const Expected& c : cases) {
            const HWND item = control(window, c.id);
            EXPECT_EQ(className(item), c.windowClass) << c.id;
            EXPECT_EQ(styleOf(item) & c.styles, c.styles) << c.id;
            EXPECT_EQ(styleOf(item) & c.absent, 0) << c.id;
        }
        // The tab control lets the keyboard into the pages it holds.
        EXPECT_NE(::GetWindowLongW(control(window, 17), GWL_EXSTYLE) & WS_EX_CONTROLPARENT, 0);
        // The dialog manager draws an edit's border as a sunken edge.
        EXPECT_NE(::GetWindowLongW(control(window, 10), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
        EXPECT_EQ(text(control(window, 15)), "第一行\n第二行");
        EXPECT_EQ(text(control(window, 18)), "只读");

        LOGFONTW font{};
        ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)), sizeof(font), &font);
        EXPECT_EQ(std::wstring(font.lfFaceName), L"宋体");
        EXPECT_EQ(font.lfHeight, -::MulDiv(9, static_cast<int>(::GetDpiForWindow(window)), 72));
    });
}

TEST_F(Win32Backend, ListsAreFilledInOrderAndTabsInserted) {
    runModal(dialog, [&](HWND window) {
        const HWND list = control(window, 14);
        ASSERT_EQ(rowCount(list), 3);
        EXPECT_EQ(rowText(list, 0), "a");
        EXPECT_EQ(rowText(list, 2), "c");
        EXPECT_EQ(selectedRow(list), -1);
        dialog.window()->insertTab(17, 0, "第二页");
        dialog.window()->insertTab(17, 0, "第一页");
        wchar_t title[16]{};
        TCITEMW tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = title;
        tab.cchTextMax = 16;
        ::SendMessageW(control(window, 17), TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&tab));
        EXPECT_EQ(std::wstring(title), L"第二页");
        EXPECT_GT(dialog.window()->tabItemRect(17, 1).left, dialog.window()->tabItemRect(17, 0).left);
    });
}

// Windows' own collation would sort the rows otherwise: the layer sorts them.
TEST_F(Win32Backend, ASortedListShowsItsRowsInByteOrderAndNoRowPastTheEnds) {
    dlg::CDialog lists(listrows::kDialog);
    runModal(lists, [&](HWND window) {
        const auto rows = [&](int id) {
            std::vector<std::string> shown;
            for (int r = 0; r < rowCount(control(window, id)); ++r) shown.push_back(rowText(control(window, id), r));
            return shown;
        };
        listrows::check(lists, rows, [&](int id) { return selectedRow(control(window, id)); });
    });
}

// The focus as Windows has it, after the keys went through the input queue.
class Win32FocusPlayer : public focusrule::Player {
public:
    explicit Win32FocusPlayer(const pagekeys::PageKeysDialog& dialog) : m_dialog(dialog) {}
    void press(dlg::TabKey key) override {
        key == dlg::TabKey::Forward ? pressKey(VK_TAB) : pressChord(VK_SHIFT, VK_TAB);
    }
    std::optional<focusrule::Stop> focus() override {
        const HWND focused = ::GetFocus();
        for (const dlg::CDialog* owner :
             {static_cast<const dlg::CDialog*>(&m_dialog), &m_dialog.first, &m_dialog.second}) {
            const HWND window = dlg::win32::Win32Backend::handleOf(*owner);
            if (focused != nullptr && ::GetParent(focused) == window)
                return focusrule::Stop{focusrule::ownerOf(m_dialog, owner), ::GetDlgCtrlID(focused)};
        }
        return std::nullopt;
    }

private:
    const pagekeys::PageKeysDialog& m_dialog;
};

TEST_F(Win32Backend, TheFocusGoesWhereTheLayerSays) {
    pagekeys::PageKeysDialog keys;
    runModal(keys, [&](HWND) {
        Win32FocusPlayer player(keys);
        focusrule::play(keys, player);
    });
    EXPECT_EQ(standIns.takeMessages().size(), 1u);
}

// The button clicks the dialog window is told of, as WM_COMMAND.
std::vector<int> g_clickMessages;

LRESULT CALLBACK recordClicks(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_COMMAND && HIWORD(call->wParam) == BN_CLICKED &&
        className(call->hwnd) == "#32770") {
        g_clickMessages.push_back(LOWORD(call->wParam));
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The first tab stop has the focus; Enter there presses the default button,
// on a focused push button that one; an open list keeps Enter to close
// itself; Esc cancels. Each reaches the dialog once, and only the layer ends
// it: the keys never become clicks of the dialog manager's making.
TEST_F(Win32Backend, EnterAndEscapeGoToTheLayerAndClicksAreCommands) {
    g_clickMessages.clear();
    const HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, recordClicks, nullptr, ::GetCurrentThreadId());
    const int result = runModal(dialog, [&](HWND window) {
        ASSERT_EQ(::GetFocus(), control(window, 10));
        pressKey(VK_RETURN);
        click(control(window, 11));
        pressKey(VK_RETURN);
        click(control(window, 13));
        EXPECT_TRUE(isChecked(control(window, 13)));

        const HWND list = control(window, 14);
        ::SetFocus(list);
        ::SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
        pressKey(VK_DOWN);
        pressKey(VK_RETURN);
        EXPECT_FALSE(::SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0));
        EXPECT_EQ(selectedRow(list), 0);
        EXPECT_EQ(dialog.commands, (std::vector<int>{12, 11, 11, 13}));
        pressKey(VK_ESCAPE);
    });
    ::UnhookWindowsHookEx(hook);
    EXPECT_EQ(result, dlg::IDCANCEL);
    EXPECT_EQ(dialog.commands, (std::vector<int>{12, 11, 11, 13, dlg::IDCANCEL}));
    EXPECT_EQ(g_clickMessages, (std::vector<int>{11, 13}));
}

// Enter on the window's button presses it; on a page's button of the same
// id, it presses no button of the window, and the window takes it as OK.
TEST_F(Win32Backend, EnterOnAPageIsNoControlOfTheWindow) {
    pagekeys::PageKeysDialog keys;
    const int result = runModal(keys, [&](HWND window) {
        for (HWND owner : {window, dlg::win32::Win32Backend::handleOf(keys.first)}) {
            ::SetFocus(control(owner, pagekeys::kButton));
            pressKey(VK_RETURN);
        }
    });
    EXPECT_EQ(keys.commands, (std::vector<int>{pagekeys::kButton, dlg::IDOK}));
    EXPECT_EQ(result, dlg::IDOK);
}

// ES_NUMBER: the edit itself drops keys that are not digits.
TEST_F(Win32Backend, ADigitsEditTakesOnlyDigitsAsTyped) {
    runModal(dialog, [&](HWND window) {
        ASSERT_EQ(::GetFocus(), control(window, 10));
        for (WORD key : {WORD{'4'}, WORD{'A'}, WORD{VK_OEM_MINUS}, WORD{'2'}}) pressKey(key);
        EXPECT_EQ(text(control(window, 10)), "42");
    });
}

TEST_F(Win32Backend, TheCloseBoxCancels) {
    const int result = runModal(dialog, [&](HWND window) {
        ::SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        pump();
    });
    EXPECT_EQ(result, dlg::IDCANCEL);
    EXPECT_EQ(dialog.commands, std::vector<int>{dlg::IDCANCEL});
}

TEST_F(Win32Backend, AFailingHandlerEndsTheDialogAndItsFailureComesOutOfDoModal) {
    dialog.throwOnCommand = true;
    EXPECT_THROW(runModal(dialog, [&](HWND window) { click(control(window, 11)); }), std::runtime_error);
    EXPECT_EQ(dialog.window(), nullptr);
}

}  // namespace win32_backend_test
