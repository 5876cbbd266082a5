// Host stand-in for the machine's zone and local time: the C run-time library's view of TZ.
#include "CalendarTime.h"

#include <ctime>

bool ReadTimeZoneFigures(int32& standardBias, int32& daylightDelta)
{
    tzset();
    standardBias = static_cast<int32>(timezone / 60);
    std::tm now {};
    const std::time_t t = std::time(nullptr);
    daylightDelta = localtime_r(&t, &now) && now.tm_isdst > 0 ? -60 : 0;
    return true;
}

bool BreakDownLocalTime(std::time_t t, std::tm& out)
{
    return localtime_r(&t, &out) != nullptr;
}
