#pragma once
// VersionInfoEx: the Windows version the machine really runs, as numbers, a name and a text for
// logs. GetVersionExW answers what the program's manifest allows it to see; from Windows Vista
// on, ntdll's RtlGetVersion (looked up at run time) gives the true numbers instead.

#include "DString.h"

#include <windows.h>

// major x 100 + minor, a minor above 99 counted as 99: Windows 7 is 601, Windows 10 is 1000.
int CombineVersion(unsigned major, unsigned minor);

class VersionInfoEx {
public:
    // Reads the running system's version.
    VersionInfoEx();
    // Takes the numbers as given, for decisions about another machine's version and for tests.
    explicit VersionInfoEx(const OSVERSIONINFOEXW& given);

    // The system's (major, minor, service-pack major) is at least the one given.
    bool isAtLeast(unsigned major, unsigned minor, unsigned servicePackMajor) const;
    bool isXpSp1OrLater() const { return isAtLeast(5, 1, 1); }
    bool isXpSp2OrLater() const { return isAtLeast(5, 1, 2); }
    bool isNT() const { return info.dwPlatformId == VER_PLATFORM_WIN32_NT; }
    bool isWindows2000OrLater() const { return isNT() && info.dwMajorVersion > 4; }
    bool isWindowsXpOrLater() const { return isWindows2000OrLater() && combinedVersion > 500; }
    bool isWindows2003OrLater() const { return isWindows2000OrLater() && combinedVersion > 501; }
    bool isNT4Sp6OrLater() const { return isWindows2000OrLater() || (isNT() && info.wServicePackMajor > 5); }
    bool isWindows2000() const { return info.dwMajorVersion == 5 && info.dwMinorVersion == 0; }
    bool isVistaOrLater() const { return combinedVersion >= 600; }

    // "Windows 10", "Windows Server 2008 R2", ...
    const char* getName() const;
    // "Service Pack 1 [6.01 Build 7601 SP 1.00]", "[10.00 Build 19045]"; built on first use.
    const char* getText();

    OSVERSIONINFOEXW info;
    int32 combinedVersion = 0;
    DStringFixedBuffer<80> text;
};
