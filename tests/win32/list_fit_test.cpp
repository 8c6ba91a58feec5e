// The closed and the opened drop-down lists of both save editors as the
// system draws them, measured with the system's own metrics (so at any DPI):
// every row fits the closed box's text area but the few that are too wide
// for their template even natively, every number box shows the top of its
// range whole, and each list opens to the height its template gives.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "boyeditor/save_editor_dlg.h"
#include "cut_rows.h"
#include "wintext/wide_text.h"
#include "girleditor/girl_editor_dlg.h"
#include "tests/win32/window_driver.h"

namespace list_fit_test {

using dlg::ControlKind;
using dlg::ControlTemplate;
using dlg::win32::Win32Backend;
using namespace win32test;

class ListFit : public ::testing::Test {
protected:
    ListFit() { dlg::setBackend(&backend); }
    ~ListFit() override { dlg::setBackend(nullptr); }

    // Runs both save editors and hands each window (with its template) to `check`.
    void forEveryWindow(const std::function<void(HWND, const dlg::DialogTemplate&)>& check) {
        boyeditor::CSaveEditorDlg boy;
        runModal(boy, [&](HWND) {
            for (dlg::CDialog* page :
                 {static_cast<dlg::CDialog*>(&boy.AssetsPage()), static_cast<dlg::CDialog*>(&boy.ItemsPage()),
                  static_cast<dlg::CDialog*>(&boy.RelationsPage())}) {
                check(Win32Backend::handleOf(*page), page->Template());
            }
        });
        girleditor::CGirlSaveEditorDlg girl;
        runModal(girl, [&](HWND window) { check(window, girl.Template()); });
    }

    StandInDialogs standIns;
    Win32Backend backend{::GetModuleHandleW(nullptr), standIns.systemDialogs()};
    boyeditor::CSaveEditorApp app;
};

int textWidth(HWND control, const std::string& text) {
    const HDC dc = ::GetDC(control);
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    const std::wstring wide = wintext::widen(text);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return size.cx;
}

// The closed box's text area is the item rectangle the list reports, less
// the pixel on each side where its focus rectangle is drawn.
TEST_F(ListFit, EveryRowAndNumberFitsItsClosedBoxButTheKnownCutRows) {
    forEveryWindow([](HWND window, const dlg::DialogTemplate& dialog) {
        for (const ControlTemplate& c : dialog.controls) {
            if (c.kind != ControlKind::DropDownList) continue;
            const HWND list = control(window, c.id);
            COMBOBOXINFO info{};
            info.cbSize = sizeof(info);
            ASSERT_TRUE(::GetComboBoxInfo(list, &info));
            const int room = info.rcItem.right - info.rcItem.left - 2 * ::GetSystemMetrics(SM_CXBORDER);
            for (int r = 0; r < rowCount(list); ++r) {
                const std::string row = rowText(list, r);
                const int width = textWidth(list, row);
                EXPECT_EQ(width <= room, !cutrows::isKnownCut(dialog, c.id, row))
                    << "list " << c.id << " row " << r << " \"" << row << "\": " << width << " pixels in " << room;
            }
        }
        for (const cutrows::NumberBox& box : cutrows::kNumberBoxes) {
            if (box.dialog != &dialog) continue;
            // Where the edit draws the number: the system may lay the text
            // out past the client area (Wine makes the formatting rectangle
            // at least one average character wide), so the room alone tells
            // nothing. The drawn text must lie within the client area less
            // the margins on both sides.
            const HWND edit = control(window, box.controlId);
            const std::string number(box.widest);
            ::SetWindowTextW(edit, wintext::widen(number).c_str());
            RECT client{};
            ::GetClientRect(edit, &client);
            const auto margins = static_cast<DWORD>(::SendMessageW(edit, EM_GETMARGINS, 0, 0));
            const auto firstCharacter = static_cast<DWORD>(::SendMessageW(edit, EM_POSFROMCHAR, 0, 0));
            const int left = static_cast<short>(LOWORD(firstCharacter));
            const int right = left + textWidth(edit, number);
            EXPECT_GE(left, static_cast<int>(LOWORD(margins))) << "box " << box.controlId << " \"" << number << "\"";
            EXPECT_LE(right, client.right - HIWORD(margins))
                << "box " << box.controlId << " \"" << number << "\" drawn up to " << right << " in a client area "
                << client.right << " wide";
        }
    });
}

// Opened, a list reaches down to where its template's height ends, less at
// most one row (it shows whole rows), or shows all its rows if they are fewer.
TEST_F(ListFit, EveryListOpensToTheHeightItsTemplateGives) {
    forEveryWindow([](HWND window, const dlg::DialogTemplate& dialog) {
        for (const ControlTemplate& c : dialog.controls) {
            if (c.kind != ControlKind::DropDownList) continue;
            const HWND list = control(window, c.id);
            RECT whole{0, 0, 0, c.cy};
            ::MapDialogRect(window, &whole);
            RECT closed{};
            ::GetWindowRect(list, &closed);
            const int templateBottom = closed.top + whole.bottom;

            ::SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
            COMBOBOXINFO info{};
            info.cbSize = sizeof(info);
            ASSERT_TRUE(::GetComboBoxInfo(list, &info));
            RECT opened{};
            ::GetWindowRect(info.hwndList, &opened);
            ::SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);

            const auto rowHeight = static_cast<int>(::SendMessageW(list, CB_GETITEMHEIGHT, 0, 0));
            const int rowsShown = (opened.bottom - opened.top) / rowHeight;
            SCOPED_TRACE("list " + std::to_string(c.id) + ": opens to " + std::to_string(opened.bottom) +
                         ", the template ends at " + std::to_string(templateBottom));
            EXPECT_EQ(opened.top, closed.bottom);  // below the box
            EXPECT_LE(opened.bottom, templateBottom);
            if (rowsShown < rowCount(list)) {
                EXPECT_GT(opened.bottom + rowHeight, templateBottom);
            }
        }
    });
}

}  // namespace list_fit_test
