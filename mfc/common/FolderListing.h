#pragma once
// Queries over folders: the entries a pattern matches, a file along a search path and the free
// space of a drive.

#include "DString.h"
#include "DWStringList.h"
#include "Types.h"

// out = the full path of fileName in the first folder of searchPath (pieces separated by ',',
// ';' or ' ', '"' quoting) joined to baseFolder (the program's folder when null or blank) that
// holds it. 0 when found, -1 when not (out unchanged). Paths are in the ANSI code page.
int FindFileOnSearchPath(DString& out, const char* fileName, const char* baseFolder, const char* searchPath);

// Free bytes available to the caller on the drive (or server share) of an ANSI path; -1 on
// failure.
int64 GetDiskFreeBytes(const char* path);

// folder is a text, or a string-table id when its value is at most 0xFFFF (MAKEINTRESOURCEW).
// Appends the full path of each subfolder matching pattern ("*" when null or blank), the dot
// entries left out.
void ListSubfolders(DWStringList& out, const wchar_t* folder, const wchar_t* pattern);
// Appends the full path of every entry matching pattern (required), dot entries included when
// the pattern matches them.
void ListFolderEntries(DWStringList& out, const wchar_t* folder, const wchar_t* pattern);

// The search text for folder and pattern: a separator (the folder's last kind, '\' when it has
// none) goes between them unless the pattern starts with one, the folder ends with one or is
// empty.
DWString FolderSearchText(const wchar_t* folder, const wchar_t* pattern);
