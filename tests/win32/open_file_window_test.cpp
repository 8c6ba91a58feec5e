// mmTavoSaveEditor's real window given a file otherwise than through its file
// dialog: dropped on it from the shell, or named at start.

#include <gtest/gtest.h>

#include <cstring>

#include "girleditor/girl_editor_dlg.h"
#include "plain_saves.h"
#include "tests/win32/window_driver.h"
#include "wintext/wide_text.h"

#include <shlobj.h>  // DROPFILES

namespace open_file_window_test {

using namespace girleditor;
using namespace win32test;
using F = GirlSaveFormat;

// What the shell hands a window that accepts files: a DROPFILES header, then
// the paths as wide strings, each ending in a NUL, and one NUL more.
HDROP shellDrop(const std::vector<std::string>& paths) {
    std::wstring list;
    for (const std::string& path : paths) list += wintext::widen(path) + L'\0';
    list += L'\0';
    const std::size_t size = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    const HGLOBAL memory = ::GlobalAlloc(GHND, size);
    auto* header = static_cast<DROPFILES*>(::GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->pt = {20, 20};
    header->fNC = FALSE;
    header->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
    ::GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

class OpenFileWindow : public ::testing::Test {
protected:
    OpenFileWindow() { dlg::setBackend(&backend); }
    ~OpenFileWindow() override { dlg::setBackend(nullptr); }

    // Handles the window's messages until `shows` holds, for at most a few seconds.
    template <class Condition>
    static bool waitFor(Condition shows) {
        for (int round = 0; round < 300 && !shows(); ++round) pump();
        return shows();
    }

    TempFolder folder;
    StandInDialogs standIns;
    dlg::win32::Win32Backend backend{::GetModuleHandleW(nullptr), standIns.systemDialogs()};
    CGirlSaveEditorApp app;
    CGirlSaveEditorDlg dialog;
};

TEST_F(OpenFileWindow, TheWindowAcceptsFilesAndOpensTheFirstOfADrop) {
    Bytes second = plainGirlSave(2);
    poke<F>(second, "money", 0, 777);
    const std::string first = folder.write(u8"第一.sav", plainGirlSave(1));
    const std::string other = folder.write(u8"第二.sav", second);
    runModal(dialog, [&](HWND window) {
        EXPECT_NE(::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);

        ::SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(shellDrop({first, other})), 0);
        EXPECT_EQ(text(control(window, IDC_MONEY)), "5000");
        EXPECT_TRUE(::IsWindowEnabled(control(window, IDC_WRITE)));

        // A second drop replaces the file, as a second open does.
        ::SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(shellDrop({other})), 0);
        EXPECT_EQ(text(control(window, IDC_MONEY)), "777");
        EXPECT_TRUE(standIns.takeMessages().empty());
        EXPECT_TRUE(standIns.fileRequests().empty());
    });
}

TEST_F(OpenFileWindow, AFileNamedAtStartOpensOnceTheWindowIsShown) {
    app.SetStartFile(folder.write(u8"开始.sav", plainGirlSave(1)));
    runModal(dialog, [&](HWND window) {
        EXPECT_TRUE(waitFor([&] { return text(control(window, IDC_MONEY)) == "5000"; }));
        EXPECT_TRUE(::IsWindowEnabled(control(window, IDC_WRITE)));
        EXPECT_TRUE(standIns.takeMessages().empty());
    });
}

TEST_F(OpenFileWindow, AMissingFileNamedAtStartIsRefusedInTheShownWindow) {
    const std::string missing = folder.path(u8"没有.sav");
    app.SetStartFile(missing);
    runModal(dialog, [&](HWND window) {
        std::vector<ShownMessage> shown;
        EXPECT_TRUE(waitFor([&] {
            for (ShownMessage& m : standIns.takeMessages()) shown.push_back(std::move(m));
            return !shown.empty();
        }));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, fileio::describe({fileio::FileError::NotFound, missing}));
        EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_OK | MB_ICONHAND));
        EXPECT_EQ(shown[0].owner, window);
        EXPECT_TRUE(shown[0].ownerShown);
        EXPECT_FALSE(::IsWindowEnabled(control(window, IDC_WRITE)));
    });
}

}  // namespace open_file_window_test
