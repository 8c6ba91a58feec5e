// mmTavoSaveEditor on real Qt widgets: opened through the real file dialog,
// edited through its boxes and lists, and its keys.

#include "expected_save.h"
#include "girleditor/girl_editor_dlg.h"
#include "plain_saves.h"
#include "qt_player.h"
#include "temp_dir.h"

namespace girl_editor_qt_test {

using namespace qtplayer;
using namespace girleditor;
using F = GirlSaveFormat;

// Installs the Qt backend for the dlg layer in the constructor and removes it in the destructor;
// the dialog under test is a single window with no pages.
class GirlEditorQt : public ::testing::Test {
protected:
    GirlEditorQt() { dlg::setBackend(&backend); }
    ~GirlEditorQt() override { dlg::setBackend(nullptr); }

    void open(QtWindow& window, const std::string& path) {
        // Unlike a one-shot answer, this keeps answering the same path to every later file dialog
        // until it is replaced.
        backend.fileDialogAnswer = [path](const dlg::FileFilter&) { return path; };
        click(window, IDC_OPEN);
    }
    // Takes every queued message and requires exactly one, with this text and icon and the
    // program's title; the queue is empty afterwards.
    void expectOnly(const std::string& text, QMessageBox::Icon icon) {
        const auto shown = messages.take();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, text);
        EXPECT_EQ(shown[0].icon, icon);
        EXPECT_EQ(shown[0].title, "mmTavoSaveEditor");
    }

    QtBackend backend{QStringLiteral(":/icons/mmTavoSaveEditor.ico")};
    CGirlSaveEditorApp app;
    CGirlSaveEditorDlg dialog;
    MessageBoxAnswerer messages;
    TempDir dir;
};

TEST_F(GirlEditorQt, OpensThroughTheRealFileDialogAndWritesWhatTheControlsSay) {
    const Bytes original = plainGirlSave(3);
    const std::string path = dir.write("女孩 存档.sav", original);

    const int result = runModal(backend, dialog, [&](QtWindow& window) {
        expectProgramIconAtEverySize(*window.widget());
        // OK has the focus at start.
        EXPECT_EQ(window.widget()->focusWidget(), window.control(dlg::IDOK));

        FileDialogSeen cancelled;
        // The real QFileDialog is answered with an empty name, which cancels: nothing is loaded
        // and Write stays disabled.
        answerRealFileDialog({}, cancelled);
        click(window, IDC_OPEN);
        EXPECT_FALSE(widget(window, IDC_WRITE)->isEnabled());

        FileDialogSeen seen;
        answerRealFileDialog(QString::fromStdString(path), seen);
        click(window, IDC_OPEN);
        // The real dialog was asked for an existing file, with this filter.
        EXPECT_EQ(seen.nameFilters, QStringList{"VBA存档文件 (*.sav) (*.sav)"});
        EXPECT_EQ(seen.fileMode, QFileDialog::ExistingFile);
        ASSERT_TRUE(widget(window, IDC_WRITE)->isEnabled());
        EXPECT_EQ(textOf(window, IDC_MONEY), "5000");
        EXPECT_EQ(widget<QComboBox>(window, IDC_VILLAS)->currentText(), "山＋海");

        type(window, IDC_MONEY, "123456");
        type(window, IDC_RUCKSACK_SIZE, "8");
        // Row 1 of the furniture list sets all four furniture entries to 0xFF; dog affection row 3
        // stores 0xFFFF.
        pick(window, IDC_FURNITURE, 1);
        pick(window, IDC_DOG_AFFECTION, 3);
        click(window, IDC_WRITE);
        expectOnly("存档修改成功!", QMessageBox::NoIcon);

        click(window, dlg::IDOK);
    });
    EXPECT_EQ(result, dlg::IDOK);

    Bytes expected = original;
    poke<F>(expected, "money", 0, 123456);
    poke<F>(expected, "rucksackSize", 0, 8);
    for (std::size_t k = 0; k < 4; ++k) poke<F>(expected, "furniture", k, 0xFF);
    poke<F>(expected, "dogAffection", 0, 0xFFFF);
    // Only the poked fields and the checksum they move may differ.
    EXPECT_EQ(dir.read("女孩 存档.sav"), withChecksum<F>(original, expected));
}

TEST_F(GirlEditorQt, NumbersOutOfRangeOrMissingStopTheWrite) {
    const Bytes original = plainGirlSave(3);
    const std::string path = dir.write("girl.sav", original);
    runModal(backend, dialog, [&](QtWindow& window) {
        open(window, path);
        // 9 is past the rucksack's range: the write stops with a message without an icon.
        type(window, IDC_RUCKSACK_SIZE, "9");
        click(window, IDC_WRITE);
        expectOnly("背包格数超出范围!", QMessageBox::NoIcon);

        // Enter is the window's OK, which reads the boxes first: an empty one keeps the window open.
        type(window, IDC_RUCKSACK_SIZE, "4");
        type(window, IDC_MONEY, "");
        QTest::keyClick(widget(window, IDC_MONEY), Qt::Key_Return);
        expectOnly("“请填入一个正整数。”", QMessageBox::Warning);
        // The window is still open and the focus is back in the empty box.
        EXPECT_FALSE(window.result());
        EXPECT_EQ(window.widget()->focusWidget(), window.control(IDC_MONEY));
        window.end(dlg::IDCANCEL);
    });
    // Neither stopped write reached the file.
    EXPECT_EQ(dir.read("girl.sav"), original);
}

TEST_F(GirlEditorQt, EscAndTheCloseBoxCloseEvenWithAnEmptyBox) {
    struct Press {
        const char* what;
        std::function<void(QtWindow&)> press;
    };
    const Press presses[] = {
        {"Esc", [](QtWindow& window) { QTest::keyClick(widget(window, IDC_MONEY), Qt::Key_Escape); }},
        {"close box", [](QtWindow& window) { window.widget()->close(); }},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.what);
        // Each press runs its own dialog, since each ends it; an emptied box must not stop Esc or
        // the close box, and no message is shown.
        CGirlSaveEditorDlg fresh;
        const int result = runModal(backend, fresh, [&](QtWindow& window) {
            type(window, IDC_MONEY, "");
            press.press(window);
        });
        EXPECT_EQ(result, dlg::IDCANCEL);
        EXPECT_TRUE(messages.take().empty());
    }
}

}  // namespace girl_editor_qt_test
