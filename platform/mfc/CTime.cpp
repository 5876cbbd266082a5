/*
 * Builds CTime values from local calendar fields or from a UTC FILETIME through _mktime64, and
 * breaks them back into local fields with _localtime64_s. Any failure leaves the time at 0, which
 * the accessors report as fields that are all 0.
 */
#include "CTime.h"

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst)
{
    // Out-of-range fields return early and leave the time at 0. A day of 31 in a shorter month
    // passes this check and is normalised by _mktime64, so April 31 becomes May 1.
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        return;
    std::tm fields {};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = dst;
    const __time64_t made = _mktime64(&fields);
    // _mktime64 answers -1 on failure, which is stored as 0.
    time_ = made == -1 ? 0 : made;
}

CTime::CTime(const FILETIME& fileTime, int dst)
{
    SYSTEMTIME utc;
    SYSTEMTIME local;
    // Going through the local fields lets the field constructor apply dst and its own range
    // checks.
    if (!FileTimeToSystemTime(&fileTime, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return;
    *this = CTime(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond, dst);
}

std::tm CTime::local() const
{
    std::tm fields {};
    if (time_ == 0 || _localtime64_s(&fields, &time_) != 0)
        return std::tm {};
    return fields;
}

int CTime::GetYear() const
{
    const std::tm fields = local();
    // A real date has a day of at least 1, so a tm_mday of 0 can only mean the empty result from
    // local().
    return fields.tm_mday ? fields.tm_year + 1900 : 0;
}

int CTime::GetMonth() const
{
    const std::tm fields = local();
    return fields.tm_mday ? fields.tm_mon + 1 : 0;
}
