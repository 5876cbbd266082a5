#pragma once
// File-system queries that dialogs and the cleaner use to check a path.

#include "CString.h"
#include "Types.h"

// A drive root such as "C:\" at once; otherwise the path (one trailing '\' dropped) is found and
// is a folder.
bool FolderExists(const wchar_t* path);
// The full path of path names an entry (a folder or a wildcard match counts).
bool FindFileExists(const wchar_t* path);
bool FindFileExists(const char* ansiPath);
// The size of the entry path names; -1 for null or nothing found.
int64 FindFileSize(const wchar_t* path);
// out = the full path of name; empty when it cannot be formed in 260 characters.
void FullPathOf(CString& out, const wchar_t* name);
// The file can be opened for reading and writing without sharing; a file this test creates is
// removed again.
bool CanOpenForWriting(const wchar_t* path);
