#pragma once
// Small registry and log helpers of the plug-in setup, over DRegistryKey and the debug log.

#include "DRegistryKey.h"

// Opens root\path for reading in the 64-bit view, else in the 32-bit view; true when either
// opened.
bool OpenRegistryKeyAnyView(DRegistryKey& key, HKEY root, const char* path);
// Opens path (its root named at its start) for writing, creating the key when it is missing;
// true when open.
bool OpenRegistryKeyForWrite(DRegistryKey& key, const char* path);
// Writes value as REG_DWORD 0 or 1 into the open key; true when written.
bool WriteRegistryFlag(DRegistryKey& key, const char* name, bool value);
// True when the current debug log is open and on.
bool IsLoggingOn();
