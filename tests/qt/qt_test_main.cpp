// The tests drive real widgets, so a QApplication lives for the whole run. It
// draws offscreen (no X server needed) unless QT_QPA_PLATFORM says otherwise.

#include <gtest/gtest.h>

#include <QApplication>

namespace {

// The offscreen platform cannot pass a fixed window size on to a window
// manager and says so for every window; that is no news to these tests.
QtMessageHandler g_defaultHandler = nullptr;

void quietAboutSizeHints(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.contains(QLatin1String("propagateSizeHints"))) g_defaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    g_defaultHandler = qInstallMessageHandler(quietAboutSizeHints);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
