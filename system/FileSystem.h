#pragma once
// Free functions over the file system: existence tests, the Windows, system and program folders,
// a folder-tree maker, logged copies that can carry the file times along, and file sizes. Names
// are UTF-8 and reach the system long-name safe (AddLongPathPrefix) unless said otherwise.

#include "DFile.h"
#include "DString.h"

#include <windows.h>

// The path's attributes can be read: files and folders exist. False for any failure.
bool FileExists(const char* path);
// The path exists and is not a folder.
bool IsExistingFile(const char* path);
// The path is a folder; a trailing backslash or doubled backslashes inside do not matter.
bool DirectoryExists(const char* path);
// Clears the read-only attribute of path when set; false (logged) when it cannot be cleared.
bool ClearReadOnlyAttribute(const wchar_t* path);
// The file's size; -1 when it cannot be read or the path is a folder.
int64 GetFileSizeByName(const char* path);

// out = the full UTF-8 name of module (null: the running program), however long. The name's
// length in UTF-16 units; 0 (out empty) when the system cannot give it.
uint32 GetModulePath(HMODULE module, DString& out);
// out = the folder, emptied first and left empty when the system cannot give it.
void GetWindowsFolder(DString& out);
void GetSystemFolder(DString& out);
void GetProgramPath(DString& out);
// GetProgramPath without its last component.
void GetProgramFolder(DString& out);

// Makes the folder and every missing parent; nonzero when the folder exists afterwards, 0 when
// even the path's root cannot be made.
int32 MakeDirectoryTree(const char* path);

// CopyFileW on the long-name-safe names; a failure is written to the debug log.
BOOL CopyFileLogged(const char* source, const char* target, bool failIfExists);
// As CopyFileLogged, then the target gets the source's creation, last-access and last-write
// times. The copy's result; a target that could not be copied is not touched.
BOOL CopyFileWithTimes(const char* source, const char* target, bool failIfExists);
// Applies the times to an existing file, read-only files included; false when that fails.
bool SetFileTimesByName(const char* path, const DFileTimes& times);

// Replaces the path by its long-name-safe form ("\\?\" prefix where needed).
void NormalizeLongPath(DString& path);
