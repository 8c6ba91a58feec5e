#include "boyeditor/save_editor_dlg.h"
#include "programs/linux/run_program.h"

int main(int argc, char** argv) {
    return programs::runProgram(argc, argv, "TavoSaveEditor", [] {
        boyeditor::CSaveEditorApp app;
        app.InitInstance();
    });
}
