#include <signal.h>
#include <unistd.h>

#include <iostream>

#include "fileio/byte_file.h"
#include "tavo/output_fault.h"
#include "tavo/posix_output.h"
#include "tavo/tavo_cli.h"

// Standard output is written whole at the end, and a failure to write it is
// the run's failure: a closed pipe makes write() fail (SIGPIPE is ignored for
// that) rather than end the process without a word.
int main(int argc, char** argv) {
    ::signal(SIGPIPE, SIG_IGN);
    tavo::PosixOutput outBuffer(STDOUT_FILENO);
    std::ostream out(&outBuffer);
    const int status = tavo::runTavo(argc, argv, {std::cin, out, std::cerr}, fileio::nativeFileSystem());
    out.flush();
    return tavo::endRun(status, outBuffer.fault(), std::cerr);
}
