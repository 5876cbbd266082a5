#pragma once
// The registry entries of the browser helper: its class with the two ProgIDs, its AppID, its type
// library and interface, and its entry among the browser's helper objects. Registration writes
// only below the keys it owns, replacing each whole; unregistration removes exactly those keys
// and keeps their parents (CLSID, AppID, TypeLib, Interface, Browser Helper Objects).

#include "DString.h"

#include <windows.h>

struct BhoRegistryRoots {
    HKEY root = nullptr;
    DString classesPath;  // below root: where the classes go
    DString helpersPath;  // below root: the browser's "Browser Helper Objects" key
};

// Per machine: HKEY_LOCAL_MACHINE\Software\Classes and HKEY_LOCAL_MACHINE\SOFTWARE\...; per user
// (the "user" command line of DllInstall) the same paths under HKEY_CURRENT_USER.
BhoRegistryRoots BhoMachineRegistryRoots();
BhoRegistryRoots BhoUserRegistryRoots();

// Writes the entries for the server at modulePath; stops at the first failure and returns it as
// an HRESULT (what was written so far stays until unregistration).
HRESULT RegisterBho(const BhoRegistryRoots& roots, const wchar_t* modulePath);
// Removes the owned keys; a key that is already missing counts as removed. The first failure.
HRESULT UnregisterBho(const BhoRegistryRoots& roots);
