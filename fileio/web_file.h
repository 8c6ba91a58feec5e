#pragma once
// The file system of a browser page: the files the player picked, each known
// to the page by a number (its File System Access handle, or the File an
// <input type=file> gave) and to the module by a path made from its name.
//
// Nothing is copied when a file is picked. Every open asks the page for the
// file as it is now and its length, so a length is checked before a byte is
// read; bytes are read a block at a time as the program asks for them. A
// write keeps its bytes until it is flushed, then hands them to the page in
// runs of neighbouring bytes: into the picked file through the File System
// Access API (a copy of the file that takes its place when the write is
// closed: the file ends old or new), or as a download of the whole changed
// file. The page answers each call when the browser has answered it; the
// module waits (Asyncify) so that the write protocol runs here as it runs on
// a disk, and decides the outcome after the browser did.

#include "fileio/byte_file.h"

#include <string_view>

namespace fileio::web {

// What a browser's error (a DOMException's name) means for a file operation;
// `otherwise` for every name the table does not know.
FileError errorFromBrowser(std::string_view name, FileError otherwise);

}  // namespace fileio::web

extern "C" {
// A file the player picked, by the page's number for it, its name and how a
// write reaches it (a fileio::Delivery). Returns the path the programs know
// it by: its name, the same path as before for a file picked again (the
// page says so by giving the same number), another for a different file of
// the same name. The text lives until the next call.
const char* web_file_picked(int id, const char* name, int delivery);
}
