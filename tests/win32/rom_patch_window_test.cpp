// KCheatFile's real window on cartridge images made here.

#include <gtest/gtest.h>

#include "gba_fixture.h"
#include "rompatch/rom_patch_dlg.h"
#include "tests/win32/window_driver.h"

namespace rom_patch_window_test {

using namespace rompatch;
using namespace win32test;
using Bytes = std::vector<std::uint8_t>;

// A name with non-ASCII characters, so writing, choosing and reading the file all go through a
// path that is not plain ASCII.
constexpr std::u8string_view kRomName = u8"女孩版.gba";

// The image is taken by value, so the caller keeps the untouched original and gets back a copy
// with each kPatch byte stored at its offset; if two slots share an offset, the later one wins.
Bytes patched(Bytes image) {
    for (const PatchSlot& slot : kPatch) image[slot.offset] = slot.byte;
    return image;
}

class RomPatchWindow : public ::testing::Test {
protected:
    // The base class builds every member, the dialog included, before this body sets the backend.
    // The backend is cleared again before any member is destroyed.
    RomPatchWindow() { dlg::setBackend(&backend); }
    ~RomPatchWindow() override { dlg::setBackend(nullptr); }

    ShownMessage onlyMessage() {
        const auto shown = standIns.takeMessages();
        EXPECT_EQ(shown.size(), 1u);
        return shown.empty() ? ShownMessage{} : shown[0];
    }

    TempFolder folder;
    StandInDialogs standIns;
    // Declared after standIns because it takes standIns.systemDialogs() while it is constructed,
    // and members are built in declaration order.
    dlg::win32::Win32Backend backend{::GetModuleHandleW(nullptr), standIns.systemDialogs()};
    CRomPatchApp app;
    CRomPatchDlg dialog;
};

// The write button has the focus and is the default: Enter writes.
TEST_F(RomPatchWindow, RemindsToOpenFirstThenEnterWritesThePatchAndEscapeCloses) {
    const Bytes image = makeCartridgeImage(kMinimumRomSize + 4096, 3);
    const std::string path = folder.write(kRomName, image);
    const int result = runModal(dialog, [&](HWND window) {
        EXPECT_EQ(text(window), "KelFileCheater");
        EXPECT_EQ(text(control(window, IDC_INFO_1)), "本程序直接修改所选的ROM文件");
        // Enter before any file is chosen only shows the reminder and writes nothing.
        EXPECT_EQ(::GetFocus(), control(window, dlg::IDOK));
        pressKey(VK_RETURN);
        const ShownMessage reminder = onlyMessage();
        EXPECT_EQ(reminder.text, "请先打开ROM文件!");
        EXPECT_EQ(reminder.caption, "KCheatFile");
        EXPECT_EQ(reminder.type, static_cast<UINT>(MB_OK));

        standIns.answerFileDialog(path);
        click(control(window, IDC_OPEN));
        ASSERT_EQ(standIns.fileRequests().size(), 1u);
        constexpr wchar_t kFilter[] = L"GBA游戏ROM文件 (*.gba)\0 *.gba\0";  // and the literal's own NUL
        // Building the string with an explicit length keeps the embedded NULs that a plain pointer
        // constructor would stop at.
        EXPECT_EQ(standIns.fileRequests()[0].filter, std::wstring(kFilter, std::size(kFilter)));
        EXPECT_EQ(folder.read(kRomName), image);  // choosing writes nothing

        ::SetFocus(control(window, dlg::IDOK));
        // The focus was put back on the write button just above, so Enter goes to it whatever the
        // click on Open left focused.
        pressKey(VK_RETURN);
        EXPECT_EQ(onlyMessage().text, "写入成功!");
        EXPECT_EQ(folder.read(kRomName), patched(image));
        pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(result, dlg::IDCANCEL);
}

TEST_F(RomPatchWindow, AnImageWithoutAValidHeaderIsRefusedUntouched) {
    Bytes image = makeCartridgeImage(kMinimumRomSize, 4);
    // Flipping every bit of the header's last byte makes the header invalid while the size stays
    // at the minimum.
    image[kHeaderLast] ^= 0xFF;
    const std::string path = folder.write(kRomName, image);
    runModal(dialog, [&](HWND window) {
        standIns.answerFileDialog(path);
        click(control(window, IDC_OPEN));
        click(control(window, dlg::IDOK));
        const ShownMessage refused = onlyMessage();
        // The expected text comes from fileio::describe, so the test follows that wording rather
        // than copying it.
        EXPECT_EQ(refused.text, fileio::describe({fileio::FileError::NotGbaImage, path}));
        EXPECT_EQ(refused.type, static_cast<UINT>(MB_OK | MB_ICONHAND));
        click(control(window, dlg::IDCANCEL));
    });
    // The bytes still equal the altered image, so the refusal wrote nothing.
    EXPECT_EQ(folder.read(kRomName), image);
}

}  // namespace rom_patch_window_test
