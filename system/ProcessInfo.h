#pragma once
// Facts about the running process and small Windows helpers around it: bitness, elevation and
// starting programs elevated, the program's folder, the manifest's heap setting, dropped files
// reaching an elevated window, and file times through the framework without exceptions.

#include "CFileFind.h"
#include "CString.h"
#include "CTime.h"
#include "DString.h"

#include <windows.h>

// True when the process runs on 64-bit Windows (IsWin64): always for a 64-bit program, under
// WOW64 for a 32-bit one.
bool IsWindows64Bit();

// The token's elevation flag and type as IsProcessElevated judges them: an elevated token of the
// default or full type. A filtered (limited) administrator token is not elevated.
bool IsElevatedToken(DWORD elevated, TOKEN_ELEVATION_TYPE type);
// The process's token judged by IsElevatedToken; false when the token cannot be read.
bool IsProcessElevated();

// Starts file with the "runas" verb (from Vista on, else "open") through the shell. A relative
// file is taken from the program's folder, and a null or blank folder is the program's folder.
// Logs "ShellExecute returned: " with the result; true when the shell started it.
bool LaunchElevated(const wchar_t* file, const wchar_t* parameters, const wchar_t* folder);
// LaunchElevated of the running program itself.
bool RelaunchElevated(const wchar_t* parameters, const wchar_t* folder);

// The running program's full path cut before its last backslash or slash, whichever comes later;
// the whole path when there is none or it is the first character. Empty when the system cannot
// give the path.
CString GetModuleFolder();
void GetModuleFolder(CString& out);
// The same; its UTF-8 form is GetProgramFolder(DString&) (FileSystem.h).
CString GetProgramFolder();
// The program's folder and name joined with one separator: none added when name starts with one
// or the folder ends with one, else the folder's own kind of separator ("\" when it has none).
CString GetProgramFolderFile(const wchar_t* name);
// out = the program's folder joined with name (DString::appendPath).
void GetProgramFolderFile(const char* name, DString& out);

// The manifest resource (RT_MANIFEST, identifier 1) of module (null: the program) holds
// "SegmentHeap". False when there is none or it is empty.
bool HasSegmentHeapManifest(HMODULE module = nullptr);

// ChangeWindowMessageFilterEx (looked up in user32.dll) for the window; nothing when missing.
void AllowWindowMessage(HWND window, unsigned message, unsigned action);
// The window accepts dropped files, also from programs of lower integrity than an elevated one.
void AcceptDroppedFiles(HWND window);

// time = the finder's current entry's last-write time; 1 January 1971 01:01:01 local time and
// false when it cannot be had (exceptions included).
bool GetFindLastWriteTime(CFileFind& finder, CTime& time);
// The UTC file time as a local CTime; 0 for the null file time, a local year before 1970 or any
// step that fails.
CTime FileTimeToLocalTime(const FILETIME& fileTime);
