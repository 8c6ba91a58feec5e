// KCheatFile on real Qt widgets: choose an image, write the patch with the
// button or with Enter, the messages it shows, and Esc.

#include <QLabel>

#include "gba_fixture.h"
#include "qt_player.h"
#include "rompatch/rom_patch_dlg.h"
#include "temp_dir.h"

namespace rom_patch_qt_test {

using namespace qtplayer;
using namespace rompatch;
using Bytes = std::vector<std::uint8_t>;

// Applies each slot of kPatch to the copy taken by value, giving the bytes a successful write must
// leave in the file.
Bytes patched(Bytes image) {
    for (const PatchSlot& slot : kPatch) image[slot.offset] = slot.byte;
    return image;
}

// Because MessageBoxAnswerer polls from construction, every message box shown during a test is
// recorded and dismissed; the backend stays installed until the fixture is destroyed.
class RomPatchQt : public ::testing::Test {
protected:
    RomPatchQt() { dlg::setBackend(&backend); }
    ~RomPatchQt() override { dlg::setBackend(nullptr); }

    // The backend's file dialog answer stands in for the real dialog: pressing the open button
    // then yields `path`, after checking that only GBA images are offered.
    void choose(QtWindow& window, const std::string& path) {
        backend.fileDialogAnswer = [path](const dlg::FileFilter& filter) {
            EXPECT_EQ(filter.label, "GBA游戏ROM文件 (*.gba)");
            return path;
        };
        click(window, IDC_OPEN);
    }
    // Taking empties the record, so each call sees only messages shown since the last one; with
    // none it returns an empty value rather than reading past the end.
    ShownMessage onlyMessage() {
        const auto shown = messages.take();
        EXPECT_EQ(shown.size(), 1u);
        if (shown.empty()) return {};
        EXPECT_EQ(shown[0].title, "KCheatFile");
        return shown[0];
    }

    QtBackend backend{QStringLiteral(":/icons/KCheatFile.ico")};
    CRomPatchApp app;
    CRomPatchDlg dialog;
    MessageBoxAnswerer messages;
    TempDir dir;
};

TEST_F(RomPatchQt, WritesThePatchWithTheButtonAndWithEnterAndEscExits) {
    // Longer than kMinimumRomSize, so the length check passes.
    const Bytes image = makeCartridgeImage(kMinimumRomSize + 4096, 5);
    const std::string path = dir.write("女孩版.gba", image);

    const int result = runModal(backend, dialog, [&](QtWindow& window) {
        expectProgramIconAtEverySize(*window.widget());
        auto* write = widget<QPushButton>(window, dlg::IDOK);
        EXPECT_TRUE(write->isDefault());
        EXPECT_FALSE(widget<QPushButton>(window, IDC_OPEN)->isDefault());
        EXPECT_EQ(widget<QLabel>(window, IDC_INFO_1)->text(), "本程序直接修改所选的ROM文件");

        // With no file chosen yet, Return must only warn and leave the file untouched.
        QTest::keyClick(window.widget(), Qt::Key_Return);
        ShownMessage shown = onlyMessage();
        EXPECT_EQ(shown.text, "请先打开ROM文件!");
        EXPECT_EQ(shown.icon, QMessageBox::NoIcon);
        EXPECT_EQ(dir.read("女孩版.gba"), image);

        choose(window, path);
        click(window, dlg::IDOK);
        shown = onlyMessage();
        EXPECT_EQ(shown.text, "写入成功!");
        EXPECT_EQ(shown.icon, QMessageBox::NoIcon);
        EXPECT_EQ(dir.read("女孩版.gba"), patched(image));

        // Enter on the open button presses it; anywhere else it writes.
        QTest::keyClick(widget(window, IDC_OPEN), Qt::Key_Return);
        // No message here means nothing was written.
        EXPECT_TRUE(messages.take().empty());
        QTest::keyClick(window.widget(), Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(onlyMessage().text, "写入成功!");

        // Esc ends the modal run with IDCANCEL; the file then holds the patch as written once,
        // because rewriting the same slots changes nothing.
        QTest::keyClick(write, Qt::Key_Escape);
    });
    EXPECT_EQ(result, dlg::IDCANCEL);
    EXPECT_EQ(dir.read("女孩版.gba"), patched(image));
}

TEST_F(RomPatchQt, RefusedImagesAreToldWithTheStopIconAndStayUntouched) {
    Bytes notGba = makeCartridgeImage(kMinimumRomSize, 6);
    // Inverting the byte at kHeaderLast makes the cartridge header check fail while keeping the
    // minimum length.
    notGba[kHeaderLast] ^= 0xFF;
    const struct {
        const char* name;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"not-a-cartridge.gba", notGba, "卡带头校验不符"},
        {"short.gba", makeCartridgeImage(kMinimumRomSize - 1, 7), "文件太短"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(c.name, c.bytes);
        // A new dialog per case, so the previous case's chosen file does not carry over.
        CRomPatchDlg fresh;
        runModal(backend, fresh, [&](QtWindow& window) {
            choose(window, path);
            click(window, dlg::IDOK);
            const ShownMessage shown = onlyMessage();
            EXPECT_EQ(shown.icon, QMessageBox::Critical);
            EXPECT_NE(shown.text.find(c.reason), std::string::npos) << shown.text;
            EXPECT_EQ(shown.owner, window.widget());
            // The window is closed here, so the left-open failure in runModal does not fire.
            window.widget()->close();
        });
        EXPECT_EQ(dir.read(c.name), c.bytes);
    }
}

}  // namespace rom_patch_qt_test
