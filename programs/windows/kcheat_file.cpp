// KCheatFile.exe: writes the patch into a girl-edition cartridge image.

#include "programs/windows/run_program.h"
#include "rompatch/rom_patch_dlg.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    rompatch::CRomPatchApp app;
    return programs::runProgram(instance, app);
}
