#pragma once
// What the main of every Linux program does: a Qt application named after the
// program, the Qt windows as the dialog layer's backend, then the program's
// one window.

#include <functional>

namespace programs {

// `name` is the program's name, the name of its desktop entry and of its icon
// embedded as ":/icons/<name>.ico"; `runWindow` constructs the program's
// application object and calls its InitInstance.
int runProgram(int argc, char** argv, const char* name, const std::function<void()>& runWindow);

}  // namespace programs
