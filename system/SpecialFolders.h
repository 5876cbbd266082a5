#pragma once
// The special folders the viewer plug-in, the browser helper and the options program share: the
// user's LocalAppDataLow folder and the low-integrity temporary folder below it, where processes
// of low integrity may write, and the user's Documents folder.

#include "DString.h"
#include "DWString.h"

#include <windows.h>

// Calls SHGetKnownFolderPath of shell32.dll (loaded at run time from the safe folders only) for
// LocalAppDataLow, without flags or token. false when the library or the function is missing;
// otherwise true with the call's HRESULT in result and, on success, the path, which the caller
// frees with CoTaskMemFree.
bool GetKnownFolderPathDynamic(PWSTR* path, HRESULT* result);

// out = the LocalAppDataLow folder; where the system has no known folders (or the call fails)
// the user's LocalAppData folder stands in. false (out empty) when neither can be had.
bool GetLocalAppDataLowFolder(DWString& out);

// out = the LocalAppDataLow folder joined with "Temp"; the environment variable "TEMP" (empty
// when unset) when that folder cannot be found. An absolute folder that is missing is created.
// true when out then names a folder that is not a link (symbolic link or junction).
bool GetLowIntegrityTempFolder(DString& out);

// out = the user's Documents folder: the known folder when the system has known folders, else
// the shell's CSIDL_PERSONAL folder. false (out empty) when neither gives one.
bool GetDocumentsFolder(DString& out);

// Creates the folder (not its parents) unless it exists. true when path is then a folder and no
// link; a file or link in its place is left alone and gives false.
bool MakeFolderIfMissing(const char* path);

// Replaces the known-folder call (null: the real one again); for tests.
void SetKnownFolderLookupForTesting(bool (*lookup)(PWSTR* path, HRESULT* result));
