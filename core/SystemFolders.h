#pragma once
// The system's folder queries behind small functions. SystemFoldersWin.cpp asks Windows
// (GetTempPathW, GetCurrentDirectoryW, GetShortPathNameA); SystemFoldersHost.cpp is the host
// build's stand-in.

#include "DString.h"

// out = the UTF-8 form of the user's temporary folder; false (out empty) when there is none.
bool ReadTempFolder(DString& out);
// out = the UTF-8 form of the current folder; false (out empty) when the call fails.
bool ReadCurrentFolder(DString& out);
// out = the short (8.3) form of path, whose bytes go to the system as they are; false (out
// empty) when the call fails or the result needs 256 bytes or more.
bool ReadShortPath(const char* path, DString& out);
