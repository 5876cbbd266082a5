#pragma once
// CSetupVersionInfo: the Windows version and the Windows Installer library's version, read once
// when the record is built and only read afterwards.

#include "CString.h"

#include <windows.h>

// major * 100 + minor; a minor above 99 counts as 99.
int CombineVersionNumbers(int major, int minor);

// The combined version of msi.dll: 0 when it does not load, 100 when it has no DllGetVersion;
// *text (when given) gets "%d.%2.2d (Build %d) for WinNT|Win9x", or is emptied.
int GetMsiVersion(CString* text);

class CSetupVersionInfo {
public:
    CSetupVersionInfo();

    // NT platform and a major version above 4.
    bool IsWindows2000OrLater() const;
    bool IsUnicodeOs() const;
    // "Windows 95", "Windows 98", "Windows NT", "Windows 2000", "Windows XP", "Windows Vista",
    // empty above major version 6, "Windows" for any other platform.
    CString GetOsName() const;
    // "major.minor (Build n)", the service-pack text and " (sp m.nn)" when there is one.
    CString GetVersionText() const;

    OSVERSIONINFOW versionInfo;
    OSVERSIONINFOEXW versionInfoEx;
    int windowsVersion = 0;
    int msiVersion = 0;
    CString msiVersionText;
};
