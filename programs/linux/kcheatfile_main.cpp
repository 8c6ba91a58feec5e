/*
 * Linux entry point: runProgram prepares Qt and the dialog backend, then the lambda runs the
 * patcher application with the optional start file.
 */
#include <utility>

#include "programs/linux/run_program.h"
#include "rompatch/rom_patch_dlg.h"

int main(int argc, char** argv) {
    return programs::runProgram(argc, argv, "KCheatFile", [](programs::StartFile startFile) {
        rompatch::CRomPatchApp app;
        app.SetStartFile(std::move(startFile));
        app.InitInstance();
    });
}
