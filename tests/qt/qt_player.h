#pragma once
// Acting as the player on real Qt widgets, in process: a dialog runs modally
// through the Qt backend while a script clicks, types and presses keys from
// inside its event loop; message boxes are read and dismissed as they come,
// and file dialogs are answered.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dialog/qt/qt_backend.h"

// Readable values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QRect& r, std::ostream* out) {
    *out << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}
inline void PrintTo(const QSize& s, std::ostream* out) { *out << s.width() << " x " << s.height(); }
namespace dlg {
inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "Rect{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
}  // namespace dlg

namespace qtplayer {

using dlg::qt::QtBackend;
using dlg::qt::QtWindow;

struct ShownMessage {
    std::string text;
    std::string title;
    QMessageBox::Icon icon;
    QWidget* owner;
};

// Polls for the modal message box on top, records it and clicks its OK button.
class MessageBoxAnswerer {
public:
    MessageBoxAnswerer() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(5);
    }
    std::vector<ShownMessage> take() { return std::exchange(m_shown, {}); }

private:
    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        m_shown.push_back(
            {box->text().toStdString(), box->windowTitle().toStdString(), box->icon(), box->parentWidget()});
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    }

    QTimer m_timer;
    std::vector<ShownMessage> m_shown;
};

// What the real file dialog showed before it was answered.
struct FileDialogSeen {
    QStringList nameFilters;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
};

// Answers the next real file dialog by typing `path` into its file name box
// and accepting, or cancels it when `path` is empty.
inline void answerRealFileDialog(const QString& path, FileDialogSeen& seen) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, path, &seen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        seen = {dialog->nameFilters(), dialog->fileMode()};
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    poll->start(5);
}

// Runs the dialog modally; `play` runs once its window is up. A window the
// script leaves open is a failure, and is closed so that the test goes on.
inline int runModal(QtBackend& backend, dlg::CDialog& dialog, const std::function<void(QtWindow&)>& play) {
    QTimer::singleShot(0, [&] {
        QtWindow* window = backend.windowOf(dialog);
        ASSERT_NE(window, nullptr);
        play(*window);
        if (!window->result()) {
            ADD_FAILURE() << "the window was left open";
            window->end(dlg::IDCANCEL);
        }
    });
    return dialog.DoModal();
}

template <class Widget = QWidget>
Widget* widget(const QtWindow& window, int id) {
    auto* found = qobject_cast<Widget*>(window.control(id));
    EXPECT_NE(found, nullptr) << "no control " << id << " of the expected kind";
    return found;
}

inline void click(const QtWindow& window, int id) { QTest::mouseClick(widget(window, id), Qt::LeftButton); }

// Replaces an edit's text by typing, key by key.
inline void type(const QtWindow& window, int id, const QString& text) {
    auto* edit = widget<QLineEdit>(window, id);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

inline QString textOf(const QtWindow& window, int id) { return widget<QLineEdit>(window, id)->text(); }

inline void pick(const QtWindow& window, int id, int row) { widget<QComboBox>(window, id)->setCurrentIndex(row); }

// A left click in the middle of a tab of the tab control.
inline void clickTab(const QtWindow& window, int id, int index) {
    QTabBar* bar = window.tabBar(id);
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// What a screen reader announces for the widget.
inline QString accessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

// The window shows its program's icon at every size drawn for it (those of
// the Windows icon and of the desktop's: 16 to 256 pixels), so that large
// screens and window switchers get a sharp picture, not one scaled up.
inline void expectProgramIconAtEverySize(const QWidget& window) {
    const QList<QSize> shown = window.windowIcon().availableSizes();
    for (const int side : {16, 32, 48, 64, 256}) EXPECT_TRUE(shown.contains(QSize(side, side))) << side << " pixels";
}

}  // namespace qtplayer
