/*
 * Linux entry point: runProgram prepares Qt and the dialog backend, then the lambda runs the
 * girl-edition save editor with the optional start file.
 */
#include <utility>

#include "girleditor/girl_editor_dlg.h"
#include "programs/linux/run_program.h"

int main(int argc, char** argv) {
    return programs::runProgram(argc, argv, "mmTavoSaveEditor", [](programs::StartFile startFile) {
        girleditor::CGirlSaveEditorApp app;
        app.SetStartFile(std::move(startFile));
        app.InitInstance();
    });
}
