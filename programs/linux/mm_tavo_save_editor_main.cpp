#include "girleditor/girl_editor_dlg.h"
#include "programs/linux/run_program.h"

int main(int argc, char** argv) {
    return programs::runProgram(argc, argv, "mmTavoSaveEditor", [] {
        girleditor::CGirlSaveEditorApp app;
        app.InitInstance();
    });
}
