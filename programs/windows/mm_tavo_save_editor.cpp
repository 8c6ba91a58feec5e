// mmTavoSaveEditor.exe: the girl-edition save editor.

#include "girleditor/girl_editor_dlg.h"
#include "programs/windows/run_program.h"

// The application object lives on this frame for the whole run; runProgram's 0 or 1 becomes the
// exit code.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    girleditor::CGirlSaveEditorApp app;
    return programs::runProgram(instance, app);
}
