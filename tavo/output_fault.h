#pragma once
// Why tavo's standard output did not all arrive. A script reading it must not
// take a cut-off record for a whole one, so a lost output ends the run with
// exit status 1 and its reason on standard error. The reason is the file
// layer's, from the platform's one table of error codes, so tavo and tavo.exe
// say the same for a closed pipe or a full disk.

#include <ostream>
#include <string>

#include "fileio/file_error.h"
#include "tavo/tavo_cli.h"

namespace tavo {

inline std::string outputLostMessage(fileio::FileError fault) {
    return "标准输出：" + std::string(fileio::reasonOf(fault)) + "。输出不完整。";
}

// The exit status of a run whose standard output met `fault` once written out.
inline int endRun(int status, fileio::FileError fault, std::ostream& err) {
    if (fault == fileio::FileError::None) return status;
    err << outputLostMessage(fault) << '\n';
    return status == kSuccess ? kFileRefused : status;
}

}  // namespace tavo
