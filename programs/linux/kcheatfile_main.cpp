#include "programs/linux/run_program.h"
#include "rompatch/rom_patch_dlg.h"

int main(int argc, char** argv) {
    return programs::runProgram(argc, argv, "KCheatFile", [] {
        rompatch::CRomPatchApp app;
        app.InitInstance();
    });
}
