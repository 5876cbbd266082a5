/*
 * Fills an OSVERSIONINFOEXW for the running system through GetVersionExW, then, for majors above
 * 5, through ntdll's RtlGetVersion, and derives the combined number from it. The checks compare
 * major, minor and service pack in that order. getName maps platform, major, minor and product
 * type to a fixed name. getText formats the log line once and caches it in the fixed buffer.
 */
#include "VersionInfoEx.h"

namespace {

typedef LONG(WINAPI* RtlGetVersionFunction)(OSVERSIONINFOEXW* info);

// The version as GetVersionExW reports it, then, from Vista on, as RtlGetVersion does.
void ReadSystemVersion(OSVERSIONINFOEXW& info)
{
    // Zeroing first means a failed GetVersionExW leaves major 0, which returns below; the size
    // field tells GetVersionExW the extended record is given.
    ZeroMemory(&info, sizeof(info));
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info));
#pragma GCC diagnostic pop
    // Major 5 and below keep GetVersionExW's numbers; otherwise RtlGetVersion, when found,
    // overwrites the same record.
    if (info.dwMajorVersion <= 5)
        return;
    // ntdll is in every process; no reference of our own is needed.
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!ntdll)
        return;
    auto rtlGetVersion = reinterpret_cast<RtlGetVersionFunction>(
        reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    if (rtlGetVersion)
        rtlGetVersion(&info);
}

bool IsWorkstation(const OSVERSIONINFOEXW& info)
{
    return info.wProductType == VER_NT_WORKSTATION;
}

} // namespace

int CombineVersion(unsigned major, unsigned minor)
{
    // Example: major 6 and minor 1 give 601; a minor of 150 counts as 99, so 10.150 gives 1099 and
    // never reaches the next major's 1100.
    return static_cast<int>(major * 100 + (minor <= 99 ? minor : 99));
}

VersionInfoEx::VersionInfoEx()
{
    ReadSystemVersion(info);
    combinedVersion = CombineVersion(info.dwMajorVersion, info.dwMinorVersion);
}

VersionInfoEx::VersionInfoEx(const OSVERSIONINFOEXW& given) : info(given)
{
    combinedVersion = CombineVersion(info.dwMajorVersion, info.dwMinorVersion);
}

bool VersionInfoEx::isAtLeast(unsigned major, unsigned minor, unsigned servicePackMajor) const
{
    // Example: asking for (5, 1, 2) on 6.0 SP0 is true at the major step, while on 5.1 SP1 it
    // fails at the service-pack step.
    if (info.dwMajorVersion != major)
        return info.dwMajorVersion > major;
    if (info.dwMinorVersion != minor)
        return info.dwMinorVersion > minor;
    return info.wServicePackMajor >= servicePackMajor;
}

const char* VersionInfoEx::getName() const
{
    const DWORD major = info.dwMajorVersion;
    const DWORD minor = info.dwMinorVersion;
    if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
        return minor >= 90 ? "Windows ME" : minor >= 1 ? "Windows 98" : "Windows 95";
    if (info.dwPlatformId != VER_PLATFORM_WIN32_NT)
        return "Windows ?";
    if (major < 5)
        return "Windows NT";
    if (major > 10)
        return "Windows 10+";
    if (major == 10)
        return "Windows 10";
    // Majors 7 to 9 share one name; minors of 6 above 2 get the same name in the switch below.
    if (major >= 7)
        return "Windows 8+";
    if (major == 6) {
        switch (minor) {
        case 0:
            return IsWorkstation(info) ? "Windows Vista" : "Windows Server 2008";
        case 1:
            return IsWorkstation(info) ? "Windows 7" : "Windows Server 2008 R2";
        case 2:
            return IsWorkstation(info) ? "Windows 8" : "Windows Server 2012";
        default:
            return "Windows 8+";
        }
    }
    switch (minor) {
    case 0:
        return "Windows 2000";
    case 1:
        return "Windows XP";
    case 2:
        return "Windows 2003 Server";
    default:
        return "Unknown";
    }
}

const char* VersionInfoEx::getText()
{
    // Text that is not blank was built earlier and is returned as is, so changes made to info
    // afterwards do not show.
    if (!text.isBlank())
        return text.str();
    text.clear();
    // The service-pack name is fixed-size in the record: never read past its last unit.
    const int64 csdLength = static_cast<int64>(wcsnlen(info.szCSDVersion, sizeof(info.szCSDVersion) / sizeof(wchar_t)));
    DString servicePack;
    servicePack.assignWide(info.szCSDVersion, csdLength);
    if (!servicePack.isBlank())
        text << servicePack << ' ';
    text << '[';
    text.append(static_cast<unsigned long>(info.dwMajorVersion));
    text << '.';
    // The minor is padded to two digits: 6.1 prints as 6.01, and 10.0 as 10.00.
    text.appendZeroPadded(static_cast<int>(info.dwMinorVersion), 2);
    text << " Build ";
    text.append(static_cast<unsigned long>(info.dwBuildNumber));
    if (info.wServicePackMajor != 0) {
        text << " SP ";
        text.append(static_cast<unsigned int>(info.wServicePackMajor));
        text << '.';
        text.appendZeroPadded(info.wServicePackMinor, 2);
    }
    text << ']';
    return text.str();
}
