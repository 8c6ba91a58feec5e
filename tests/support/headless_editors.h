/*
 * Each fixture installs a headless backend, opens the editor's main window on it and keeps an
 * in-memory file system for the dialog to read and write. Helpers put bytes into that file system,
 * set the file dialog's answer and click the window's buttons. Messages the backend has collected
 * are then taken and checked.
 */
#pragma once
// TavoSaveEditor and mmTavoSaveEditor open on the headless backend, on an
// in-memory file system, with the steps a player takes: open a save through
// the file dialog, switch pages, save, and read the message shown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boyeditor/resource.h"
#include "boyeditor/save_editor_dlg.h"
#include "dialog/headless/headless_backend.h"
#include "fileio/testing/test_file_systems.h"
#include "girleditor/girl_editor_dlg.h"
#include "save_bytes.h"

// TavoSaveEditor's pages, in the order of their tabs.
enum Page { kAssets, kItems, kRelations, kInstructions };

class BoyEditor : public ::testing::Test {
protected:
    static constexpr const char* kSave = "/home/player/存档/boy.sav";

    // Runs after every member is built, so backend exists before it is installed and dialog
    // already holds fs. open shows the main window and hands back its headless handle.
    BoyEditor() {
        dlg::setBackend(&backend);
        main = &backend.open(dialog);
    }
    // Uninstalls the backend in the destructor body, before any member, backend included, is
    // destroyed.
    ~BoyEditor() override { dlg::setBackend(nullptr); }

    // The page shown after a press on its tab.
    dlg::headless::HeadlessWindow& page(Page p) {
        // Page values double as tab indexes, so the enum must follow the tab order.
        main->pressTab(boyeditor::main_ids::IDC_TAB, p);
        return pageWindow(p);
    }
    // Looks the page up without pressing its tab, which leaves the shown page unchanged.
    dlg::headless::HeadlessWindow& pageWindow(Page p) {
        dlg::CDialog* pages[] = {&dialog.AssetsPage(), &dialog.ItemsPage(), &dialog.RelationsPage(),
                                 &dialog.InstructionsPage()};
        return backend.windowOf(*pages[p]);
    }
    void open(const char* path, const Bytes& bytes) {
        fs.file(path) = bytes;
        openExisting(path);
    }
    // kSave holding `bytes`, opened without a message.
    void openQuietly(const Bytes& bytes) {
        open(kSave, bytes);
        // A fatal GoogleTest assertion here returns only from this helper, not from the test.
        ASSERT_TRUE(backend.takeMessages().empty());
    }
    void openExisting(const char* path) {
        // The file dialog's answer is set before the click that brings the dialog up.
        backend.answerFileDialog(path);
        ASSERT_TRUE(main->click(boyeditor::main_ids::IDC_OPEN));
    }
    std::vector<dlg::headless::ShownMessage> save() {
        // Uses EXPECT because GoogleTest's fatal assertions cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(main->click(boyeditor::main_ids::IDC_SAVE));
        return backend.takeMessages();
    }
    void expectSaved() {
        const auto shown = save();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "保存成功");
        EXPECT_EQ(shown[0].caption, "TavoSaveEditor");
        EXPECT_EQ(shown[0].icon, dlg::Icon::None);
    }

    dlg::headless::HeadlessBackend backend;
    boyeditor::CSaveEditorApp app;
    fileio::testing::MemoryFileSystem fs;
    // Declared after fs because members are built in declaration order and the dialog is given fs.
    boyeditor::CSaveEditorDlg dialog{fs};
    dlg::headless::HeadlessWindow* main = nullptr;
};

class GirlEditor : public ::testing::Test {
protected:
    static constexpr const char* kSave = "/home/player/girl.sav";

    GirlEditor() {
        dlg::setBackend(&backend);
        window = &backend.open(dialog);
    }
    ~GirlEditor() override { dlg::setBackend(nullptr); }

    void open(const Bytes& bytes) {
        fs.file(kSave) = bytes;
        backend.answerFileDialog(kSave);
        // Unlike openQuietly, checks neither the click's result nor the messages, and leaves both
        // to the test.
        window->click(girleditor::IDC_OPEN);
    }
    void openQuietly(const Bytes& bytes) {
        fs.file(kSave) = bytes;
        backend.answerFileDialog(kSave);
        ASSERT_TRUE(window->click(girleditor::IDC_OPEN));
        ASSERT_TRUE(backend.takeMessages().empty());
    }
    std::vector<dlg::headless::ShownMessage> write() {
        // The click's result is not checked, so the caller judges the write by the messages
        // returned.
        window->click(girleditor::IDC_WRITE);
        return backend.takeMessages();
    }
    void expectOnly(const std::vector<dlg::headless::ShownMessage>& shown, const std::string& text,
                    dlg::Icon icon = dlg::Icon::None) {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, text);
        EXPECT_EQ(shown[0].icon, icon);
        EXPECT_EQ(shown[0].caption, "mmTavoSaveEditor");
    }

    dlg::headless::HeadlessBackend backend;
    girleditor::CGirlSaveEditorApp app;
    fileio::testing::MemoryFileSystem fs;
    girleditor::CGirlSaveEditorDlg dialog{fs};
    dlg::headless::HeadlessWindow* window = nullptr;
};
