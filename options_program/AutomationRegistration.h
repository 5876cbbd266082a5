#pragma once
// The options program's automation class "krvhitlume_cfg.Application": its identity and its
// registry entries (the ProgID, the class as a local server, the type library and its dispatch
// interface). Registration replaces each owned key whole; unregistration removes exactly those
// keys and keeps their parents.

#include <windows.h>

extern const CLSID CLSID_krvhitlume_cfg;
extern const IID IID_Ikrvhitlume_cfg;
extern const GUID LIBID_krvhitlume_cfg;

extern const wchar_t* const kAutomationProgId; // "krvhitlume_cfg.Application"

// root\classesPath is where the classes go: HKEY_LOCAL_MACHINE "Software\Classes" for the program.
struct AutomationRegistryRoot {
    HKEY root = HKEY_LOCAL_MACHINE;
    const wchar_t* classesPath = L"Software\\Classes";
};

// Writes the entries for the program at programPath; the first failure as an HRESULT.
HRESULT RegisterAutomationClass(const AutomationRegistryRoot& where, const wchar_t* programPath);
// Removes the owned keys; a missing key counts as removed. The first failure.
HRESULT UnregisterAutomationClass(const AutomationRegistryRoot& where);
