#pragma once
// What the main of every Linux program does: a Qt application named after the
// program, the Qt windows as the dialog layer's backend, then the program's
// one window.

#include <functional>
#include <optional>
#include <string>

namespace programs {

// The one argument a program takes: a file to open once its window is shown
// (a file manager's "Open with" passes it), as its bytes on the command line.
using StartFile = std::optional<std::string>;

// `name` is the program's name, the name of its desktop entry and of its icon
// embedded as ":/icons/<name>.ico"; `runWindow` constructs the program's
// application object, gives it the start file and calls its InitInstance.
int runProgram(int argc, char** argv, const char* name, const std::function<void(StartFile)>& runWindow);

}  // namespace programs
