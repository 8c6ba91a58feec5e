// tavo.exe: the same command line as on Linux. Windows hands the arguments
// over as UTF-16; they go on as UTF-8, the file layer's encoding, so that any
// path a player can type (Chinese folders included) opens.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "wintext/wide_text.h"
#include "fileio/byte_file.h"
#include "tavo/output_fault.h"
#include "tavo/tavo_cli.h"
#include "tavo/windows_console.h"

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> utf8;
    for (int i = 0; i < argc; ++i) utf8.push_back(wintext::narrow(argv[i]));
    std::vector<const char*> args;
    for (const std::string& arg : utf8) args.push_back(arg.c_str());

    // A record on standard input is read as it is: no end-of-line translation,
    // no end at Ctrl+Z.
    _setmode(_fileno(stdin), _O_BINARY);
    tavo::WindowsOutput outBuffer(::GetStdHandle(STD_OUTPUT_HANDLE));
    tavo::WindowsOutput errBuffer(::GetStdHandle(STD_ERROR_HANDLE));
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    const int status =
        tavo::runTavo(static_cast<int>(args.size()), args.data(), {std::cin, out, err}, fileio::nativeFileSystem());
    out.flush();
    const int exitStatus = tavo::endRun(status, outBuffer.fault(), err);
    err.flush();
    return exitStatus;
}
