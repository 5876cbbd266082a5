// The machine's zone and local time as the system gives them.
#include "CalendarTime.h"

#include <windows.h>

bool ReadTimeZoneFigures(int32& standardBias, int32& daylightDelta)
{
    TIME_ZONE_INFORMATION zone {};
    const DWORD id = GetTimeZoneInformation(&zone);
    if (id == TIME_ZONE_ID_INVALID)
        return false;
    standardBias = zone.Bias + zone.StandardBias;
    daylightDelta = id == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : 0;
    return true;
}

// Through the system's zone rather than the run-time library's (which reads TZ its own way).
bool BreakDownLocalTime(std::time_t t, std::tm& out)
{
    const ULONGLONG ticks = static_cast<ULONGLONG>(t) * 10000000ULL + 116444736000000000ULL;
    FILETIME utcFile {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utc;
    SYSTEMTIME local;
    if (t < 0 || !FileTimeToSystemTime(&utcFile, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return false;
    out = std::tm {};
    out.tm_year = local.wYear - 1900;
    out.tm_mon = local.wMonth - 1;
    out.tm_mday = local.wDay;
    out.tm_hour = local.wHour;
    out.tm_min = local.wMinute;
    out.tm_sec = local.wSecond;
    out.tm_wday = local.wDayOfWeek;
    out.tm_isdst = -1;
    return true;
}
