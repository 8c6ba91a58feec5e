/*
 * Linux entry point: runProgram prepares Qt and the dialog backend, then the lambda runs the
 * boy-edition save editor with the optional start file.
 */
#include <utility>

#include "boyeditor/save_editor_dlg.h"
#include "programs/linux/run_program.h"

int main(int argc, char** argv) {
    return programs::runProgram(argc, argv, "TavoSaveEditor", [](programs::StartFile startFile) {
        boyeditor::CSaveEditorApp app;
        app.SetStartFile(std::move(startFile));
        app.InitInstance();
    });
}
