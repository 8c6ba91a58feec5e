#include <iostream>

#include "fileio/byte_file.h"
#include "tavo/tavo_cli.h"

int main(int argc, char** argv) {
    return tavo::runTavo(argc, argv, {std::cin, std::cout, std::cerr}, fileio::nativeFileSystem());
}
