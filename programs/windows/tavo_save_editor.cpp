// TavoSaveEditor.exe: the boy-edition save editor.

#include "boyeditor/save_editor_dlg.h"
#include "programs/windows/run_program.h"

// The application object lives on this frame for the whole run; runProgram's 0 or 1 becomes the
// exit code.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    boyeditor::CSaveEditorApp app;
    return programs::runProgram(instance, app);
}
