#pragma once
// Operations over whole keys and over every registry view at once. Root and path follow the
// rules of DRegistryKey: a root name at the start of the path is recognised, a non-null root
// wins.

#include "Types.h"

#include <windows.h>

// True when the process runs on 64-bit Windows (always, for the 64-bit build).
bool IsWin64();

// Deletes the value (null: the default value) in the default, the 32-bit and, on 64-bit
// Windows, the 64-bit view, each through its own view's key; a missing key path is never
// created. Logs "ClearValue_3264" with the path and the name, and "openrw32 failed" or
// "openrw64 failed" with the code for a view whose key cannot be opened. 0 when the key exists
// in the default or the 32-bit view, -1 when it exists in neither (nothing is deleted).
int ClearValue_3264(HKEY root, const char* path, const char* valueName);

// Writes the REG_SZ value in the default, the 32-bit and, on 64-bit Windows, the 64-bit view,
// creating the key path where it is missing. 0 when the value was written in the default or
// the 32-bit view, else -1 (a blank path writes nothing).
int SetValue_3264(HKEY root, const char* path, const char* valueName, const char* text);

// Deletes parent\subkey with all its subkeys, depth first, in the default view. 0, or the
// system's code of the first call that failed (ERROR_BADKEY for a null or empty subkey, which
// touches nothing); keys deleted before a failure stay deleted.
uint32 DeleteRegistryTree(HKEY parent, const wchar_t* subkey);
