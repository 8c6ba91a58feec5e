// Every way a file reaches a program (the file dialog, a drop on the window,
// a path named at start) ends in the same open: for each file the window
// shows the same values and the player reads the same messages, whichever
// way it came.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boyeditor/resource.h"
#include "boyeditor/save_editor_dlg.h"
#include "dialog/headless/headless_backend.h"
#include "fileio/testing/test_file_systems.h"
#include "gba_fixture.h"
#include "girleditor/girl_editor_dlg.h"
#include "plain_saves.h"
#include "rompatch/rom_patch_dlg.h"
#include "save_shapes.h"

namespace open_file_test {

using dlg::headless::HeadlessBackend;
using dlg::headless::HeadlessWindow;
using girleditor::CGirlSaveEditorDlg;

enum class Entry { FileDialog, Drop, StartFile };

constexpr Entry kEntries[] = {Entry::FileDialog, Entry::Drop, Entry::StartFile};

const char* nameOf(Entry entry) {
    switch (entry) {
        case Entry::FileDialog: return "file dialog";
        case Entry::Drop: return "dropped";
        case Entry::StartFile: return "named at start";
    }
    return "";
}

// Everything the player can see in a window: each control's text, whether
// it can be used, its selected row.
std::string seen(const HeadlessWindow& window) {
    std::string text;
    for (const dlg::ControlTemplate& c : window.dialog().Template().controls) {
        if (c.id == dlg::IDC_STATIC) continue;
        const dlg::headless::ControlState& state = window.control(c.id);
        text += std::to_string(c.id) + " \"" + state.text + "\" " + (state.enabled ? "enabled" : "disabled") + " row " +
                std::to_string(state.selectedRow) + "\n";
    }
    return text;
}

std::string seen(const std::vector<dlg::headless::ShownMessage>& messages) {
    std::string text;
    for (const auto& m : messages) {
        text += "message \"" + m.text + "\" caption \"" + m.caption + "\" icon " +
                std::to_string(static_cast<int>(m.icon)) + "\n";
    }
    return text;
}

// One program's window on the headless backend, with a file system of its own.
template <class App, class Dialog>
struct Program {
    HeadlessBackend backend;
    App app;
    fileio::testing::MemoryFileSystem fs;
    Dialog dialog{fs};
    HeadlessWindow* window = nullptr;
    int openButton;

    explicit Program(int openId) : openButton(openId) { dlg::setBackend(&backend); }
    ~Program() { dlg::setBackend(nullptr); }

    // The window shows; with a path named at start, it opens that file.
    void start(const std::string* startFile) {
        if (startFile != nullptr) app.SetStartFile(*startFile);
        window = &backend.open(dialog);
    }
    void chooseInFileDialog(const std::string& path) {
        backend.answerFileDialog(path);
        ASSERT_TRUE(window->click(openButton));
    }
    // `path` reaches the shown window by `entry`; the start file was given to start().
    void open(Entry entry, const std::string& path) {
        if (entry == Entry::FileDialog) chooseInFileDialog(path);
        if (entry == Entry::Drop) {
            ASSERT_TRUE(window->drop({path}));
        }
    }
};

struct OpenCase {
    const char* name;
    std::string path;
    Bytes bytes;
    std::string message;  // the one message the open shows; none for a file that opens
};

// What the player sees after the case's file was opened by `entry`, with an
// earlier save opened through the file dialog first where `earlier` is set.
template <class App, class Dialog>
std::string openedBy(Entry entry, const OpenCase& c, const Bytes* earlier, int openId,
                     const std::vector<const dlg::CDialog* (*)(Dialog&)>& windows) {
    Program<App, Dialog> program(openId);
    const std::string earlierPath = "/saves/earlier.sav";
    program.fs.file(c.path) = c.bytes;
    if (earlier != nullptr) program.fs.file(earlierPath) = *earlier;
    program.start(entry == Entry::StartFile ? &c.path : nullptr);
    if (earlier != nullptr) {
        program.chooseInFileDialog(earlierPath);
        EXPECT_TRUE(program.backend.takeMessages().empty());
    }
    if (entry == Entry::StartFile) {
        EXPECT_EQ(program.backend.fileDialogs().size(), earlier != nullptr ? 1u : 0u);
    } else {
        program.open(entry, c.path);
    }
    const auto messages = program.backend.takeMessages();
    EXPECT_EQ(messages.size(), c.message.empty() ? 0u : 1u) << nameOf(entry);
    if (!c.message.empty() && !messages.empty()) {
        EXPECT_EQ(messages[0].text, c.message) << nameOf(entry);
        EXPECT_EQ(messages[0].icon, dlg::Icon::Stop);
        EXPECT_EQ(messages[0].caption, dlg::CWinApp::AppName());
    }
    EXPECT_EQ(program.backend.unexpectedFileDialogs(), 0);
    std::string state = seen(messages);
    for (const auto windowOf : windows) state += seen(program.backend.windowOf(*windowOf(program.dialog)));
    return state;
}

template <class Format>
std::vector<OpenCase> saveCases(const Bytes& good) {
    const Bytes image = makeCartridgeImage();
    const SaveShape& tooLarge = kTooLargeShapes[0];
    const std::size_t shortSize = kMinimumSize<Format> - 1;
    return {
        {"a good save", "/saves/farm.sav", good, ""},
        {"a file one byte too short", "/saves/short.sav", Bytes(good.begin(), good.begin() + shortSize),
         "文件“/saves/short.sav”：文件太短，只有 " + std::to_string(shortSize) + " 字节，至少应有 " +
             std::to_string(shortSize + 1) + " 字节。"},
        {"a file one byte too large", "/saves/large.sav", inShape(good, tooLarge, 3),
         tooLargeMessage("/saves/large.sav", tooLarge.fileSize())},
        {"a cartridge image picked as a save", "/roms/game.gba", image,
         tooLargeMessage("/roms/game.gba", image.size())},
    };
}

// Every case by every entry, first into a window with no file, then into one
// that shows an earlier save (which a refused file leaves shown and a good
// one replaces). The file dialog's outcome is the one the others must give.
template <class App, class Dialog, class Format>
void expectEveryEntryAlike(const Bytes& good, const Bytes& earlier, int openId,
                           const std::vector<const dlg::CDialog* (*)(Dialog&)>& windows) {
    for (const OpenCase& c : saveCases<Format>(good)) {
        for (const Bytes* before : {static_cast<const Bytes*>(nullptr), &earlier}) {
            SCOPED_TRACE(std::string(c.name) + (before != nullptr ? ", after an earlier save" : ""));
            const std::string byDialog = openedBy<App, Dialog>(Entry::FileDialog, c, before, openId, windows);
            for (const Entry entry : kEntries) {
                if (entry == Entry::StartFile && before != nullptr) continue;  // nothing opens before the start file
                const std::string byEntry = openedBy<App, Dialog>(entry, c, before, openId, windows);
                EXPECT_EQ(byEntry, byDialog) << nameOf(entry);
            }
        }
    }
}

TEST(OpenFile, TavoSaveEditorOpensAFileAlikeByEveryEntry) {
    using boyeditor::CSaveEditorDlg;
    expectEveryEntryAlike<boyeditor::CSaveEditorApp, CSaveEditorDlg, BoySaveFormat>(
        plainBoySave(1), plainBoySave(7), boyeditor::main_ids::IDC_OPEN,
        {[](CSaveEditorDlg& d) -> const dlg::CDialog* { return &d; },
         [](CSaveEditorDlg& d) -> const dlg::CDialog* { return &d.AssetsPage(); },
         [](CSaveEditorDlg& d) -> const dlg::CDialog* { return &d.ItemsPage(); },
         [](CSaveEditorDlg& d) -> const dlg::CDialog* { return &d.RelationsPage(); }});
}

TEST(OpenFile, MmTavoSaveEditorOpensAFileAlikeByEveryEntry) {
    using girleditor::CGirlSaveEditorDlg;
    expectEveryEntryAlike<girleditor::CGirlSaveEditorApp, CGirlSaveEditorDlg, GirlSaveFormat>(
        plainGirlSave(1), plainGirlSave(7), girleditor::IDC_OPEN,
        {[](CGirlSaveEditorDlg& d) -> const dlg::CDialog* { return &d; }});
}

// The window shows the values of the file by whichever entry it came: the
// values in the boxes are the save's own, not only alike.
TEST(OpenFile, ADroppedOrStartedSaveShowsItsValues) {
    for (const Entry entry : kEntries) {
        SCOPED_TRACE(nameOf(entry));
        Program<girleditor::CGirlSaveEditorApp, girleditor::CGirlSaveEditorDlg> girl(girleditor::IDC_OPEN);
        const std::string path = "/saves/girl.sav";
        girl.fs.file(path) = plainGirlSave();
        girl.start(entry == Entry::StartFile ? &path : nullptr);
        girl.open(entry, path);
        EXPECT_EQ(girl.window->control(girleditor::IDC_MONEY).text, "5000");
        EXPECT_TRUE(girl.window->control(girleditor::IDC_WRITE).enabled);
        EXPECT_TRUE(girl.backend.takeMessages().empty());
    }
}

// Several files dropped at once: the first opens, as if it alone were chosen.
TEST(OpenFile, OfSeveralDroppedFilesTheFirstOpens) {
    Program<girleditor::CGirlSaveEditorApp, girleditor::CGirlSaveEditorDlg> girl(girleditor::IDC_OPEN);
    girl.fs.file("/saves/first.sav") = plainGirlSave(1);
    girl.fs.file("/saves/second.sav") = plainGirlSave(2);
    girl.fs.file("/saves/first.sav")[offsetOf<GirlSaveFormat>("money")] = 0x11;
    girl.start(nullptr);
    ASSERT_TRUE(girl.window->drop({"/saves/first.sav", "/saves/second.sav"}));
    EXPECT_EQ(girl.window->control(girleditor::IDC_MONEY).text,
              std::to_string(peek<GirlSaveFormat>(girl.fs.file("/saves/first.sav"), "money")));
    EXPECT_TRUE(girl.backend.takeMessages().empty());
    EXPECT_TRUE(girl.window->drop({}));  // an empty drop opens nothing and says nothing
    EXPECT_TRUE(girl.backend.takeMessages().empty());
}

// KCheatFile chooses the file it is handed as it chooses one in the file
// dialog: the write that follows patches it, or refuses it, alike.
TEST(OpenFile, KCheatFileWritesAHandedFileAsAChosenOne) {
    const Bytes image = makeCartridgeImage();
    const Bytes save = plainGirlSave();
    const OpenCase cases[] = {
        {"a cartridge image", "/roms/game.gba", image, "写入成功!"},
        {"a save", "/saves/farm.sav", save,
         "文件“/saves/farm.sav”：文件太短，只有 " + std::to_string(save.size()) + " 字节，至少应有 " +
             std::to_string(rompatch::kMinimumRomSize) + " 字节。"},
    };
    for (const auto& [name, path, bytes, written] : cases) {
        std::string byDialog;
        for (const Entry entry : kEntries) {
            SCOPED_TRACE(path + ", " + nameOf(entry));
            Program<rompatch::CRomPatchApp, rompatch::CRomPatchDlg> patcher(rompatch::IDC_OPEN);
            patcher.fs.file(path) = bytes;
            patcher.start(entry == Entry::StartFile ? &path : nullptr);
            patcher.open(entry, path);
            EXPECT_TRUE(patcher.dialog.RomChosen());
            EXPECT_EQ(patcher.dialog.RomPath(), path);
            EXPECT_TRUE(patcher.backend.takeMessages().empty());
            ASSERT_TRUE(patcher.window->click(dlg::IDOK));
            ASSERT_EQ(patcher.backend.messages().size(), 1u);
            EXPECT_EQ(patcher.backend.messages()[0].text, written);
            const std::string state = seen(patcher.backend.takeMessages()) + seen(*patcher.window) +
                                      std::string(patcher.fs.file(path).begin(), patcher.fs.file(path).end());
            if (entry == Entry::FileDialog) byDialog = state;
            EXPECT_EQ(state, byDialog);
        }
    }
}

}  // namespace open_file_test
