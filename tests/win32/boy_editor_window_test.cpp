// TavoSaveEditor's real windows: the main window with its tab control and
// four pages, on a save in a folder with a Chinese name.

#include <gtest/gtest.h>

#include "boy_tab_cycle.h"
#include "boyeditor/resource.h"
#include "boyeditor/save_editor_dlg.h"
#include "boysave/save_values.h"
#include "choicelists/choicelists.h"
#include "plain_saves.h"
#include "tests/win32/window_driver.h"

namespace boy_editor_window_test {

using namespace win32test;
using dlg::win32::Win32Backend;
namespace mainw = boyeditor::main_ids;
namespace assets = boyeditor::assets_ids;
namespace items = boyeditor::items_ids;
using F = BoySaveFormat;

// The save's name holds Chinese characters, so opening and saving pass a path that is not plain
// ASCII; the tests read the file back by this name to compare its bytes.
constexpr std::u8string_view kSaveName = u8"男孩版存档.sav";

class BoyEditorWindow : public ::testing::Test {
protected:
    // The body runs after every member is built, so the backend is set before any window is made;
    // original is kept to check later that a refused save left the file as it was.
    BoyEditorWindow() {
        dlg::setBackend(&backend);
        original = plainBoySave(7);
        savePath = folder.write(kSaveName, original);
    }
    // Clears the backend before the members are destroyed, so no later test is left with this
    // fixture's backend set.
    ~BoyEditorWindow() override { dlg::setBackend(nullptr); }

    HWND page(dlg::CDialog& p) const { return Win32Backend::handleOf(p); }
    void open(HWND main) {
        standIns.answerFileDialog(savePath);
        click(control(main, mainw::IDC_OPEN));
    }
    // The tab control's own client coordinates, as the pages are placed in.
    RECT tabItem(HWND main, int index) const {
        // Zero-filled, so if TCM_GETITEMRECT fills nothing the rectangle stays empty rather than
        // garbage.
        RECT item{};
        ::SendMessageW(control(main, mainw::IDC_TAB), TCM_GETITEMRECT, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(&item));
        return item;
    }
    // Presses the middle of the tab's rectangle, e.g. left 2 and right 44 give x 23, in the tab
    // control's client coordinates that clickAt takes.
    void clickTab(HWND main, int index) {
        const RECT item = tabItem(main, index);
        clickAt(control(main, mainw::IDC_TAB), {(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    }

    TempFolder folder;
    Bytes original;
    std::string savePath;
    StandInDialogs standIns;
    // Message boxes and file dialogs the program shows go to standIns, which the tests read
    // through fileRequests and takeMessages.
    Win32Backend backend{::GetModuleHandleW(nullptr), standIns.systemDialogs()};
    boyeditor::CSaveEditorApp app;
    boyeditor::CSaveEditorDlg dialog;
};

// Before any file is opened: Save is off, the tab control has the focus, there are four tabs and
// only the assets page is shown.
TEST_F(BoyEditorWindow, StartsWithItsIconTabsFirstPageAndSortedToolRows) {
    runModal(dialog, [&](HWND main) {
        EXPECT_EQ(text(main), "TavoSaveEditor");
        EXPECT_NE(::SendMessageW(main, WM_GETICON, ICON_BIG, 0), 0);
        EXPECT_NE(::SendMessageW(main, WM_GETICON, ICON_SMALL, 0), 0);
        EXPECT_FALSE(::IsWindowEnabled(control(main, mainw::IDC_SAVE)));
        EXPECT_EQ(::GetFocus(), control(main, mainw::IDC_TAB));
        EXPECT_EQ(::SendMessageW(control(main, mainw::IDC_TAB), TCM_GETITEMCOUNT, 0, 0), 4);
        EXPECT_TRUE(::IsWindowVisible(page(dialog.AssetsPage())));
        // The casts give the list one element type, since each page getter returns its own page
        // class.
        for (dlg::CDialog* hidden :
             {static_cast<dlg::CDialog*>(&dialog.ItemsPage()), static_cast<dlg::CDialog*>(&dialog.RelationsPage()),
              static_cast<dlg::CDialog*>(&dialog.InstructionsPage())}) {
            EXPECT_FALSE(::IsWindowVisible(page(*hidden)));
        }
        // The pages are the tab control's children, not the main window's.
        EXPECT_EQ(::GetParent(page(dialog.AssetsPage())), control(main, mainw::IDC_TAB));

        // A tab chosen with the arrow keys shows its page too.
        pressKey(VK_RIGHT);
        // One right arrow from the first tab selects index 1, the items page.
        EXPECT_EQ(::SendMessageW(control(main, mainw::IDC_TAB), TCM_GETCURSEL, 0, 0), 1);
        EXPECT_TRUE(::IsWindowVisible(page(dialog.ItemsPage())));
        EXPECT_FALSE(::IsWindowVisible(page(dialog.AssetsPage())));

        // The system's sorting of a sorted list keeps the rows in code order.
        const HWND tools = control(page(dialog.ItemsPage()), items::IDC_TOOL_1);
        // The tool list is compared row by row with kToolList, so any reordering by the system
        // would fail here.
        ASSERT_EQ(rowCount(tools), static_cast<int>(choicelists::kToolList.size()));
        for (int row = 0; row < rowCount(tools); ++row) {
            EXPECT_EQ(rowText(tools, row), choicelists::kToolList[static_cast<std::size_t>(row)]) << row;
        }
    });
}

TEST_F(BoyEditorWindow, OpensEditsOnTwoPagesAndSavesIntoTheFile) {
    const int result = runModal(dialog, [&](HWND main) {
        open(main);
        // Opening must ask for exactly one file, owned by the main window.
        ASSERT_EQ(standIns.fileRequests().size(), 1u);
        const FileRequest& request = standIns.fileRequests()[0];
        EXPECT_EQ(request.owner, main);
        constexpr wchar_t kFilter[] = L"VBA存档文件 (*.sav)\0 *.sav\0";  // and the literal's own NUL
        EXPECT_EQ(request.filter, std::wstring(kFilter, std::size(kFilter)));
        EXPECT_EQ(request.flags, static_cast<DWORD>(OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST));
        EXPECT_FALSE(request.hasDefaultExtension);
        // Save turns on only once a file is loaded.
        EXPECT_TRUE(::IsWindowEnabled(control(main, mainw::IDC_SAVE)));

        const HWND assetsPage = page(dialog.AssetsPage());
        EXPECT_EQ(text(control(assetsPage, assets::IDC_MONEY)), "123456");
        EXPECT_EQ(selectedRowText(control(assetsPage, assets::IDC_HOUSE_SIZE)), "中");
        EXPECT_TRUE(isChecked(control(assetsPage, assets::IDC_FURNITURE_1)));
        // 4000000000 is above the largest signed 32-bit value but fits an unsigned one; it is read
        // back as 4000000000u after saving.
        setText(control(assetsPage, assets::IDC_MONEY), "4000000000");
        // The second furniture box is index 1 in the save and is stored as 0xFF once checked.
        click(control(assetsPage, assets::IDC_FURNITURE_2));
        selectRow(control(assetsPage, assets::IDC_VILLAS), 7);

        // A real press on the second tab switches the pages; each page fills
        // the tab control below the tabs.
        clickTab(main, 1);
        const HWND itemsPage = page(dialog.ItemsPage());
        EXPECT_EQ(::SendMessageW(control(main, mainw::IDC_TAB), TCM_GETCURSEL, 0, 0), 1);
        EXPECT_TRUE(::IsWindowVisible(itemsPage));
        EXPECT_FALSE(::IsWindowVisible(assetsPage));
        // The page's screen rectangle is mapped into the tab control's client coordinates; passing
        // 2 points converts both corners.
        RECT placed{};
        ::GetWindowRect(itemsPage, &placed);
        ::MapWindowPoints(HWND_DESKTOP, control(main, mainw::IDC_TAB), reinterpret_cast<POINT*>(&placed), 2);
        RECT client{};
        ::GetClientRect(control(main, mainw::IDC_TAB), &client);
        const RECT firstTab = tabItem(main, 0);
        EXPECT_EQ(placed.left, firstTab.left);
        // The page starts one pixel below the tabs and stops 2 pixels inside the tab control's
        // right and bottom edges.
        EXPECT_EQ(placed.top, firstTab.bottom + 1);
        EXPECT_EQ(placed.right, client.right - 2);
        EXPECT_EQ(placed.bottom, client.bottom - 2);

        EXPECT_EQ(selectedRow(control(itemsPage, items::IDC_TOOL_1)), 0x10);
        // The row picked is the value stored: row 0x51 is saved as item 0x51.
        selectRow(control(itemsPage, items::IDC_TOOL_2), 0x51);
        setText(control(itemsPage, items::IDC_COUNT_2), "99");
        setText(control(itemsPage, items::IDC_RUCKSACK_SIZE), "8");

        // A save that succeeds shows exactly one plain box, owned by the main window.
        click(control(main, mainw::IDC_SAVE));
        const auto shown = standIns.takeMessages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "保存成功");
        EXPECT_EQ(shown[0].caption, "TavoSaveEditor");
        EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_OK));
        EXPECT_EQ(shown[0].owner, main);
        // Closing with OK ends the modal loop; runModal returns IDOK.
        click(control(main, dlg::IDOK));
    });
    EXPECT_EQ(result, dlg::IDOK);

    // Read after the window has closed; expectConsistentSave checks the new bytes against the
    // original before the single values are peeked.
    const Bytes after = folder.read(kSaveName);
    expectConsistentSave<F>(original, after);
    EXPECT_EQ(peek<F>(after, "money"), 4000000000u);
    EXPECT_EQ(peek<F>(after, "furniture", 1), 0xFFu);
    EXPECT_EQ(peek<F>(after, "villas"), 7u);
    EXPECT_EQ(peek<F>(after, "toolboxItem", 1), 0x51u);
    EXPECT_EQ(peek<F>(after, "toolboxCount", 1), 99u);
    EXPECT_EQ(peek<F>(after, "rucksackSize"), 8u);
}

// Refused values stop the save with the file untouched; a box that cannot be
// read takes the focus back.
TEST_F(BoyEditorWindow, RefusedValuesStopTheSave) {
    // itemsPage picks the page that holds the box; an icon of 0 means a plain MB_OK box, and then
    // the focus is not checked.
    struct Case {
        bool itemsPage;
        int id;
        const char* text;
        const char* message;
        UINT icon;
    };
    // An empty money box, a year of 256 above 255, a count of 100 and a rucksack size of 9 must
    // each be refused.
    const Case cases[] = {
        {false, assets::IDC_MONEY, "", "“请填入一个正整数。”", MB_ICONWARNING},
        {false, assets::IDC_YEAR, "256", "“请填入一个在0和255之间的整数。”", MB_ICONWARNING},
        {true, items::IDC_COUNT_3, "100", "数量超出规定范围", 0},
        {true, items::IDC_RUCKSACK_SIZE, "9", "数量超出规定范围", 0},
    };
    runModal(dialog, [&](HWND main) {
        open(main);
        for (const Case& c : cases) {
            const HWND shownPage = page(c.itemsPage ? static_cast<dlg::CDialog&>(dialog.ItemsPage())
                                                    : static_cast<dlg::CDialog&>(dialog.AssetsPage()));
            const HWND box = control(shownPage, c.id);
            // The old text is restored after each case, so the next save is refused only for its
            // own box.
            const std::string before = text(box);
            setText(box, c.text);
            click(control(main, mainw::IDC_SAVE));
            const auto shown = standIns.takeMessages();
            ASSERT_EQ(shown.size(), 1u) << c.text;
            EXPECT_EQ(shown[0].text, c.message);
            EXPECT_EQ(shown[0].type, MB_OK | c.icon);
            if (c.icon != 0) {
                EXPECT_EQ(::GetFocus(), box) << c.message;
            }
            // After every refused save the file must still equal the original.
            EXPECT_EQ(folder.read(kSaveName), original) << c.message;
            setText(box, before);
        }
    });
}

// Enter presses a focused push button and does nothing anywhere else, so a
// value typed into a page is never thrown away.
TEST_F(BoyEditorWindow, EnterPressesOnlyAFocusedButtonAndNeverEndsTheWindowOverAnEdit) {
    const int result = runModal(dialog, [&](HWND main) {
        open(main);
        const HWND money = control(page(dialog.AssetsPage()), assets::IDC_MONEY);
        setText(money, "5");
        // An edit, a list, the tab control and the info control each take Enter with the window
        // still open.
        for (HWND focused : {money, control(page(dialog.AssetsPage()), assets::IDC_VILLAS),
                             control(main, mainw::IDC_TAB), control(main, mainw::IDC_INFO)}) {
            ::SetFocus(focused);
            pressKey(VK_RETURN);
            ASSERT_TRUE(::IsWindowVisible(main)) << text(focused);
        }
        // Enter changed nothing: money still reads 5, no box was shown and the file is untouched.
        EXPECT_EQ(text(money), "5");
        EXPECT_TRUE(standIns.takeMessages().empty());
        EXPECT_EQ(folder.read(kSaveName), original);

        ::SetFocus(control(main, mainw::IDC_SAVE));
        // Enter on the focused Save button saves, so the 5 reaches the file.
        pressKey(VK_RETURN);
        EXPECT_EQ(standIns.takeMessages().size(), 1u);
        EXPECT_EQ(peek<F>(folder.read(kSaveName), "money"), 5u);
        ::SetFocus(control(main, dlg::IDOK));
        // Enter on OK ends the window, giving the IDOK checked below.
        pressKey(VK_RETURN);
    });
    EXPECT_EQ(result, dlg::IDOK);
}

// Tab and Shift+Tab go round the main window's controls and the shown page's
// in one cycle, the page's at the tab control's place; the tab control and
// the pages are control parents, so the dialog manager looks into them too.
TEST_F(BoyEditorWindow, TabGoesRoundTheMainWindowAndTheShownPageInOneCycle) {
    runModal(dialog, [&](HWND main) {
        const HWND tabs = control(main, mainw::IDC_TAB);
        // Without WS_EX_CONTROLPARENT on the tab control and the page, Tab would skip the page's
        // controls.
        EXPECT_NE(::GetWindowLongW(tabs, GWL_EXSTYLE) & WS_EX_CONTROLPARENT, 0);
        EXPECT_NE(::GetWindowLongW(page(dialog.AssetsPage()), GWL_EXSTYLE) & WS_EX_CONTROLPARENT, 0);

        // Turns each stop into its window; any owner other than Main or AssetsPage is the
        // relations page. The first window is added again at the end because the cycle returns to
        // where it began.
        const auto windowsOf = [&](const std::vector<boytabs::Stop>& cycle) {
            std::vector<HWND> windows;
            for (const boytabs::Stop& stop : cycle) {
                const HWND owner = stop.owner == boytabs::Owner::Main         ? main
                                   : stop.owner == boytabs::Owner::AssetsPage ? page(dialog.AssetsPage())
                                                                              : page(dialog.RelationsPage());
                windows.push_back(control(owner, stop.id));
            }
            windows.push_back(windows.front());
            return windows;
        };
        // Records the focus before the first press and after each press: stops entries from stops
        // - 1 presses, so size + 1 ends on the starting control again.
        const auto walk = [&](bool backwards, std::size_t stops) {
            std::vector<HWND> seen{::GetFocus()};
            for (std::size_t i = 1; i < stops; ++i) {
                backwards ? pressChord(VK_SHIFT, VK_TAB) : pressKey(VK_TAB);
                seen.push_back(::GetFocus());
            }
            return seen;
        };
        // The cycle with the assets page shown and no file opened; the same steps are run forward
        // and then reversed.
        const auto start = boytabs::expectedCycle(boytabs::Owner::AssetsPage, false);
        EXPECT_EQ(walk(false, start.size() + 1), windowsOf(start));
        EXPECT_EQ(walk(true, start.size() + 1), windowsOf(boytabs::reversedCycle(start)));

        // After opening, the tab control takes the focus and two right arrows show the third tab,
        // the relations page, whose loaded cycle is walked next.
        open(main);
        ::SetFocus(tabs);
        pressKey(VK_RIGHT);
        pressKey(VK_RIGHT);
        const auto loaded = boytabs::expectedCycle(boytabs::Owner::RelationsPage, true);
        EXPECT_EQ(walk(false, loaded.size() + 1), windowsOf(loaded));
        EXPECT_EQ(walk(true, loaded.size() + 1), windowsOf(boytabs::reversedCycle(loaded)));

        // An edit reached with Tab has its whole text selected, ready to be typed over.
        pressKey(VK_LEFT);
        pressKey(VK_LEFT);
        pressKey(VK_TAB);
        const HWND money = control(page(dialog.AssetsPage()), assets::IDC_MONEY);
        ASSERT_EQ(::GetFocus(), money);
        // EM_GETSEL writes the selection's start and end; for "123456" the whole text is 0 to 6.
        DWORD selectionStart = 0;
        DWORD selectionEnd = 0;
        ::SendMessageW(money, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart),
                       reinterpret_cast<LPARAM>(&selectionEnd));
        EXPECT_EQ(selectionStart, 0u);
        EXPECT_EQ(selectionEnd, static_cast<DWORD>(text(money).size()));
    });
}

}  // namespace boy_editor_window_test
