// mmTavoSaveEditor's real window on saves made here.

#include <gtest/gtest.h>

#include "wintext/wide_text.h"
#include "girleditor/girl_editor_dlg.h"
#include "plain_saves.h"
#include "tests/win32/window_driver.h"

namespace girl_editor_window_test {

using namespace girleditor;
using namespace win32test;
using F = GirlSaveFormat;

constexpr std::u8string_view kSaveName = u8"女生版.sav";

class GirlEditorWindow : public ::testing::Test {
protected:
    GirlEditorWindow() {
        dlg::setBackend(&backend);
        // The bytes as first written are kept, so a test can check that a refused write left the
        // file untouched.
        original = plainGirlSave(11);
        savePath = folder.write(kSaveName, original);
    }
    // The backend is cleared in the destructor's body, before the dialog, app and backend members
    // are destroyed.
    ~GirlEditorWindow() override { dlg::setBackend(nullptr); }

    void open(HWND window) {
        // The answer is queued before the click, because the file dialog is shown during the click
        // itself.
        standIns.answerFileDialog(savePath);
        click(control(window, IDC_OPEN));
    }
    void enter(HWND window, const char* money, const char* rucksack, const char* count) {
        setText(control(window, IDC_MONEY), money);
        setText(control(window, IDC_RUCKSACK_SIZE), rucksack);
        setText(control(window, IDC_TOOLBOX_COUNT), count);
    }
    // Every write is expected to show exactly one message; if none came, an empty ShownMessage is
    // returned so the callers' checks fail instead of reading past an empty vector.
    ShownMessage writeAndTakeMessage(HWND window) {
        click(control(window, IDC_WRITE));
        const auto shown = standIns.takeMessages();
        EXPECT_EQ(shown.size(), 1u);
        return shown.empty() ? ShownMessage{} : shown[0];
    }

    TempFolder folder;
    Bytes original;
    std::string savePath;
    StandInDialogs standIns;
    // Declared after standIns because its initializer calls standIns.systemDialogs(); members are
    // built in declaration order.
    dlg::win32::Win32Backend backend{::GetModuleHandleW(nullptr), standIns.systemDialogs()};
    CGirlSaveEditorApp app;
    CGirlSaveEditorDlg dialog;
};

TEST_F(GirlEditorWindow, OpensShowsChangesAndWritesTheSave) {
    runModal(dialog, [&](HWND window) {
        // Before any save is open, focus is on OK and Write stays disabled until open() succeeds.
        EXPECT_EQ(::GetFocus(), control(window, dlg::IDOK));
        EXPECT_FALSE(::IsWindowEnabled(control(window, IDC_WRITE)));
        EXPECT_NE(::SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);
        open(window);
        EXPECT_TRUE(::IsWindowEnabled(control(window, IDC_WRITE)));
        EXPECT_EQ(text(control(window, IDC_MONEY)), "5000");
        EXPECT_EQ(text(control(window, IDC_TOOLBOX_COUNT)), "9");
        EXPECT_EQ(selectedRow(control(window, IDC_TOOLBOX_ITEM)), 0x2A);
        EXPECT_EQ(selectedRowText(control(window, IDC_FURNITURE)), rowText(control(window, IDC_FURNITURE), 0));

        // Each value is the largest accepted: the refused cases below show 4000000001, 9 and 100
        // are each one past their bound.
        enter(window, "4000000000", "8", "99");
        selectRow(control(window, IDC_FURNITURE), 1);
        selectRow(control(window, IDC_TOOLBOX_ITEM), 0x51);
        const ShownMessage shown = writeAndTakeMessage(window);
        EXPECT_EQ(shown.text, "存档修改成功!");
        EXPECT_EQ(shown.caption, "mmTavoSaveEditor");
        EXPECT_EQ(shown.type, static_cast<UINT>(MB_OK));
    });
    const Bytes after = folder.read(kSaveName);
    expectConsistentSave<F>(original, after);
    EXPECT_EQ(peek<F>(after, "money"), 4000000000u);
    EXPECT_EQ(peek<F>(after, "rucksackSize"), 8u);
    EXPECT_EQ(peek<F>(after, "toolboxCount"), 99u);
    EXPECT_EQ(peek<F>(after, "toolboxItem"), 0x51u);
    // Choosing furniture row 1 is expected to write 0xFF into all four furniture slots.
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(peek<F>(after, "furniture", k), 0xFFu);
}

TEST_F(GirlEditorWindow, RefusedNumbersStopTheWriteWithTheirMessage) {
    struct Case {
        const char* money;
        const char* rucksack;
        const char* count;
        const char* message;
        UINT icon;
    };
    // Each case pushes one field out of range and keeps the others valid; only the empty rucksack
    // box, which is not a number, adds a warning icon to MB_OK.
    const Case cases[] = {
        {"4000000001", "4", "1", "金钱超出范围!", 0},
        {"1", "9", "1", "背包格数超出范围!", 0},
        {"1", "4", "100", "物品数量超出范围!", 0},
        {"1", "", "1", "“请填入一个正整数。”", MB_ICONWARNING},
    };
    runModal(dialog, [&](HWND window) {
        open(window);
        for (const Case& c : cases) {
            enter(window, c.money, c.rucksack, c.count);
            const ShownMessage shown = writeAndTakeMessage(window);
            EXPECT_EQ(shown.text, c.message);
            EXPECT_EQ(shown.type, MB_OK | c.icon) << c.message;
            EXPECT_EQ(shown.owner, window);
            EXPECT_EQ(folder.read(kSaveName), original) << c.message;
        }
        // The last case left the rucksack box empty, and focus is expected there after its
        // refusal.
        EXPECT_EQ(::GetFocus(), control(window, IDC_RUCKSACK_SIZE));
    });
}

// While an emulator holds the save, nothing is written and the player is
// told why; once it lets go, the same write goes through.
TEST_F(GirlEditorWindow, ASaveHeldByAnotherProgramIsReportedThenWrittenOnceFree) {
    runModal(dialog, [&](HWND window) {
        open(window);
        enter(window, "77", "4", "9");
        // Share mode 0 opens the save exclusively, so the editor's write fails with InUse for as
        // long as this handle is open.
        const HANDLE emulator = ::CreateFileW(wintext::widen(savePath).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(emulator, INVALID_HANDLE_VALUE);
        const ShownMessage refused = writeAndTakeMessage(window);
        ::CloseHandle(emulator);
        EXPECT_EQ(refused.text, fileio::describe({fileio::FileError::InUse, savePath}));
        EXPECT_EQ(refused.type, static_cast<UINT>(MB_OK | MB_ICONHAND));
        EXPECT_EQ(folder.read(kSaveName), original);

        // The values entered earlier are still in the boxes, so the retry writes them unchanged.
        EXPECT_EQ(writeAndTakeMessage(window).text, "存档修改成功!");
    });
    EXPECT_EQ(peek<F>(folder.read(kSaveName), "money"), 77u);
}

}  // namespace girl_editor_window_test
