/*
 * Reads the Windows version twice, into the basic structure and into the extended one that carries
 * the service-pack numbers, and the Windows Installer library's version, all in the constructor;
 * the other members only test or format those stored numbers. Versions are compared as major * 100
 * + minor, so 5.1 becomes 501 and a minor of 150 counts as 99.
 */
#include "SetupVersionInfo.h"

#include "DynamicLib.h"
#include "TextCompare.h"

#include <cstdio>
#include <cstring>

#include <shlwapi.h>

int CombineVersionNumbers(int major, int minor)
{
    return major * 100 + (minor > 99 ? 99 : minor);
}

int GetMsiVersion(CString* text)
{
    if (text)
        text->Empty();
    // 0 means msi.dll could not be loaded at all, while 100 (version 1.00) stands for a library
    // that loads but cannot report its version.
    DynamicLib library("msi.dll", false);
    if (!library.isLoaded())
        return 0;
    auto getVersion = reinterpret_cast<DLLGETVERSIONPROC>(library.getProcAddress("DllGetVersion", false));
    if (!getVersion)
        return 100;
    DLLVERSIONINFO info;
    // The memset leaves every field 0, and cbSize tells DllGetVersion which structure it fills.
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    if (FAILED(getVersion(&info)))
        return 100;
    if (text) {
        wchar_t buffer[96];
        // %2.2d pads the minor to two digits, so 4.5 shows as "4.05"; swprintf stops at the
        // buffer's length.
        std::swprintf(buffer, sizeof buffer / sizeof buffer[0], L"%d.%2.2d (Build %d) for %ls",
                      static_cast<int>(info.dwMajorVersion), static_cast<int>(info.dwMinorVersion),
                      static_cast<int>(info.dwBuildNumber), info.dwPlatformID == DLLVER_PLATFORM_NT ? L"WinNT" : L"Win9x");
        *text = buffer;
    }
    return CombineVersionNumbers(static_cast<int>(info.dwMajorVersion), static_cast<int>(info.dwMinorVersion));
}

CSetupVersionInfo::CSetupVersionInfo()
{
    std::memset(&versionInfo, 0, sizeof versionInfo);
    versionInfo.dwOSVersionInfoSize = sizeof versionInfo;
    // When a call fails the structure stays zeroed apart from its size, so windowsVersion is then
    // 0.
    GetVersionExW(&versionInfo);
    windowsVersion =
        CombineVersionNumbers(static_cast<int>(versionInfo.dwMajorVersion), static_cast<int>(versionInfo.dwMinorVersion));
    std::memset(&versionInfoEx, 0, sizeof versionInfoEx);
    versionInfoEx.dwOSVersionInfoSize = sizeof versionInfoEx;
    // The extended structure begins like the basic one, and its larger size field tells the call
    // to fill the service-pack fields too.
    GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&versionInfoEx));
    msiVersion = GetMsiVersion(&msiVersionText);
}

bool CSetupVersionInfo::IsWindows2000OrLater() const
{
    // Example: NT 5.0 passes, NT 4.0 does not, and a non-NT platform fails whatever its version.
    return versionInfo.dwPlatformId == VER_PLATFORM_WIN32_NT && versionInfo.dwMajorVersion > 4;
}

bool CSetupVersionInfo::IsUnicodeOs() const
{
    return versionInfo.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

CString CSetupVersionInfo::GetOsName() const
{
    if (versionInfo.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
        return CString(versionInfo.dwMinorVersion != 0 ? L"Windows 98" : L"Windows 95");
    if (versionInfo.dwPlatformId != VER_PLATFORM_WIN32_NT)
        return CString(L"Windows");
    switch (versionInfo.dwMajorVersion) {
    case 4:
        return CString(L"Windows 2000");
    case 5:
        return CString(versionInfo.dwMinorVersion == 0 ? L"Windows 2000" : L"Windows XP");
    case 6:
        return CString(L"Windows Vista");
    default:
        return CString(versionInfo.dwMajorVersion <= 3 ? L"Windows NT" : L"");
    }
}

CString CSetupVersionInfo::GetVersionText() const
{
    wchar_t buffer[64];
    std::swprintf(buffer, sizeof buffer / sizeof buffer[0], L"%d.%2.2d (Build %d)",
                  static_cast<int>(versionInfo.dwMajorVersion), static_cast<int>(versionInfo.dwMinorVersion),
                  static_cast<int>(versionInfo.dwBuildNumber));
    CString text(buffer);
    // The service-pack text and the numeric part can both appear, as in "5.01 (Build 2600) Service
    // Pack 3 (sp 3.00)".
    if (!IsBlank(versionInfo.szCSDVersion)) {
        text += L" ";
        text += versionInfo.szCSDVersion;
    }
    if (versionInfoEx.wServicePackMajor != 0) {
        std::swprintf(buffer, sizeof buffer / sizeof buffer[0], L" (sp %d.%2.2d)",
                      static_cast<int>(versionInfoEx.wServicePackMajor), static_cast<int>(versionInfoEx.wServicePackMinor));
        text += buffer;
    }
    return text;
}
