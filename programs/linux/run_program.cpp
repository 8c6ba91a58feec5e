#include "programs/linux/run_program.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "dialog/qt/qt_backend.h"

namespace programs {

int runProgram(int argc, char** argv, const char* name, const std::function<void(StartFile)>& runWindow) {
    // Qt takes its own options out of argv; what is left after the name is the player's.
    QApplication application(argc, argv);
    const StartFile startFile = argc > 1 ? StartFile(argv[1]) : std::nullopt;
    QApplication::setApplicationName(QString::fromUtf8(name));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(name));
    // Qt's own texts (the file dialog, the message boxes' button) in the player's
    // language, when Qt's translations are installed.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTexts);
    }
    dlg::qt::QtBackend backend(QStringLiteral(":/icons/%1.ico").arg(QString::fromUtf8(name)));
    QApplication::setWindowIcon(backend.programIcon());
    dlg::setBackend(&backend);
    runWindow(startFile);
    dlg::setBackend(nullptr);
    return 0;
}

}  // namespace programs
