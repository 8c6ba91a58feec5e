// The templates of all three programs as Qt realises them: every control at
// its dialog-unit place in the dialog font, named for screen readers, in the
// template's tab order, and the lists filled and sorted as the templates say.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <regex>

#include "boyeditor/boy_templates.h"
#include "boyeditor/resource.h"
#include "boyeditor/save_editor_dlg.h"
#include "choicelists/choicelists.h"
#include "cut_rows.h"
#include "dialog/qt/qt_controls.h"
#include "dialog_pixels.h"
#include "focus_rule.h"
#include "girleditor/girl_editor_dlg.h"
#include "list_rows.h"
#include "page_keys_dialog.h"
#include "qt_player.h"
#include "rompatch/rom_patch_dlg.h"
#include "screen_reader_table.h"

namespace qt_controls_test {

using namespace qtplayer;
using dlg::ControlKind;
using dlg::ControlTemplate;

// Runs each program's window and hands every realised window (a main window
// and its pages) to `check`.
void forEveryWindow(const std::function<void(QtWindow&)>& check) {
    QtBackend backend{QString()};
    dlg::setBackend(&backend);
    boyeditor::CSaveEditorDlg boy;
    girleditor::CGirlSaveEditorDlg girl;
    rompatch::CRomPatchDlg rom;
    struct Program {
        dlg::CDialog* top;
        std::vector<dlg::CDialog*> windows;
    };
    const Program programs[] = {
        {&boy, {&boy, &boy.AssetsPage(), &boy.ItemsPage(), &boy.RelationsPage(), &boy.InstructionsPage()}},
        {&girl, {&girl}},
        {&rom, {&rom}},
    };
    for (const Program& program : programs) {
        runModal(backend, *program.top, [&](QtWindow& main) {
            for (dlg::CDialog* dialog : program.windows) {
                SCOPED_TRACE("dialog " + std::to_string(dialog->Template().id) + " of " +
                             std::string(program.top->Template().caption));
                check(*backend.windowOf(*dialog));
            }
            main.end(dlg::IDCANCEL);
        });
    }
    dlg::setBackend(nullptr);
}

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

TEST(QtControls, EveryControlSitsAtItsDialogUnitPlaceInTheDialogFont) {
    forEveryWindow([](QtWindow& window) {
        // The fallback font keeps the 9-point dialog font's base units.
        EXPECT_EQ(window.baseUnits().x, dlg::kClassicBaseUnits.x);
        EXPECT_EQ(window.baseUnits().y, dlg::kClassicBaseUnits.y);
        const QString family = QFontInfo(window.widget()->font()).family();
        EXPECT_TRUE(QStringList({"SimSun", "宋体", "WenQuanYi Zen Hei Sharp"}).contains(family))
            << family.toStdString();

        const auto& controls = window.dialog().Template().controls;
        const dlg::BaseUnits u = window.baseUnits();
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const ControlTemplate& c = controls[i];
            SCOPED_TRACE("control " + std::to_string(i) + " " + std::string(c.text));
            QWidget* w = window.controlAt(i);
            ASSERT_NE(w, nullptr);
            const QRect expected(dialogpixels::across(c.x, u.x), dialogpixels::down(c.y, u.y),
                                 dialogpixels::across(c.cx, u.x), dialogpixels::down(c.cy, u.y));
            const QRect g = w->geometry();
            EXPECT_EQ(g.topLeft(), expected.topLeft());
            if (c.kind == ControlKind::DropDownList) {
                // Closed, a list is one line high; the template's height is its open height.
                EXPECT_EQ(g.width(), expected.width());
                EXPECT_GE(g.height(), dialogpixels::down(12, u.y));
                EXPECT_LE(g.height(), dialogpixels::down(14, u.y));
            } else if (c.kind == ControlKind::Static && (c.styles & dlg::style::Multiline) == 0) {
                // A one-line label is never narrower than its place, nor than its text.
                EXPECT_EQ(g.height(), expected.height());
                EXPECT_GE(g.width(), expected.width());
                EXPECT_GE(g.width(), w->fontMetrics().horizontalAdvance(qs(c.text)));
            } else {
                EXPECT_EQ(g, expected);
            }
        }
    });
}

// Every row of every list fits the closed box's text area, in the font the
// list draws it with; only the rows too wide even for the native list (see
// cut_rows.h) are cut, here as there. The number boxes show the widest
// number of their ranges whole.
TEST(QtControls, EveryRowAndNumberFitsItsClosedBoxAsInTheNativeControls) {
    forEveryWindow([](QtWindow& window) {
        const dlg::DialogTemplate& dialog = window.dialog().Template();
        for (const ControlTemplate& c : dialog.controls) {
            if (c.kind != ControlKind::DropDownList) continue;
            auto* list = dynamic_cast<dlg::qt::NativeDropDownList*>(window.control(c.id));
            ASSERT_NE(list, nullptr) << c.id;
            const QFontMetrics metrics(list->font());
            const int room = list->textArea().width();
            for (int r = 0; r < list->count(); ++r) {
                const QString row = list->itemText(r);
                const bool fits = metrics.horizontalAdvance(row) <= room;
                EXPECT_EQ(fits, !cutrows::isKnownCut(dialog, c.id, row.toStdString()))
                    << "list " << c.id << " row " << r << " \"" << row.toStdString()
                    << "\": " << metrics.horizontalAdvance(row) << " pixels in " << room;
            }
        }
        for (const cutrows::NumberBox& box : cutrows::kNumberBoxes) {
            if (box.dialog != &dialog) continue;
            auto* edit = qobject_cast<QLineEdit*>(window.control(box.controlId));
            ASSERT_NE(edit, nullptr) << box.controlId;
            // The line's room, as QLineEdit lays it out: the style's contents
            // rectangle less the text margins and its own 2 pixels each side.
            QStyleOptionFrame frame;
            frame.initFrom(edit);
            frame.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit);
            const QMargins margins = edit->textMargins();
            const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, edit).width() -
                             margins.left() - margins.right() - 2 * 2;
            EXPECT_LE(QFontMetrics(edit->font()).horizontalAdvance(qs(box.widest)), room)
                << "box " << box.controlId << " \"" << box.widest << "\"";
        }
    });
}

// The middle row of a "0" drawn black on white in `font`, from the left edge
// of its ink to the right one: '#' for a dark pixel, '.' for a light one. The
// glyph is drawn eight times its size, where a slash or a dot is more than a
// pixel's grey smudge.
std::string middleRowOfZero(QFont font) {
    font.setPixelSize(8 * QFontInfo(font).pixelSize());
    QImage image(256, 256, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("0"));
    }
    const auto dark = [&](int x, int y) { return image.constScanLine(y)[x] < 128; };
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!dark(x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    std::string row;
    for (int x = left; x <= right; ++x) row += dark(x, (top + bottom) / 2) ? '#' : '.';
    return row;
}

// Digits the player reads as digits: halfway up, a zero is its two sides and
// nothing between them (a slashed or a dotted zero has ink there). They stay
// half as wide as a Chinese character, as the boxes were sized for.
TEST(QtControls, NumberBoxesDrawAPlainZeroAndHalfWidthDigits) {
    forEveryWindow([](QtWindow& window) {
        for (const cutrows::NumberBox& box : cutrows::kNumberBoxes) {
            if (box.dialog != &window.dialog().Template()) continue;
            const QFont font = window.control(box.controlId)->font();
            const std::string row = middleRowOfZero(font);
            EXPECT_TRUE(std::regex_match(row, std::regex("#+\\.+#+")))
                << "box " << box.controlId << " in " << QFontInfo(font).family().toStdString() << ": " << row;
            const QFontMetrics metrics(font);
            for (const QChar digit : QStringLiteral("0123456789")) {
                EXPECT_EQ(2 * metrics.horizontalAdvance(digit), metrics.horizontalAdvance(QStringLiteral("金")))
                    << "box " << box.controlId << " digit " << digit.toLatin1();
            }
        }
    });
}

// The text a button, a check box, a label or a frame shows.
QString shownText(const QWidget* w) {
    if (const auto* button = dynamic_cast<const QAbstractButton*>(w)) return button->text();
    if (const auto* label = dynamic_cast<const QLabel*>(w)) return label->text();
    if (const auto* frame = dynamic_cast<const QGroupBox*>(w)) return frame->title();
    return {};
}

// Every control is heard with the role and the name the shared table gives
// its kind, read through the accessibility interface Qt hands to AT-SPI, also
// with a row picked in every list as a loaded save picks them: the row is the
// list's value, never its name. A label is reported as labelling a control
// only where it shows the control's name (a label before a box or a list may
// stand for a whole row or column of them).
TEST(QtControls, ScreenReadersHearEveryControlsRoleAndName) {
    forEveryWindow([](QtWindow& window) {
        const dlg::DialogTemplate& dialog = window.dialog().Template();
        const auto& controls = dialog.controls;
        for (const ControlTemplate& c : controls) {
            if (c.kind != ControlKind::DropDownList) continue;
            auto* list = widget<QComboBox>(window, c.id);
            list->setCurrentIndex(list->count() - 1);
        }
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const ControlTemplate& c = controls[i];
            SCOPED_TRACE("control " + std::to_string(i) + " id " + std::to_string(c.id));
            QWidget* w = window.controlAt(i);
            // A tab control's tabs are its bar, which has the role (and names itself
            // after the selected tab); the widget around it holds the pages, unnamed.
            QWidget* tabs = c.kind == ControlKind::TabControl ? window.tabBar(c.id) : w;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(tabs);
            ASSERT_NE(accessible, nullptr);
            EXPECT_EQ(accessible->role(), screenreader::hearingOf(c.kind).role);
            const QString name = qs(screenreader::expectedName(c, shownText(w).toStdString()));
            EXPECT_EQ(accessibleName(w), name);
            if (c.kind == ControlKind::DropDownList) {
                const QString row = static_cast<QComboBox*>(w)->currentText();
                EXPECT_FALSE(row.isEmpty());
                EXPECT_EQ(accessible->text(QAccessible::Value), row);
                ASSERT_NE(accessible->textInterface(), nullptr);
                EXPECT_EQ(accessible->textInterface()->text(0, -1), row);
                EXPECT_TRUE(accessible->state().collapsed);
                EXPECT_FALSE(accessible->state().expanded);
            }
            // What the player fills in or picks is named; a read-only box is read by its text.
            if (c.kind == ControlKind::DropDownList ||
                (c.kind == ControlKind::Edit && (c.styles & dlg::style::ReadOnly) == 0)) {
                EXPECT_FALSE(c.accessibleName.empty());
            }
            if (c.kind == ControlKind::TabControl) {
                QTabBar* bar = window.tabBar(c.id);
                ASSERT_GT(bar->count(), 0);
                for (int t = 0; t < bar->count(); ++t) EXPECT_EQ(bar->accessibleTabName(t), bar->tabText(t));
            }
            for (const auto& [label, relation] : accessible->relations(QAccessible::Label)) {
                EXPECT_EQ(label->text(QAccessible::Name), name) << "labelled by";
            }
        }
        if (dialog.id != boyeditor::relations_ids::IDD) return;
        for (const auto& [id, name] : screenreader::kRelationsListNames) {
            EXPECT_EQ(accessibleName(window.control(id)), qs(name)) << "list " << id;
        }
    });
}

// What a screen reader finds in a list as it changes, on the girl-edition
// window's lists: its row as the selected one of the popup's rows, also
// after the pointer moved over another while it was open, and the list
// expanded while open and collapsed again after. (That readers are told of
// the changes is read over AT-SPI, by tests/linux/screen_reader_lists.py.)
TEST(QtControls, AListsRowIsTheSelectedOneOfItsRowsAndItIsHeardOpenWhileOpen) {
    QtBackend backend{QString()};
    dlg::setBackend(&backend);
    girleditor::CGirlSaveEditorDlg girl;
    runModal(backend, girl, [&](QtWindow& window) {
        for (const ControlTemplate& c : girl.Template().controls) {
            if (c.kind != ControlKind::DropDownList) continue;
            SCOPED_TRACE("list " + std::to_string(c.id));
            auto* list = widget<QComboBox>(window, c.id);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
            const auto selectedInPopup = [&] {
                const QModelIndexList rows = list->view()->selectionModel()->selectedRows();
                return rows.size() == 1 ? rows.front().row() : -static_cast<int>(rows.size());
            };
            list->setCurrentIndex(1);
            EXPECT_EQ(selectedInPopup(), 1);

            list->showPopup();
            EXPECT_TRUE(accessible->state().expanded);
            EXPECT_FALSE(accessible->state().collapsed);
            list->view()->setCurrentIndex(list->model()->index(0, 0));  // the pointer over the first row
            list->hidePopup();
            EXPECT_TRUE(accessible->state().collapsed);
            EXPECT_FALSE(accessible->state().expanded);
            EXPECT_EQ(selectedInPopup(), 1);

            list->setCurrentIndex(-1);
            EXPECT_EQ(selectedInPopup(), 0);
            EXPECT_EQ(accessible->textInterface()->text(0, -1), QString());
        }
        window.end(dlg::IDCANCEL);
    });
    dlg::setBackend(nullptr);
}

// The widgets that take the keys for a window's enabled tab stops, in template order.
std::vector<QWidget*> tabStopsOf(const QtWindow& window) {
    std::vector<QWidget*> stops;
    for (const ControlTemplate& c : window.dialog().Template().controls) {
        if ((c.styles & dlg::style::TabStop) == 0 || !window.control(c.id)->isEnabled()) continue;
        QWidget* control = window.control(c.id);
        stops.push_back(control->focusProxy() != nullptr ? control->focusProxy() : control);
    }
    return stops;
}

// The widgets Tab visits from `first`, once round and back to it.
std::vector<QWidget*> tabWalk(QWidget* first, std::size_t stops) {
    first->setFocus();
    std::vector<QWidget*> seen{first};
    for (std::size_t i = 0; i < stops; ++i) {
        QTest::keyClick(seen.back(), Qt::Key_Tab);
        seen.push_back(first->window()->focusWidget());
    }
    return seen;
}

// Tab follows the template; with each page shown in turn, the page's
// controls follow its tab control, and a disabled control is passed by.
TEST(QtControls, TabOrderFollowsTheTemplates) {
    QtBackend backend{QString()};
    dlg::setBackend(&backend);
    boyeditor::CSaveEditorDlg boy;
    runModal(backend, boy, [&](QtWindow& main) {
        const std::vector<QWidget*> mainStops = tabStopsOf(main);
        ASSERT_EQ(mainStops.front(), main.tabBar(boyeditor::main_ids::IDC_TAB));
        EXPECT_FALSE(main.control(boyeditor::main_ids::IDC_SAVE)->isEnabled());
        const dlg::CDialog* pages[] = {&boy.AssetsPage(), &boy.ItemsPage(), &boy.RelationsPage(),
                                       &boy.InstructionsPage()};
        for (int index = 0; index < 4; ++index) {
            SCOPED_TRACE("page " + std::to_string(index));
            main.tabBar(boyeditor::main_ids::IDC_TAB)->setCurrentIndex(index);
            std::vector<QWidget*> expected{mainStops.front()};
            const std::vector<QWidget*> pageStops = tabStopsOf(*backend.windowOf(*pages[index]));
            expected.insert(expected.end(), pageStops.begin(), pageStops.end());
            expected.insert(expected.end(), mainStops.begin() + 1, mainStops.end());
            expected.push_back(mainStops.front());
            EXPECT_EQ(tabWalk(mainStops.front(), expected.size() - 1), expected);
        }
        main.end(dlg::IDCANCEL);
    });

    girleditor::CGirlSaveEditorDlg girl;
    runModal(backend, girl, [&](QtWindow& window) {
        std::vector<QWidget*> expected = tabStopsOf(window);
        expected.push_back(expected.front());
        EXPECT_EQ(tabWalk(expected.front(), expected.size() - 1), expected);
        window.end(dlg::IDCANCEL);
    });
    dlg::setBackend(nullptr);
}

// Enter on the window's button presses it; on a page's button of the same
// id, it presses no button of the window, and the window takes it as OK.
TEST(QtControls, EnterOnAPageIsNoControlOfTheWindow) {
    QtBackend backend{QString()};
    dlg::setBackend(&backend);
    pagekeys::PageKeysDialog dialog;
    const int result = runModal(backend, dialog, [&](QtWindow& main) {
        for (QWidget* button :
             {main.control(pagekeys::kButton), backend.windowOf(dialog.first)->control(pagekeys::kButton)}) {
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Return);
        }
    });
    EXPECT_EQ(dialog.commands, (std::vector<int>{pagekeys::kButton, dlg::IDOK}));
    EXPECT_EQ(result, dlg::IDOK);
    dlg::setBackend(nullptr);
}

// The focus as Qt has it: the widget the window gives the keys to.
class QtFocusPlayer : public focusrule::Player {
public:
    QtFocusPlayer(QtBackend& backend, const pagekeys::PageKeysDialog& dialog, QtWindow& main)
        : m_backend(backend), m_dialog(dialog), m_main(main) {}
    void press(dlg::TabKey key) override {
        QWidget* focused = m_main.widget()->focusWidget();
        if (key == dlg::TabKey::Forward) {
            QTest::keyClick(focused, Qt::Key_Tab);
        } else {
            QTest::keyClick(focused, Qt::Key_Backtab, Qt::ShiftModifier);
        }
    }
    std::optional<focusrule::Stop> focus() override {
        const QWidget* focused = m_main.widget()->focusWidget();
        for (const dlg::CDialog* owner :
             {static_cast<const dlg::CDialog*>(&m_dialog), &m_dialog.first, &m_dialog.second}) {
            const QtWindow* window = m_backend.windowOf(*owner);
            for (const int id : {pagekeys::kEdit, pagekeys::kButton, pagekeys::kPageEdit, pagekeys::kTabs,
                                 pagekeys::kUnstopped, pagekeys::kFrame}) {
                QWidget* control = window->control(id);
                if (control == nullptr) continue;
                if (focused == control || (focused != nullptr && focused == control->focusProxy()))
                    return focusrule::Stop{focusrule::ownerOf(m_dialog, owner), id};
            }
        }
        return std::nullopt;
    }

private:
    QtBackend& m_backend;
    const pagekeys::PageKeysDialog& m_dialog;
    QtWindow& m_main;
};

TEST(QtControls, TheFocusGoesWhereTheLayerSays) {
    QtBackend backend{QString()};
    dlg::setBackend(&backend);
    pagekeys::PageKeysDialog dialog;
    MessageBoxAnswerer answerer;
    runModal(backend, dialog, [&](QtWindow& main) {
        QtFocusPlayer player(backend, dialog, main);
        focusrule::play(dialog, player);
        EXPECT_EQ(answerer.take().size(), 1u);
        main.end(dlg::IDCANCEL);
    });
    dlg::setBackend(nullptr);
}

std::vector<std::string> rowsOf(const QComboBox* list) {
    std::vector<std::string> rows;
    for (int r = 0; r < list->count(); ++r) rows.push_back(list->itemText(r).toStdString());
    return rows;
}

TEST(QtControls, ListsStartUnselectedWithTheirRowsAndOpenShort) {
    QtBackend backend{QString()};
    dlg::setBackend(&backend);
    boyeditor::CSaveEditorDlg boy;
    runModal(backend, boy, [&](QtWindow& main) {
        QtWindow& items = *backend.windowOf(boy.ItemsPage());
        auto* rucksack = widget<QComboBox>(items, boyeditor::items_ids::IDC_ITEM_1);
        EXPECT_EQ(rowsOf(rucksack),
                  std::vector<std::string>(choicelists::kItemList.begin(), choicelists::kItemList.end()));
        EXPECT_EQ(rucksack->currentIndex(), -1);
        EXPECT_FALSE(rucksack->isEditable());

        // A short scrolling list drops down, not one as high as the screen.
        QStyleOptionComboBox option;
        option.initFrom(rucksack);
        EXPECT_EQ(rucksack->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, rucksack), 0);
        EXPECT_LT(rucksack->maxVisibleItems(), 10);
        main.end(dlg::IDCANCEL);
    });
    dlg::setBackend(nullptr);
}

TEST(QtControls, ASortedListShowsItsRowsInByteOrderAndNoRowPastTheEnds) {
    QtBackend backend{QString()};
    dlg::setBackend(&backend);
    dlg::CDialog dialog(listrows::kDialog);
    runModal(backend, dialog, [&](QtWindow& window) {
        listrows::check(
            dialog, [&](int id) { return rowsOf(widget<QComboBox>(window, id)); },
            [&](int id) { return widget<QComboBox>(window, id)->currentIndex(); });
        window.end(dlg::IDCANCEL);
    });
    dlg::setBackend(nullptr);
}

}  // namespace qt_controls_test
