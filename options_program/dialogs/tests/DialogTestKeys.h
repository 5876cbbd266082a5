#pragma once
// The viewer the dialogs' tests give, and throwaway registry keys for the dialogs' options (under
// the user) and the plug-in status (in both machine views, and Enabled under the user), with
// small value setters.

#include "HighlightingStatus.h"
#include "ThrowawayKey.h"

#include <string>

#include <windows.h>

// An Adobe Reader 11 as the program that opens ".pdf".
inline PdfViewerFacts TestViewer()
{
    PdfViewerFacts viewer;
    viewer.isAdobe = true;
    viewer.majorVersion = 11;
    viewer.displayName = "Adobe Acrobat Reader 11.0";
    viewer.description = "Adobe Acrobat Reader 11.0 (64-bit)";
    return viewer;
}

struct DialogTestKeys {
    DialogTestKeys()
        : machine64(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY), machine32(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, machine64.name()),
          user(HKEY_CURRENT_USER, 0, machine64.name())
    {
    }
    static void SetString(const ThrowawayKey& key, const char* name, const std::string& text)
    {
        const std::wstring wide = Wide(text);
        key.setRaw(name, REG_SZ, std::string(reinterpret_cast<const char*>(wide.c_str()), (wide.size() + 1) * 2));
    }
    static void SetDword(const ThrowawayKey& key, const char* name, DWORD value)
    {
        key.setRaw(name, REG_DWORD, std::string(reinterpret_cast<const char*>(&value), sizeof value));
    }
    static void SetList(const ThrowawayKey& key, const char* name, const std::string& item)
    {
        const std::wstring wide = Wide(item) + L'\0' + L'\0';
        key.setRaw(name, REG_MULTI_SZ, std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2));
    }
    static DWORD GetDword(const ThrowawayKey& key, const char* name, DWORD missing = 0xDEADBEEF)
    {
        DWORD value = 0;
        DWORD size = sizeof value;
        if (RegQueryValueExW(key.key(), Wide(name).c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS)
            return missing;
        return value;
    }

    // The plug-in recorded as installed in folder (64-bit view), with version and bitness.
    void Install(const std::string& folder, const char* version, bool is64Bit, DWORD arVersion)
    {
        SetString(machine64, "InstallDir", folder);
        SetString(machine64, "Version", version);
        SetDword(machine64, "Is64Bit", is64Bit ? 1 : 0);
        SetDword(machine64, "ArVersion", arVersion);
    }
    // A plug-in copy recorded (it must exist to count) and the user's Enabled value.
    void Enable(const std::string& pluginCopy, bool enabled)
    {
        SetList(machine64, "InstalledPlugins", pluginCopy);
        SetDword(user, "Enabled", enabled ? 1 : 0);
    }

    ThrowawayKey machine64;
    ThrowawayKey machine32;
    ThrowawayKey user;
};
