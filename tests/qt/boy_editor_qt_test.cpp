// TavoSaveEditor on real Qt widgets: its main road through the four pages,
// the errors a player meets, its keys, and the pages' place in the real tab
// control. The logic itself is tested thoroughly on the headless backend.

#include <QCheckBox>
#include <QClipboard>

#include "boy_tab_cycle.h"
#include "boyeditor/resource.h"
#include "boyeditor/save_editor_dlg.h"
#include "expected_save.h"
#include "plain_saves.h"
#include "qt_player.h"
#include "temp_dir.h"

namespace boy_editor_qt_test {

using namespace qtplayer;
namespace mainw = boyeditor::main_ids;
namespace assets = boyeditor::assets_ids;
namespace items = boyeditor::items_ids;
namespace relations = boyeditor::relations_ids;
using F = BoySaveFormat;

// The order matches the tab indices and the pages array in page(), so kAssets through
// kInstructions are tabs 0 to 3, which clickTab and CurrentPage comparisons rely on.
enum Page { kAssets, kItems, kRelations, kInstructions };

// Members are built in declaration order, so the backend exists before the app and dialog, and
// each test gets its own backend, dialog, message queue and temporary directory.
class BoyEditorQt : public ::testing::Test {
protected:
    BoyEditorQt() {
        dlg::setBackend(&backend);
        // Each file dialog records its filter label and takes the queued answer once:
        // std::exchange leaves fileAnswer empty, so a later Open without open() sees a cancelled
        // dialog.
        backend.fileDialogAnswer = [this](const dlg::FileFilter& filter) {
            filters.emplace_back(filter.label);
            return std::exchange(fileAnswer, std::nullopt);
        };
    }
    // The destructor body runs before the members are destroyed, so the dlg layer lets go of the
    // backend while it still exists.
    ~BoyEditorQt() override { dlg::setBackend(nullptr); }

    // Maps a Page to its page dialog's realised Qt window; the result of windowOf is dereferenced
    // unchecked, so this only works while the dialog is shown under runModal.
    QtWindow& page(Page p) {
        dlg::CDialog* pages[] = {&dialog.AssetsPage(), &dialog.ItemsPage(), &dialog.RelationsPage(),
                                 &dialog.InstructionsPage()};
        return *backend.windowOf(*pages[p]);
    }
    // Switches pages as a player does, by clicking tab p of the main tab control, then hands back
    // that page's window.
    QtWindow& showPage(QtWindow& main, Page p) {
        clickTab(main, mainw::IDC_TAB, p);
        return page(p);
    }
    // Queues the path as the next file dialog answer before pressing Open, so the click loads it
    // without a real dialog.
    void open(QtWindow& main, const std::string& path) {
        fileAnswer = path;
        click(main, mainw::IDC_OPEN);
    }

    QtBackend backend{QStringLiteral(":/icons/TavoSaveEditor.ico")};
    boyeditor::CSaveEditorApp app;
    boyeditor::CSaveEditorDlg dialog;
    MessageBoxAnswerer messages;
    // One-shot answer to the next file dialog; nullopt answers it as cancelled.
    std::optional<std::string> fileAnswer;
    std::vector<std::string> filters;
    TempDir dir;
};

TEST_F(BoyEditorQt, OpensChangesEveryPageThroughItsControlsAndSavesOnlyThoseBytes) {
    const Bytes original = plainBoySave(7);
    const std::string path = dir.write("男孩.sav", original);

    const int result = runModal(backend, dialog, [&](QtWindow& main) {
        // Save stays disabled until a save has been loaded.
        EXPECT_FALSE(widget(main, mainw::IDC_SAVE)->isEnabled());
        open(main, path);
        // Exactly one file dialog was shown, with this one filter.
        EXPECT_EQ(filters, std::vector<std::string>{"VBA存档文件 (*.sav)"});
        EXPECT_TRUE(widget(main, mainw::IDC_SAVE)->isEnabled());

        QtWindow& a = page(kAssets);
        EXPECT_EQ(textOf(a, assets::IDC_PEDOMETER), "2468");
        // The letters are dropped as typed, leaving 4000000000, which fits an unsigned 32-bit
        // value and is written as such at the poke of money below.
        type(a, assets::IDC_MONEY, "4000x000y000");  // the box takes digits only
        EXPECT_EQ(textOf(a, assets::IDC_MONEY), "4000000000");
        // Check box 2 is furniture entry 1; checked, it is written as 0xFF.
        click(a, assets::IDC_FURNITURE_2);
        EXPECT_TRUE(widget<QCheckBox>(a, assets::IDC_FURNITURE_2)->isChecked());
        // Villas row 7 is stored as the value 7 in entry 0.
        pick(a, assets::IDC_VILLAS, 7);

        // Showing a tab hides the page shown before it.
        QtWindow& i = showPage(main, kItems);
        EXPECT_TRUE(i.widget()->isVisible());
        EXPECT_FALSE(a.widget()->isVisible());
        // Here the row index is the stored byte: row 81 of tool 2 becomes 81 in toolboxItem entry
        // 1.
        pick(i, items::IDC_TOOL_2, 81);
        type(i, items::IDC_COUNT_2, "99");

        QtWindow& r = showPage(main, kRelations);
        // The loaded save's horse ability shows this row; picking row 3 stores 0xFFFF, so for this
        // list row and value differ.
        EXPECT_EQ(widget<QComboBox>(r, relations::IDC_HORSE_ABILITY)->currentText(), "高");
        pick(r, relations::IDC_HORSE_ABILITY, 3);

        // A successful save shows exactly one box, without an icon, owned by the main window.
        click(main, mainw::IDC_SAVE);
        const auto shown = messages.take();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "保存成功");
        EXPECT_EQ(shown[0].title, "TavoSaveEditor");
        EXPECT_EQ(shown[0].icon, QMessageBox::NoIcon);
        EXPECT_EQ(shown[0].owner, main.widget());

        click(main, dlg::IDOK);
    });
    EXPECT_EQ(result, dlg::IDOK);

    // Only the poked fields may differ; withChecksum then moves the stored checksum by their byte
    // differences, so any other changed byte fails the comparison.
    Bytes expected = original;
    poke<F>(expected, "money", 0, 4000000000u);
    poke<F>(expected, "furniture", 1, 0xFF);
    poke<F>(expected, "villas", 0, 7);
    poke<F>(expected, "toolboxItem", 1, 81);
    poke<F>(expected, "toolboxCount", 1, 99);
    poke<F>(expected, "horseAbility", 0, 0xFFFF);
    EXPECT_EQ(dir.read("男孩.sav"), withChecksum<F>(original, expected));
}

TEST_F(BoyEditorQt, RefusedFilesAndTextStopWithTheirMessageAndWriteNothing) {
    const Bytes original = plainBoySave(7);
    const std::string path = dir.write("boy.sav", original);
    // 100 zero bytes are too short to be a save.
    const std::string shortPath = dir.write("short.sav", Bytes(100, 0));

    runModal(backend, dialog, [&](QtWindow& main) {
        // fileAnswer is empty here, so the dialog answers as cancelled: no message and nothing
        // loaded.
        click(main, mainw::IDC_OPEN);  // cancelled: nothing happens
        EXPECT_TRUE(messages.take().empty());

        open(main, shortPath);
        auto shown = messages.take();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
        EXPECT_NE(shown[0].text.find("文件太短"), std::string::npos);
        // A refused file leaves Save disabled.
        EXPECT_FALSE(widget(main, mainw::IDC_SAVE)->isEnabled());

        // Pasted text gets past the digits-only box; saving refuses it.
        open(main, path);
        auto* money = widget<QLineEdit>(page(kAssets), assets::IDC_MONEY);
        // Pasting from the clipboard gets past the key filter that drops non-digits as they are
        // typed.
        QApplication::clipboard()->setText(QStringLiteral("12 coins"));
        money->selectAll();
        money->paste();
        EXPECT_EQ(money->text(), "12 coins");
        click(main, mainw::IDC_SAVE);
        shown = messages.take();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "“请填入一个正整数。”");
        EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
        // The refusal gives the focus back to the money box with its whole text selected, ready to
        // be typed over.
        EXPECT_EQ(main.widget()->focusWidget(), money);
        EXPECT_EQ(money->selectedText(), money->text());

        click(main, dlg::IDOK);
    });
    // Neither refusal wrote anything.
    EXPECT_EQ(dir.read("boy.sav"), original);
}

// Esc and the close box end the program wherever the focus is, without saving.
TEST_F(BoyEditorQt, EscapeAndTheCloseBoxEndTheProgramWithoutSaving) {
    const Bytes original = plainBoySave(7);
    const std::string path = dir.write("boy.sav", original);
    struct Case {
        const char* what;
        std::function<void(QtWindow& main, QtWindow& assetsPage)> press;
    };
    // Three ways out: Esc with the focus on the tabs, Esc in a page's edit box, and closing the
    // window.
    const Case cases[] = {
        {"Esc on the tabs",
         [](QtWindow& main, QtWindow&) { QTest::keyClick(main.tabBar(mainw::IDC_TAB), Qt::Key_Escape); }},
        {"Esc in a page's box",
         [](QtWindow&, QtWindow& a) { QTest::keyClick(widget(a, assets::IDC_MONEY), Qt::Key_Escape); }},
        {"the close box", [](QtWindow& main, QtWindow&) { main.widget()->close(); }},
    };
    // Each case runs its own dialog, as each ends its modal loop; the backend, the message queue
    // and the file are shared by all cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boyeditor::CSaveEditorDlg fresh;
        const int result = runModal(backend, fresh, [&](QtWindow& main) {
            open(main, path);
            QtWindow& assetsPage = *backend.windowOf(fresh.AssetsPage());
            // The typed value differs from the save, so any write would show in the read at the
            // end.
            type(assetsPage, assets::IDC_MONEY, "1");
            c.press(main, assetsPage);
        });
        // Every way out ends the dialog as IDCANCEL, with no message box.
        EXPECT_EQ(result, dlg::IDCANCEL);
        EXPECT_TRUE(messages.take().empty());
        EXPECT_EQ(dir.read("boy.sav"), original);
    }
}

// Enter presses a focused push button and does nothing anywhere else, so a
// value typed into a page is never thrown away.
TEST_F(BoyEditorQt, EnterPressesOnlyAFocusedButtonAndNeverEndsTheWindowOverAnEdit) {
    const Bytes original = plainBoySave(7);
    const std::string path = dir.write("boy.sav", original);
    const int result = runModal(backend, dialog, [&](QtWindow& main) {
        open(main, path);
        type(page(kAssets), assets::IDC_MONEY, "5");
        // Return in an edit box, keypad Enter in a list, and Return on the tabs, the info control
        // and a relations list must not end the window.
        QTest::keyClick(widget(page(kAssets), assets::IDC_MONEY), Qt::Key_Return);
        QTest::keyClick(widget(page(kAssets), assets::IDC_VILLAS), Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(main.tabBar(mainw::IDC_TAB), Qt::Key_Return);
        QTest::keyClick(widget(main, mainw::IDC_INFO), Qt::Key_Return);
        showPage(main, kRelations);
        QTest::keyClick(widget(page(kRelations), relations::IDC_CANDIDATE_MARRIED_1), Qt::Key_Return);
        // A false result means the window is still open.
        EXPECT_FALSE(main.result());
        EXPECT_EQ(textOf(page(kAssets), assets::IDC_MONEY), "5");
        EXPECT_TRUE(messages.take().empty());
        EXPECT_EQ(dir.read("boy.sav"), original);

        // Return on Save presses it: one message box, and the money typed before is written as 5.
        QTest::keyClick(widget(main, mainw::IDC_SAVE), Qt::Key_Return);
        EXPECT_EQ(messages.take().size(), 1u);
        EXPECT_EQ(peek<F>(dir.read("boy.sav"), "money"), 5u);
        // Return on OK ends the dialog with IDOK.
        QTest::keyClick(widget(main, dlg::IDOK), Qt::Key_Return);
    });
    EXPECT_EQ(result, dlg::IDOK);
}

// Tab and Shift+Tab go round the main window's controls and the shown page's
// in one cycle, the page's at the tab control's place.
TEST_F(BoyEditorQt, TabGoesRoundTheMainWindowAndTheShownPageInOneCycle) {
    const std::string path = dir.write("boy.sav", plainBoySave(7));
    runModal(backend, dialog, [&](QtWindow& main) {
        // Turns an expected cycle into the widgets that take the keys, a control's focus proxy
        // where it has one, then repeats the first to close the loop; any owner other than Main
        // and AssetsPage is the relations page.
        const auto widgetsOf = [&](const std::vector<boytabs::Stop>& cycle) {
            std::vector<QWidget*> widgets;
            for (const boytabs::Stop& stop : cycle) {
                const QtWindow& owner = stop.owner == boytabs::Owner::Main         ? main
                                        : stop.owner == boytabs::Owner::AssetsPage ? page(kAssets)
                                                                                   : page(kRelations);
                QWidget* control = owner.control(stop.id);
                widgets.push_back(control->focusProxy() != nullptr ? control->focusProxy() : control);
            }
            widgets.push_back(widgets.front());
            return widgets;
        };
        // Records the focus starting from where it is now, pressing Tab or Shift+Tab stops minus
        // one times, so passing the cycle size plus one ends back at the start.
        const auto walk = [&](bool backwards, std::size_t stops) {
            std::vector<QWidget*> seen{main.widget()->focusWidget()};
            for (std::size_t i = 1; i < stops; ++i) {
                QTest::keyClick(seen.back(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
                seen.push_back(main.widget()->focusWidget());
            }
            return seen;
        };
        // Before a file is opened, with the assets page shown; the forward walk ends where it
        // began, so the backward walk starts there too.
        const auto start = boytabs::expectedCycle(boytabs::Owner::AssetsPage, false);
        EXPECT_EQ(walk(false, start.size() + 1), widgetsOf(start));
        EXPECT_EQ(walk(true, start.size() + 1), widgetsOf(boytabs::reversedCycle(start)));

        open(main, path);
        main.tabBar(mainw::IDC_TAB)->setFocus();
        // Two Right arrows move from tab 0 to tab 2, the relations page; this cycle is taken after
        // a file is opened.
        QTest::keyClick(main.tabBar(mainw::IDC_TAB), Qt::Key_Right);
        QTest::keyClick(main.tabBar(mainw::IDC_TAB), Qt::Key_Right);
        const auto loaded = boytabs::expectedCycle(boytabs::Owner::RelationsPage, true);
        EXPECT_EQ(walk(false, loaded.size() + 1), widgetsOf(loaded));
        EXPECT_EQ(walk(true, loaded.size() + 1), widgetsOf(boytabs::reversedCycle(loaded)));
        main.end(dlg::IDCANCEL);
    });
}

TEST_F(BoyEditorQt, StartsAsAFixedWindowWithTheFirstPageBelowTheTabs) {
    runModal(backend, dialog, [&](QtWindow& main) {
        // The main window must be realised as a QDialog.
        auto* frame = qobject_cast<QDialog*>(main.widget());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->windowTitle(), "TavoSaveEditor");
        expectProgramIconAtEverySize(*frame);
        EXPECT_EQ(frame->size(), QSize(594, 371));  // 396 × 247 units: 594 × 370.5 pixels
        // Equal minimum and maximum sizes keep the window from being resized.
        EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
        EXPECT_FALSE(frame->windowFlags().testAnyFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

        QTabBar* bar = main.tabBar(mainw::IDC_TAB);
        ASSERT_NE(bar, nullptr);
        // The tab bar has the focus at start.
        EXPECT_EQ(main.widget()->focusWidget(), bar);
        ASSERT_EQ(bar->count(), 4);
        EXPECT_EQ(bar->tabText(3), "说明");

        // Where the tab control really draws tab 0, in its own coordinates.
        const QRect tab0 = bar->tabRect(0).translated(bar->pos());
        const QRect client = main.control(mainw::IDC_TAB)->rect();
        // tabItemRect gives right and bottom as left plus width and top plus height.
        EXPECT_EQ(main.tabItemRect(mainw::IDC_TAB, 0),
                  (dlg::Rect{tab0.left(), tab0.top(), tab0.left() + tab0.width(), tab0.top() + tab0.height()}));
        const int tabBottom = tab0.top() + tab0.height();
        // A page starts at tab 0's left, one pixel below its bottom, and stops 2 pixels short of
        // the control's right and bottom edges: with tab 0 at left 2, bottom 20, in a 400 by 300
        // control, the page is 396 by 277 at (2, 21).
        const QRect expected(tab0.left(), tabBottom + 1, client.width() - tab0.left() - 2,
                             client.height() - tabBottom - 3);
        for (Page p : {kAssets, kItems, kRelations, kInstructions}) {
            QWidget* pageWidget = page(p).widget();
            EXPECT_EQ(pageWidget->parentWidget(), main.control(mainw::IDC_TAB));
            EXPECT_EQ(pageWidget->geometry(), expected) << "page " << p;
            // At start only the assets page is visible.
            EXPECT_EQ(pageWidget->isVisible(), p == kAssets) << "page " << p;
        }

        // The page follows the tab, pressed with the mouse or reached with the arrow keys.
        clickTab(main, mainw::IDC_TAB, kInstructions);
        EXPECT_EQ(dialog.Tabs().CurrentPage(), kInstructions);
        EXPECT_TRUE(page(kInstructions).widget()->isVisible());
        EXPECT_FALSE(page(kAssets).widget()->isVisible());
        // Left from tab 3 reaches tab 2, the relations page.
        QTest::keyClick(main.tabBar(mainw::IDC_TAB), Qt::Key_Left);
        EXPECT_EQ(dialog.Tabs().CurrentPage(), kRelations);
        EXPECT_TRUE(page(kRelations).widget()->isVisible());
        EXPECT_FALSE(page(kInstructions).widget()->isVisible());
        main.end(dlg::IDCANCEL);
    });
}

}  // namespace boy_editor_qt_test
