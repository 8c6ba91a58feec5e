#pragma once
// What every Windows program does with its one application object: the
// common controls, the Win32 backend, the file named on the command line, then
// the program's window.

#include "dialog/win32/windows_api.h"

#include "dialog/dialog.h"

namespace programs {

// The program's exit code.
int runProgram(HINSTANCE instance, dlg::CWinApp& app);

}  // namespace programs
