#pragma once
// The file system of a browser page: the files the player picked, each held
// once in the module's memory. The page fills a file's bytes itself (see
// web_file.cpp for the calls it makes); a write that succeeded hands the bytes
// back to the page, which offers them as a download or writes them into the
// picked file through the File System Access API.

#include <cstddef>
#include <cstdint>

extern "C" {
// Makes room for the file `name` of `size` bytes and returns where the page
// puts them; a file of that name held before keeps its identity (it is the
// same file, read again). `delivery` is a fileio::Delivery.
std::uint8_t* web_file_hold(const char* name, std::size_t size, int delivery);
}
