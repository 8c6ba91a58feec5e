// The least a Qt program does to show a window of a given size: an empty
// dialog, or with TEXT one line of it in the dialog font, which adds the cost
// of finding the font and drawing its glyphs. The startup benchmark compares
// the programs with both.
//   bare_dialog WIDTH HEIGHT CAPTION [TEXT]

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <cstdio>
#include <string>

#include "dialog/qt/qt_controls.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: bare_dialog WIDTH HEIGHT CAPTION [TEXT]\n");
        return 2;
    }
    QDialog dialog;
    dialog.setWindowTitle(QString::fromUtf8(argv[3]));
    dialog.setFixedSize(std::stoi(argv[1]), std::stoi(argv[2]));
    if (argc == 5) {
        const dlg::DialogTemplate fontOnly{0, dlg::DialogKind::Modal, {}, 0, 0, {}};
        dialog.setFont(dlg::qt::dialogFont(fontOnly));
        (new QLabel(QString::fromUtf8(argv[4]), &dialog))->move(10, 10);
    }
    dialog.exec();
    return 0;
}
