/*
 * Implements DCalendarTime's platform-free arithmetic, parsing, packed forms and text output. Date
 * arithmetic converts to a Julian day number and back, and seconds arithmetic splits into whole
 * days plus a time of day, so month and leap-year carries come from the Julian formulas. Zone
 * conversions shift by the difference between stored and target offsets in minutes. The machine's
 * zone figures sit in one mutex-guarded static read by clear(), so each new value starts in the
 * current zone. Two self-tests exercise parsing, zone conversion and the 2000 leap day.
 */
#include "CalendarTime.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

const int kTextLimit = 64;
// Julian day number of 1970-01-01, the epoch shared by setFromTimeTUtc and toTimeT.
const int32 kJulianDayOf1970 = 2440588;
// Entry 0 is a placeholder so that indices match month numbers 1-12.
const char* const kMonthNames[13] = {"????", "JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE",
                                     "JULY", "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

struct ZoneFigures {
    std::mutex lock;
    bool read = false;
    int32 standardBias = 0;
    int32 daylightDelta = 0;
};

// The static is built once, and the lock serialises the read. read stays false while
// ReadTimeZoneFigures fails, so every later call tries again.
ZoneFigures& Zone()
{
    static ZoneFigures figures;
    std::lock_guard<std::mutex> hold(figures.lock);
    if (!figures.read)
        figures.read = ReadTimeZoneFigures(figures.standardBias, figures.daylightDelta);
    return figures;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The digits at p (p moves past them); values stop growing at 9 digits.
int32 ReadNumber(const char*& p)
{
    // Digits beyond the ninth are consumed but ignored, which keeps value within int32:
    // "1234567890" reads as 123456789.
    int32 value = 0;
    int digits = 0;
    for (; IsDigit(*p); ++p)
        if (digits++ < 9)
            value = value * 10 + (*p - '0');
    return value;
}

// The start of the number that ends just before mark: two characters back (never before text),
// one forward when that is no digit; null when there is no digit there.
const char* NumberBefore(const char* text, const char* mark)
{
    // Looking back at most two characters allows one- and two-digit fields. In "at 9:20" the colon
    // is at index 4, p starts at the blank at index 2 and moves forward to the digit 9.
    const char* p = mark - text >= 2 ? mark - 2 : text;
    if (!IsDigit(*p))
        ++p;
    return IsDigit(*p) ? p : nullptr;
}

// Floor division for negative dividends.
int64 FloorDiv(int64 a, int64 b)
{
    const int64 q = a / b;
    // C++ division truncates toward zero, so -1/86400 is 0. This lowers the quotient to -1 when
    // the remainder is nonzero and the signs differ, which keeps the leftover seconds
    // non-negative.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

int32 GetStandardBias()
{
    return Zone().standardBias;
}

int32 GetDaylightDelta()
{
    return Zone().daylightDelta;
}

void DCalendarTime::clear()
{
    year = month = day = dayOfWeek = hour = minute = second = 0;
    amPm = '?';
    biasMinutes = GetStandardBias();
    daylightMinutes = GetDaylightDelta();
}

void DCalendarTime::assign(const DCalendarTime& other)
{
    // amPm is saved around the whole-object copy so assign keeps this object's 12-hour marker.
    const int32 keepAmPm = amPm;
    *this = other;
    amPm = keepAmPm;
}

bool DCalendarTime::isEmpty() const
{
    return year == 0 && month == 0 && day == 0 && hour == 0 && minute == 0 && second == 0;
}

bool DCalendarTime::isValidDate() const
{
    // Month 0 and day 0 pass; only a year of 0 or a month or day that is too large fails.
    return year != 0 && month <= 12 && day < 32;
}

bool DCalendarTime::equalsText(const char* text) const
{
    return equals(DCalendarTime(text));
}

int32 DCalendarTime::compare(const DCalendarTime& other) const
{
    // Field order makes the comparison chronological for values in one zone. The offsets are
    // ignored, so equal fields in different zones compare equal.
    const int32 mine[6] = {year, month, day, hour, minute, second};
    const int32 theirs[6] = {other.year, other.month, other.day, other.hour, other.minute, other.second};
    for (int i = 0; i < 6; ++i)
        if (mine[i] != theirs[i])
            return mine[i] - theirs[i];
    return 0;
}

void DCalendarTime::parse(const char* input)
{
    if (!input)
        return;
    // strncpy leaves a 64-character input unterminated, hence the explicit terminator.
    char text[kTextLimit + 1];
    std::strncpy(text, input, kTextLimit);
    text[kTextLimit] = 0;
    const char* start = text;
    while (*start == '\r' || *start == '\n' || *start == '\t' || *start == ' ')
        ++start;

    // The time is parsed around the first colon: "12/31/1997 9:20:15" gives h 9, m 20, s 15. A
    // missing part or an out-of-range field leaves hour, minute and second as they were.
    if (const char* colon = std::strchr(start, ':')) {
        if (const char* p = NumberBefore(start, colon)) {
            const int32 h = ReadNumber(p);
            if (p[0] == ':' && IsDigit(p[1])) {
                ++p;
                const int32 m = ReadNumber(p);
                if (p[0] == ':' && IsDigit(p[1])) {
                    ++p;
                    const int32 s = ReadNumber(p);
                    if (h <= 23 && m <= 59 && s <= 59) {
                        hour = h;
                        minute = m;
                        second = s;
                    }
                }
            }
        }
    }

    // A slash anywhere takes precedence over a dash. With neither, the date is left as it was.
    const char* separator = std::strchr(start, '/');
    if (!separator)
        separator = std::strchr(start, '-');
    if (!separator)
        return;
    int32 m = 0;
    int32 d = 0;
    // y defaults to 2000, so "2/28" reads m 2 and d 28, stops at the terminator and stores
    // 2/28/2000.
    int32 y = 2000;
    if (const char* p = NumberBefore(start, separator)) {
        m = ReadNumber(p);
        if (p[0] == *separator && IsDigit(p[1])) {
            ++p;
            d = ReadNumber(p);
            if (p[0] == *separator && IsDigit(p[1])) {
                ++p;
                y = ReadNumber(p);
            }
        }
    }
    // Two-digit years pivot at 80: 97 -> 1997, 5 -> 2005. Years of 100-3000 are kept as written.
    if (y < 100)
        y += y < 80 ? 2000 : 1900;
    // Month 0 or day 0 is accepted, as happens when no digit precedes the separator.
    if (y <= 3000 && m <= 12 && d <= 31) {
        year = y;
        month = m;
        day = d;
    }
}

int32 DCalendarTime::toJulianDay() const
{
    // Gregorian date to Julian day number. a is 1 for January and February, which moves them to
    // the end of a March-based year so the leap day comes last. For 2000-02-28: a 1, y 6799, m 11,
    // result 2451603.
    const int32 a = (14 - month) / 12;
    const int32 y = year + 4800 - a;
    const int32 m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

void DCalendarTime::setFromJulianDay(int32 julianDay)
{
    // Inverse of toJulianDay. b counts 400-year cycles, d counts years within the cycle and m
    // counts months from March. Month and year shift back when m reaches 10 (January or February).
    const int32 a = julianDay + 32044;
    const int32 b = (4 * a + 3) / 146097;
    const int32 c = a - 146097 * b / 4;
    const int32 d = (4 * c + 3) / 1461;
    const int32 e = c - 1461 * d / 4;
    const int32 m = (5 * e + 2) / 153;
    day = e - (153 * m + 2) / 5 + 1;
    month = m + 3 - 12 * (m / 10);
    year = 100 * b + d - 4800 + m / 10;
}

void DCalendarTime::addDays(int32 days)
{
    // A day of 0 marks a value without a date, which is left untouched.
    if (day == 0)
        return;
    setFromJulianDay(toJulianDay() + days);
}

void DCalendarTime::addSeconds(int32 seconds)
{
    // Widened to 64 bits before the addition. Floor division makes negative totals borrow whole
    // days: 0:00:10 minus 20 seconds gives days -1 and t 86390, i.e. 23:59:50 the day before.
    const int64 total = static_cast<int64>(hour) * 3600 + minute * 60 + second + seconds;
    const int64 days = FloorDiv(total, 86400);
    const int64 t = total - days * 86400;
    second = static_cast<int32>(t % 60);
    hour = static_cast<int32>(t / 3600);
    minute = static_cast<int32>(t / 60 - hour * 60);
    if (days != 0)
        addDays(static_cast<int32>(days));
}

void DCalendarTime::addSeconds64(int64 seconds)
{
    // Whole days first, then the rest within one day. Both parts truncate toward zero, and
    // addSeconds borrows a day for a negative rest.
    addDays(static_cast<int32>(seconds / 86400));
    addSeconds(static_cast<int32>(seconds % 86400));
}

int64 DCalendarTime::toSeconds() const
{
    // Seconds counted from Julian day 0, so the difference of two values gives elapsed seconds,
    // offsets ignored.
    return static_cast<int64>(toJulianDay()) * 86400 + hour * 3600 + minute * 60 + second;
}

void DCalendarTime::setFromSeconds(int64 seconds)
{
    const int64 days = FloorDiv(seconds, 86400);
    const int64 t = seconds - days * 86400;
    setFromJulianDay(static_cast<int32>(days));
    hour = static_cast<int32>(t / 3600);
    minute = static_cast<int32>(t / 60 % 60);
    second = static_cast<int32>(t % 60);
}

void DCalendarTime::convertToZone(int32 bias, int32 daylight)
{
    // The offsets are UTC minus local in minutes. Moving from (300, 0) to (0, 0) adds 300 minutes:
    // 9:20:15 becomes 14:20:15, as the self-test expects.
    addSeconds((biasMinutes + daylightMinutes - bias - daylight) * 60);
    biasMinutes = bias;
    daylightMinutes = daylight;
}

void DCalendarTime::convertToZoneIfSet(int32 bias, int32 daylight)
{
    // Year 0 at midnight counts as empty and keeps its offsets. A date at 0:00:00 still converts,
    // because year is nonzero.
    if (hour != 0 || minute != 0 || second != 0 || year != 0)
        convertToZone(bias, daylight);
}

void DCalendarTime::setFromTm(const std::tm& time)
{
    second = time.tm_sec;
    minute = time.tm_min;
    hour = time.tm_hour;
    day = time.tm_mday;
    month = time.tm_mon + 1;
    year = time.tm_year + 1900;
    dayOfWeek = time.tm_wday;
}

void DCalendarTime::setToLocalNow()
{
    const std::time_t now = std::time(nullptr);
    setFromTimeTLocal(&now);
}

void DCalendarTime::setFromTimeTLocal(const std::time_t* time)
{
    // With a null pointer or a failed breakdown, the value is left unchanged.
    std::tm local {};
    if (time && BreakDownLocalTime(*time, local))
        setFromTm(local);
}

void DCalendarTime::setFromTimeTUtc(const int64* time)
{
    if (!time)
        return;
    const int64 days = FloorDiv(*time, 86400);
    // Shifting epoch seconds by the 1970 Julian day reuses setFromSeconds. The weekday adds 4
    // because 1970-01-01 was a Thursday, and the double modulo keeps days before 1970 in 0-6.
    setFromSeconds(*time + static_cast<int64>(kJulianDayOf1970) * 86400);
    dayOfWeek = static_cast<int32>(((days + 4) % 7 + 7) % 7);
    biasMinutes = 0;
    daylightMinutes = 0;
}

void DCalendarTime::setDosDate(uint16 date)
{
    // The DOS date word holds the day in bits 0-4, the month in bits 5-8 and the years since 1980
    // in bits 9-15.
    day = date & 0x1F;
    month = (date >> 5) & 0xF;
    year = (date >> 9) + 1980;
}

bool DCalendarTime::setDosTime(uint16 time)
{
    const int32 h = (time >> 11) & 0x1F;
    const int32 m = (time >> 5) & 0x3F;
    // Checked before any field is written, so a refused word leaves the value unchanged. The
    // seconds field counts two-second units.
    if (h > 23 || m > 59)
        return false;
    second = (time & 0x1F) * 2;
    minute = m;
    hour = h;
    return true;
}

bool DCalendarTime::setDosDateTime(uint32 value)
{
    const uint16 time = static_cast<uint16>(value & 0xFFFF);
    // The time word is validated before the date is stored, so a bad time changes neither.
    if (((time >> 11) & 0x1F) > 23 || ((time >> 5) & 0x3F) > 59)
        return false;
    setDosDate(static_cast<uint16>(value >> 16));
    return setDosTime(time);
}

bool DCalendarTime::setFromPackedSeconds(uint32 value)
{
    // Inverse of toPackedSeconds, whose hour field has 25 slots. 90000 = 25 * 3600 seconds per day
    // slot, 2880000 = 32 day slots, 37440000 = 13 month slots.
    if ((value / 3600) % 25 > 23)
        return false;
    second = static_cast<int32>(value % 60);
    minute = static_cast<int32>((value / 60) % 60);
    hour = static_cast<int32>((value / 3600) % 25);
    day = static_cast<int32>((value / 90000) & 0x1F);
    month = static_cast<int32>((value / 2880000) % 13);
    year = static_cast<int32>(value / 37440000 + 1980);
    return true;
}

void DCalendarTime::setFromPackedDate1950(uint16 date)
{
    day = date & 0x1F;
    month = (date >> 5) & 0xF;
    // A word below 512 has a zero year field and gives year 0 rather than 1950.
    year = date < 512 ? 0 : (date >> 9) + 1950;
}

int64 DCalendarTime::toTimeT(int64& out) const
{
    // An invalid date yields -1, both as the result and in out.
    if (year == 0 || month < 1 || month > 12 || day < 1 || day > 31) {
        out = -1;
        return out;
    }
    DCalendarTime utc(*this);
    utc.convertToZone(0, 0);
    out = utc.toSeconds() - static_cast<int64>(kJulianDayOf1970) * 86400;
    return out;
}

char DCalendarTime::to12Hour()
{
    // Hours 12-23 are 'p'. Hours 13-23 drop by 12 and 0 becomes 12, e.g. 0 -> 12 'a' and 15 -> 3
    // 'p'.
    amPm = hour >= 12 && hour <= 23 ? 'p' : 'a';
    if (hour > 12)
        hour -= 12;
    if (hour == 0)
        hour = 12;
    return static_cast<char>(amPm);
}

uint16 DCalendarTime::packDosDate() const
{
    const int32 date = month << 5 | day;
    // Years before 1980 store 0 in the year field instead of a negative shift.
    return static_cast<uint16>(year >= 1980 ? (year - 1980) << 9 | date : date);
}

uint16 DCalendarTime::packDosTime() const
{
    return static_cast<uint16>(hour << 11 | minute << 5 | second / 2);
}

uint32 DCalendarTime::packDosDateTime() const
{
    return static_cast<uint32>(packDosDate()) << 16 | packDosTime();
}

uint32 DCalendarTime::toPackedSeconds() const
{
    int32 y = year - 1980;
    // Clamped to 0-100 so the product stays below 2^32 (the maximum is about 3.78e9). Each field
    // gets a radix one above its range (13, 32, 25), so numeric order follows time order.
    y = y < 0 ? 0 : (y > 100 ? 100 : y);
    return ((((static_cast<uint32>(y) * 13 + month) * 32 + day) * 25 + hour) * 60 + minute) * 60 + second;
}

uint16 DCalendarTime::toPackedDate1950() const
{
    const int32 date = month << 5 | day;
    // Years up to 1950 store only month and day.
    return static_cast<uint16>(year <= 1950 ? date : (year - 1950) << 9 | date);
}

void DCalendarTime::formatDate(DString& out) const
{
    out.appendZeroPadded(month, 2);
    out.append('/');
    out.appendZeroPadded(day, 2);
    out.append('/');
    out.appendZeroPadded(year, 4);
}

void DCalendarTime::formatDateShort(DString& out) const
{
    out.appendZeroPadded(month, 2);
    out.append('/');
    out.appendZeroPadded(day, 2);
    out.append('/');
    out.appendZeroPadded(year % 100, 2);
}

void DCalendarTime::formatTime(DString& out) const
{
    out.appendTime(hour, minute, second);
}

const char* DCalendarTime::formatShortDateTime(DString& out) const
{
    formatDateShort(out);
    out.append(' ');
    formatTime(out);
    return out.str();
}

void DCalendarTime::appendYmd(DString& out, char separator) const
{
    out.appendDate(year, month, day, separator ? separator : '/');
}

void DCalendarTime::appendSearchDate(DString& out) const
{
    out.append("M");
    out.appendZeroPadded(month, 2);
    out.append("/D");
    out.appendZeroPadded(day, 2);
    out.append("/Y");
    out.appendZeroPadded(year, 4);
}

void DString::appendDateTime(const DCalendarTime& time)
{
    time.formatDate(*this);
    append(' ');
    time.formatTime(*this);
}

int32 DaysBetween(const DCalendarTime& a, const DCalendarTime& b)
{
    return a.toJulianDay() - b.toJulianDay();
}

int64 SecondsBetween(const DCalendarTime& a, const DCalendarTime& b)
{
    return a.toSeconds() - b.toSeconds();
}

int32 ParseMonthName(char* text)
{
    if (!text)
        return 0;
    if (IsDigit(text[0]))
        return std::atoi(text);
    for (char* p = text; *p; ++p)
        if (*p >= 'a' && *p <= 'z')
            *p = static_cast<char>(*p - 'a' + 'A');
    const size_t length = std::strlen(text);
    for (int i = 0; i < 13; ++i)
        if (std::strncmp(kMonthNames[i], text, length) == 0)
            return i;
    return -1;
}

int32 RunDateSelfTest(DString& report)
{
    struct Case {
        int32 bias;
        int32 daylight;
        bool ifSet;
        const char* expected;
    };
    static const Case cases[] = {
        {300, 0, true, "12/31/1997 14:20:15"},   {300, -60, true, "12/31/1997 13:20:15"},
        {300, 0, false, "12/31/1997 14:20:15"},  {300, -60, true, "12/31/1997 13:20:15"},
        {-600, 0, true, "12/30/1997 23:20:15"},  {-600, -60, true, "12/30/1997 22:20:15"},
        {-600, 0, false, "12/30/1997 23:20:15"}, {-600, -60, true, "12/30/1997 22:20:15"},
    };
    // Each case gives a copy of 9:20:15 its own offsets and converts it to UTC. A bias of -600
    // moves it back over midnight to 23:20:15 on 12/30.
    const DCalendarTime p("12/31/1997 9:20:15");
    int number = 0;
    for (const Case& c : cases) {
        ++number;
        DCalendarTime value(p);
        value.biasMinutes = c.bias;
        value.daylightMinutes = c.daylight;
        if (c.ifSet)
            value.convertToZoneIfSet(0, 0);
        else
            value.convertToZone(0, 0);
        if (!value.equalsText(c.expected)) {
            report << "Date test " << number << " failed\n";
            return -1;
        }
    }
    // Converting to UTC and back to the machine's zone must restore the original fields, with
    // either conversion variant.
    for (bool ifSet : {true, false}) {
        ++number;
        DCalendarTime value(p);
        if (ifSet) {
            value.convertToZoneIfSet(0, 0);
            value.convertToZoneIfSet(GetStandardBias(), GetDaylightDelta());
        } else {
            value.convertToZone(0, 0);
            value.convertToZone(GetStandardBias(), GetDaylightDelta());
        }
        if (!value.equals(p)) {
            report << "Date test " << number << " failed\n";
            return -1;
        }
    }
    if (RunY2kSelfTest(report) != 0)
        return -1;
    report << "Date tests PASSED\n";
    return 0;
}

int32 RunY2kSelfTest(DString& report)
{
    // The Julian days around the 2000 leap day must decode to 2/28, 2/29 and 3/1 with a zeroed
    // time.
    DCalendarTime leap("2/28/2000 0:00:00");
    const int32 j = leap.toJulianDay();
    const struct {
        int32 offset;
        int32 month;
        int32 day;
        const char* failure;
    } steps[] = {{0, 2, 28, "Y2kInternal 1 failed"}, {1, 2, 29, "Y2kInternal 2 failed"}, {2, 3, 1, "Y2kInternal 3 failed"}};
    for (const auto& step : steps) {
        DCalendarTime value;
        value.setFromJulianDay(j + step.offset);
        if (value.year != 2000 || value.month != step.month || value.day != step.day || value.hour != 0 ||
            value.minute != 0 || value.second != 0) {
            report << step.failure;
            return -1;
        }
    }
    DCalendarTime noon("2/28/2000 12:00:00");
    // Whole days added through addSeconds must also carry across the leap day.
    noon.addSeconds(86400);
    const bool first = noon.equalsText("2/29/2000 12:00:00");
    noon.addSeconds(86400);
    if (!first || !noon.equalsText("3/1/2000 12:00:00")) {
        report << "Y2kInternal 4 failed";
        return -1;
    }
    return 0;
}
