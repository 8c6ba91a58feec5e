// KCheatFile driven as a player would, on cartridge images made here.

#include <gtest/gtest.h>

#include "dialog/headless/headless_backend.h"
#include "fileio/testing/test_file_systems.h"
#include "gba_fixture.h"
#include "rompatch/rom_patch_dlg.h"

namespace rom_patch_window_test {

using namespace rompatch;
using dlg::Icon;
using dlg::headless::HeadlessBackend;
using dlg::headless::HeadlessWindow;
using dlg::headless::ShownMessage;
using fileio::testing::MemoryFileSystem;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kRom = "/roms/女孩版.gba";
constexpr const char* kSecondRom = "/roms/second.gba";

Bytes patched(Bytes image) {
    const std::pair<std::uint32_t, std::uint8_t> bytes[] = {{0x9F6F4, 0x09}, {0x9F6F5, 0x1C}, {0xEA70, 0x00},
                                                            {0xEA71, 0x1C},  {0xEB18, 0x09},  {0xEB19, 0x1C}};
    for (const auto& [offset, byte] : bytes) image[offset] = byte;
    return image;
}

class RomPatchWindow : public ::testing::Test {
protected:
    RomPatchWindow() {
        dlg::setBackend(&backend);
        window = &backend.open(dialog);
        fs.file(kRom) = makeCartridgeImage(rompatch::kMinimumRomSize, 1);
        fs.file(kSecondRom) = makeCartridgeImage(rompatch::kMinimumRomSize + 10, 2);
    }
    ~RomPatchWindow() override { dlg::setBackend(nullptr); }

    void choose(const char* path) {
        backend.answerFileDialog(path);
        window->click(IDC_OPEN);
    }
    void expectOnly(const std::string& text, Icon icon = Icon::None) {
        const auto shown = backend.takeMessages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, text);
        EXPECT_EQ(shown[0].icon, icon);
        EXPECT_EQ(shown[0].caption, "KCheatFile");
    }
    std::string onlyStopMessage() {
        const auto shown = backend.takeMessages();
        EXPECT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.at(0).icon, Icon::Stop);
        return shown.at(0).text;
    }

    HeadlessBackend backend;
    CRomPatchApp app;
    MemoryFileSystem fs;
    CRomPatchDlg dialog{fs};
    HeadlessWindow* window = nullptr;
};

TEST_F(RomPatchWindow, StartsWithWriteFocusedAndItsInformationShown) {
    EXPECT_EQ(window->focusedControl(), dlg::IDOK);
    EXPECT_EQ(window->icon(), IDR_MAINFRAME);
    for (int line : {IDC_INFO_1, IDC_INFO_2, IDC_INFO_3}) EXPECT_FALSE(window->text(line).empty());
    EXPECT_FALSE(dialog.RomChosen());
}

TEST_F(RomPatchWindow, WritingBeforeChoosingAFileOnlyReminds) {
    const Bytes before = fs.file(kRom);
    window->click(dlg::IDOK);
    expectOnly("请先打开ROM文件!");
    backend.cancelFileDialog();
    window->click(IDC_OPEN);
    EXPECT_FALSE(dialog.RomChosen());
    window->click(dlg::IDOK);
    expectOnly("请先打开ROM文件!");
    EXPECT_EQ(fs.file(kRom), before);
    ASSERT_EQ(backend.fileDialogs().size(), 1u);
    EXPECT_EQ(backend.fileDialogs()[0].label, "GBA游戏ROM文件 (*.gba)");
    EXPECT_EQ(backend.fileDialogs()[0].pattern, " *.gba");
}

TEST_F(RomPatchWindow, WritesTheSixBytesEveryTimeItIsAsked) {
    const Bytes expected = patched(fs.file(kRom));
    choose(kRom);
    window->click(dlg::IDOK);
    expectOnly("写入成功!");
    EXPECT_EQ(fs.file(kRom), expected);
    window->pressEnter();  // Enter writes too
    expectOnly("写入成功!");
    EXPECT_EQ(fs.file(kRom), expected);
    // Where the write is handed over as a download (a browser), it says so.
    fs.setDelivery(fileio::Delivery::Download);
    window->click(dlg::IDOK);
    expectOnly("修改后的ROM已下载，请用它替换原来的ROM文件!");
    fs.setDelivery(fileio::Delivery::Shared);
    window->click(dlg::IDOK);
    expectOnly("修改后的ROM已分享出去，请用它替换原来的ROM文件!");
}

TEST_F(RomPatchWindow, OnlyTheLastChosenFileIsPatchedAndCancelKeepsIt) {
    const Bytes first = fs.file(kRom);
    const Bytes expected = patched(fs.file(kSecondRom));
    choose(kRom);
    choose(kSecondRom);
    backend.cancelFileDialog();
    window->click(IDC_OPEN);
    window->click(dlg::IDOK);
    expectOnly("写入成功!");
    EXPECT_EQ(fs.file(kSecondRom), expected);
    EXPECT_EQ(fs.file(kRom), first);
}

TEST_F(RomPatchWindow, RefusedFilesAreReportedWithAStopAndLeftUntouched) {
    Bytes notAnImage = makeCartridgeImage();
    notAnImage[rompatch::kFixedByteOffset] = 0;
    const struct {
        const char* path;
        Bytes image;
        const char* reason;
    } cases[] = {
        {"/roms/short.gba", makeCartridgeImage(rompatch::kMinimumRomSize - 1), "653046"},
        {"/roms/other.gba", notAnImage, "不是一个GBA游戏ROM文件"},
    };
    for (const auto& c : cases) {
        fs.file(c.path) = c.image;
        choose(c.path);
        window->click(dlg::IDOK);
        const std::string text = onlyStopMessage();
        EXPECT_NE(text.find(c.path), std::string::npos) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(fs.file(c.path), c.image);
    }
    // A file held by another program, then released: the window stays usable.
    choose(kRom);
    fs.setInUse(kRom, true);
    window->click(dlg::IDOK);
    onlyStopMessage();
    fs.setInUse(kRom, false);
    window->click(dlg::IDOK);
    expectOnly("写入成功!");
}

TEST_F(RomPatchWindow, EscapeAndTheExitButtonClose) {
    window->click(dlg::IDCANCEL);
    EXPECT_EQ(window->result(), dlg::IDCANCEL);
    EXPECT_TRUE(backend.messages().empty());
}

}  // namespace rom_patch_window_test
