#pragma once
// DCalendarTime: a full date-and-time value: Gregorian date, time of day, day of the week, a
// 12-hour marker and the time-zone offset the value is expressed in (biasMinutes and
// daylightMinutes, with UTC = local time + offsets; both 0 is UTC). Calendar arithmetic goes
// through Julian day numbers, zone conversions through minutes of offset: converting to UTC
// never goes through the machine's local time.
//
// The arithmetic, text and packed forms are free of Windows calls (built by the host build as
// well); the SYSTEMTIME, FILETIME and DDateTime conversions live in CalendarTimeWin.cpp.

#include "DString.h"
#include "Types.h"

#include <ctime>

struct _SYSTEMTIME;
struct _FILETIME;
struct DDateTime;

// A DDateTime followed by a bias in minutes.
struct DDateTimeWithBias;

// The machine's zone, read once per process (a failed read is tried again by the next caller):
// Bias + StandardBias, and DaylightBias while daylight time is in effect (else 0).
int32 GetStandardBias();
int32 GetDaylightDelta();

class DCalendarTime {
public:
    // Empty, in the machine's current zone.
    DCalendarTime() { clear(); }
    explicit DCalendarTime(const char* text)
    {
        clear();
        parse(text);
    }

    // Date and time 0, amPm '?', offsets of the machine's current zone.
    void clear();
    // Everything but amPm.
    void assign(const DCalendarTime& other);
    bool isEmpty() const;
    // year not 0, month at most 12, day below 32.
    bool isValidDate() const;

    // Over year, month, day, hour, minute, second; the offsets are not looked at.
    bool equals(const DCalendarTime& other) const { return compare(other) == 0; }
    bool equalsText(const char* text) const;
    // The difference of the first member that differs; 0 when all are equal.
    int32 compare(const DCalendarTime& other) const;
    bool isLaterThan(const DCalendarTime& other) const { return compare(other) > 0; }
    bool operator<(const DCalendarTime& other) const { return compare(other) < 0; }
    bool operator<=(const DCalendarTime& other) const { return compare(other) <= 0; }
    bool operator>(const DCalendarTime& other) const { return compare(other) > 0; }
    bool operator>=(const DCalendarTime& other) const { return compare(other) >= 0; }

    // Reads "12/31/1997 9:20:15" (date and time in either order; '-' may separate the date;
    // two-digit years below 80 are 20xx). Only the first 64 characters count. The time is stored
    // only when hours, minutes and seconds are all there and in range (0-23, 0-59, 0-59); the
    // date only when year <= 3000, month <= 12 and day <= 31. A missing year is 2000.
    void parse(const char* text);

    int32 toJulianDay() const;
    // Year, month and day only.
    void setFromJulianDay(int32 julianDay);
    // Nothing when day is 0.
    void addDays(int32 days);
    void subtractDays(int32 days) { addDays(-days); }
    // The time of day stays in 0:00:00-23:59:59; whole days move the date.
    void addSeconds(int32 seconds);
    void addSeconds64(int64 seconds);
    int64 toSeconds() const;
    void setFromSeconds(int64 seconds);

    // The value moved to the zone (bias, daylight), which it then carries.
    void convertToZone(int32 bias, int32 daylight);
    // The same, unless the value is empty (no year and no time).
    void convertToZoneIfSet(int32 bias, int32 daylight);
    // The value, taken as UTC, in the machine's current zone (offsets 0 afterwards).
    void toLocalTime();

    void setFromSystemTime(const _SYSTEMTIME& time);
    void setFromFileTime(const _FILETIME* time);
    void setFromDDateTime(const DDateTime& time);
    void setFromDDateTimeWithBias(const DDateTimeWithBias& time);
    void setFromDDateTimeAndBias(const DDateTime& time, int32 bias);
    void assignDDateTime(const DDateTime& time);
    // Offsets unchanged.
    void setFromTm(const std::tm& time);
    void setToLocalNow();
    void setFromTimeTLocal(const std::time_t* time);
    // Offsets 0.
    void setFromTimeTUtc(const int64* time);
    void setToUtcNow();
    // The MS-DOS date and time words. A time word with an hour above 23, a minute above 59 or
    // seconds above 58 is refused (false, value unchanged).
    void setDosDate(uint16 date);
    bool setDosTime(uint16 time);
    bool setDosDateTime(uint32 value);
    // The packed seconds form of toPackedSeconds; an hour of 24 is refused (false, unchanged).
    bool setFromPackedSeconds(uint32 value);
    void setFromPackedDate1950(uint16 date);

    // year, month, day, hour, minute, second (no conversion).
    void toSystemTime(_SYSTEMTIME& out) const;
    // Zero for an empty value; otherwise a UTC copy converted. The conversion's result.
    bool toFileTime(_FILETIME& out) const;
    // The moment as seconds since 1970-01-01 UTC (the value's own offsets respected); -1 for a
    // value without a valid date. out = the result.
    int64 toTimeT(int64& out) const;
    // The UTC form of the value's six fields; nothing outside the record is written.
    void toDDateTime(DDateTime& out) const;
    // As toDDateTime with the 12-hour form undone ('p': 1-11 -> 13-23, 'a': 12 -> 0).
    void toDDateTimeFrom12Hour(DDateTime& out) const;
    void toDDateTimeWithBias(DDateTimeWithBias& out) const;
    // hour in 1-12 and amPm 'a' or 'p'; returns amPm.
    char to12Hour();
    uint16 packDosDate() const;
    uint16 packDosTime() const;
    uint32 packDosDateTime() const;
    // Sorts like the value; years 1980-2080.
    uint32 toPackedSeconds() const;
    uint16 toPackedDate1950() const;

    // mm/dd/yyyy, mm/dd/yy, hh:mm:ss appended.
    void formatDate(DString& out) const;
    void formatDateShort(DString& out) const;
    void formatTime(DString& out) const;
    // Short date, blank, time: out's text.
    const char* formatShortDateTime(DString& out) const;
    // yyyy sep mm sep dd; sep '/' when 0.
    void appendYmd(DString& out, char separator) const;
    // "Mmm/Ddd/Yyyyy" of the value's own date.
    void appendSearchDate(DString& out) const;

    int32 year = 0;
    int32 month = 0;
    int32 day = 0;
    int32 dayOfWeek = 0;
    int32 hour = 0;
    int32 minute = 0;
    int32 second = 0;
    int32 amPm = '?';
    int32 biasMinutes = 0;
    int32 daylightMinutes = 0;
};

int32 DaysBetween(const DCalendarTime& a, const DCalendarTime& b);
int64 SecondsBetween(const DCalendarTime& a, const DCalendarTime& b);
// A month by number ("12") or by the start of its English name in any case ("dec", "Ma" = 3);
// 0 for an empty text, -1 when no name starts so. text is upper-cased in place.
int32 ParseMonthName(char* text);

// The zone-conversion self-test: 0 with "Date tests PASSED\n" appended, else -1 with the first
// failing case's text.
int32 RunDateSelfTest(DString& report);
// The leap day of 2000: 0, or -1 with the failing step's text.
int32 RunY2kSelfTest(DString& report);

// The process-wide zone figures as the system gives them; false when it cannot.
bool ReadTimeZoneFigures(int32& standardBias, int32& daylightDelta);
// t broken down in the machine's local time; false when it cannot be.
bool BreakDownLocalTime(std::time_t t, std::tm& out);
