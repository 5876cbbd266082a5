// DCalendarTime's conversions from and to the system's time records and DDateTime.
#include "CalendarTime.h"

#include "DDateTime.h"
#include "DDateTimeWithBias.h"

#include <windows.h>

void DCalendarTime::setFromSystemTime(const SYSTEMTIME& time)
{
    // clear() resets everything, and then the offsets are zeroed. SYSTEMTIME values are taken as
    // UTC, and amPm ends as '?'.
    clear();
    year = time.wYear;
    month = time.wMonth;
    day = time.wDay;
    hour = time.wHour;
    minute = time.wMinute;
    second = time.wSecond;
    dayOfWeek = time.wDayOfWeek;
    biasMinutes = 0;
    daylightMinutes = 0;
}

void DCalendarTime::setFromFileTime(const FILETIME* time)
{
    SYSTEMTIME system {};
    if (time && FileTimeToSystemTime(time, &system)) {
        setFromSystemTime(system);
        return;
    }
    // A null or unconvertible FILETIME gives an empty value with UTC offsets.
    clear();
    biasMinutes = 0;
    daylightMinutes = 0;
}

void DCalendarTime::setFromDDateTime(const DDateTime& time)
{
    // DDateTime carries no weekday here, so dayOfWeek stays 0, and the fields are taken as UTC.
    clear();
    year = time.year;
    month = time.month;
    day = time.day;
    hour = time.hour;
    minute = time.minute;
    second = time.second;
    biasMinutes = 0;
    daylightMinutes = 0;
}

void DCalendarTime::setFromDDateTimeWithBias(const DDateTimeWithBias& time)
{
    setFromDDateTimeAndBias(time.time, time.bias);
}

void DCalendarTime::setFromDDateTimeAndBias(const DDateTime& time, int32 bias)
{
    setFromDDateTime(time);
    biasMinutes = bias;
}

void DCalendarTime::assignDDateTime(const DDateTime& time)
{
    // Built on a fresh value, so the copy also replaces amPm, unlike assign.
    DCalendarTime fresh;
    fresh.setFromDDateTime(time);
    *this = fresh;
}

void DCalendarTime::setToUtcNow()
{
    DDateTime now;
    now.setToUtcNow();
    setFromDDateTime(now);
}

void DCalendarTime::toSystemTime(SYSTEMTIME& out) const
{
    // Zeroed first, so the weekday and milliseconds are 0. No zone conversion happens here.
    out = SYSTEMTIME {};
    out.wYear = static_cast<WORD>(year);
    out.wMonth = static_cast<WORD>(month);
    out.wDay = static_cast<WORD>(day);
    out.wHour = static_cast<WORD>(hour);
    out.wMinute = static_cast<WORD>(minute);
    out.wSecond = static_cast<WORD>(second);
}

bool DCalendarTime::toFileTime(FILETIME& out) const
{
    out = FILETIME {};
    // An empty value gives a zero FILETIME and counts as success.
    if (isEmpty())
        return true;
    DCalendarTime utc(*this);
    if (utc.biasMinutes != 0 || utc.daylightMinutes != 0)
        utc.convertToZoneIfSet(0, 0);
    SYSTEMTIME system;
    utc.toSystemTime(system);
    return SystemTimeToFileTime(&system, &out) != FALSE;
}

void DCalendarTime::toLocalTime()
{
    SYSTEMTIME utc;
    toSystemTime(utc);
    SYSTEMTIME local {};
    // The fields are read as UTC whatever the stored offsets are. On failure the value is
    // unchanged.
    if (SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        setFromSystemTime(local);
}

void DCalendarTime::toDDateTime(DDateTime& out) const
{
    DCalendarTime utc(*this);
    // An empty value is copied without conversion.
    utc.convertToZoneIfSet(0, 0);
    out.year = static_cast<int16>(utc.year);
    out.month = static_cast<uint8>(utc.month);
    out.day = static_cast<uint8>(utc.day);
    out.hour = static_cast<uint8>(utc.hour);
    out.minute = static_cast<uint8>(utc.minute);
    out.second = static_cast<uint8>(utc.second);
}

void DCalendarTime::toDDateTimeFrom12Hour(DDateTime& out) const
{
    DCalendarTime value(*this);
    if (value.amPm == 'p' && value.hour >= 1 && value.hour <= 11)
        value.hour += 12;
    else if (value.amPm == 'a' && value.hour == 12)
        value.hour = 0;
    value.toDDateTime(out);
}

void DCalendarTime::toDDateTimeWithBias(DDateTimeWithBias& out) const
{
    // toDDateTimeFrom12Hour already converts to UTC, so the bias written is 0.
    toDDateTimeFrom12Hour(out.time);
    out.bias = 0;
}
