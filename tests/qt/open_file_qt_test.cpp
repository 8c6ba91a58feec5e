// A file reaching mmTavoSaveEditor's Qt window otherwise than through the
// file dialog: dropped on it from a file manager, or named at start.

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "girleditor/girl_editor_dlg.h"
#include "plain_saves.h"
#include "qt_player.h"
#include "temp_dir.h"

namespace open_file_qt_test {

using namespace qtplayer;
using namespace girleditor;

class OpenFileQt : public ::testing::Test {
protected:
    OpenFileQt() { dlg::setBackend(&backend); }
    ~OpenFileQt() override { dlg::setBackend(nullptr); }

    // A file manager's drag of `urls` over `target`, dropped there. Qt hands
    // the events from a control that takes no drop to the window around it.
    static void drop(QWidget* target, const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        ASSERT_TRUE(dropped.isAccepted());
    }
    static bool showsMoney(const QtWindow& window, const QString& money) {
        return QTest::qWaitFor([&] { return textOf(window, IDC_MONEY) == money; });
    }

    QtBackend backend{QStringLiteral(":/icons/mmTavoSaveEditor.ico")};
    CGirlSaveEditorApp app;
    CGirlSaveEditorDlg dialog;
    MessageBoxAnswerer messages;
    TempDir dir;
};

TEST_F(OpenFileQt, ADroppedFileOpensWhereverItIsDropped) {
    Bytes second = plainGirlSave(2);
    poke<GirlSaveFormat>(second, "money", 0, 777);
    const std::string first = dir.write("第一.sav", plainGirlSave(1));
    const std::string other = dir.write("第二.sav", second);

    runModal(backend, dialog, [&](QtWindow& window) {
        // A text dragged from elsewhere is not a file: the window refuses it.
        QMimeData text;
        text.setText(QStringLiteral("5000"));
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.widget(), &enter);
        EXPECT_FALSE(enter.isAccepted());

        drop(window.widget(), {QUrl::fromLocalFile(QString::fromStdString(first))});
        EXPECT_TRUE(showsMoney(window, QStringLiteral("5000")));
        EXPECT_TRUE(widget(window, IDC_WRITE)->isEnabled());

        // On a number box, with an address that is no local file before it:
        // the first local file opens and replaces the one shown.
        drop(window.control(IDC_RUCKSACK_SIZE),
             {QUrl(QStringLiteral("https://example.invalid/a.sav")), QUrl::fromLocalFile(QString::fromStdString(other)),
              QUrl::fromLocalFile(QString::fromStdString(first))});
        EXPECT_TRUE(showsMoney(window, QStringLiteral("777")));
        EXPECT_TRUE(messages.take().empty());
        QTest::keyClick(window.widget(), Qt::Key_Escape);
    });
}

TEST_F(OpenFileQt, AFileNamedAtStartOpensInTheShownWindow) {
    app.SetStartFile(dir.write("start.sav", plainGirlSave(1)));
    runModal(backend, dialog, [&](QtWindow& window) {
        EXPECT_TRUE(showsMoney(window, QStringLiteral("5000")));
        EXPECT_TRUE(widget(window, IDC_WRITE)->isEnabled());
        EXPECT_TRUE(messages.take().empty());
        QTest::keyClick(window.widget(), Qt::Key_Escape);
    });
}

TEST_F(OpenFileQt, AMissingFileNamedAtStartIsRefusedInTheShownWindow) {
    const std::string missing = dir.path("没有.sav");
    app.SetStartFile(missing);
    runModal(backend, dialog, [&](QtWindow& window) {
        std::vector<ShownMessage> shown;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (ShownMessage& m : messages.take()) shown.push_back(std::move(m));
            return !shown.empty();
        }));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "文件“" + missing + "”：文件不存在。");
        EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
        EXPECT_EQ(shown[0].owner, window.widget());
        EXPECT_TRUE(window.widget()->isVisible());
        EXPECT_FALSE(widget(window, IDC_WRITE)->isEnabled());
        QTest::keyClick(window.widget(), Qt::Key_Escape);
    });
}

}  // namespace open_file_qt_test
