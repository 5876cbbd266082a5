/*
 * Converts a UTC time to local time in two steps. timegm turns the fields into seconds since the
 * epoch, treating them as UTC. localtime_r turns that moment back into fields, applying the
 * time-zone rules, daylight saving included, that hold at that moment.
 */
#include "ZipLocalTime.h"

#include <ctime>

DDateTime ZipLocalTimeOf(const DDateTime& utc)
{
    std::tm fields {};
    fields.tm_year = utc.year - 1900;
    fields.tm_mon = utc.month - 1;
    fields.tm_mday = utc.day;
    fields.tm_hour = utc.hour;
    fields.tm_min = utc.minute;
    fields.tm_sec = utc.second;
    const time_t moment = timegm(&fields);
    std::tm local {};
    if (moment == static_cast<time_t>(-1) || !localtime_r(&moment, &local))
        return utc;
    DDateTime result;
    result.year = static_cast<int16>(local.tm_year + 1900);
    result.month = static_cast<uint8>(local.tm_mon + 1);
    result.day = static_cast<uint8>(local.tm_mday);
    result.hour = static_cast<uint8>(local.tm_hour);
    result.minute = static_cast<uint8>(local.tm_min);
    result.second = static_cast<uint8>(local.tm_sec);
    return result;
}
