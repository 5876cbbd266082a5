/*
 * Gives the Windows versions of the locale calls: separators from GetLocaleInfoW, calendar fields
 * from _localtime64_s, and numbers, dates and times in the user's formats. Each int64 overload
 * goes through ToSystemTime and then calls its SYSTEMTIME twin. So a null pointer reads as time 0,
 * and a time that cannot be converted becomes an all-zero SYSTEMTIME.
 */
#include "LocaleDates.h"
#include "LocaleSystem.h"
#include "LocaleTexts.h"

#include <ctime>
#include <cwchar>

#include <windows.h>

namespace {

void ReadLocaleText(LCTYPE type, wchar_t* out, int size)
{
    // The answer is first read into a kSize buffer and then cut to the caller's size, so a failing
    // query leaves out untouched.
    wchar_t buffer[LocaleSeparators::kSize];
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, LocaleSeparators::kSize) > 0) {
        // wcsncpy does not terminate text that fills size - 1 units, so the last unit is set by
        // hand; size must be at least 1.
        std::wcsncpy(out, buffer, size - 1);
        out[size - 1] = L'\0';
    }
}

SYSTEMTIME ToSystemTime(const int64* time)
{
    SYSTEMTIME result {};
    std::tm parts {};
    // A null pointer reads as time 0 instead of being dereferenced.
    const __time64_t value = time ? *time : 0;
    if (_localtime64_s(&parts, &value) == 0) {
        result.wYear = static_cast<WORD>(parts.tm_year + 1900);
        result.wMonth = static_cast<WORD>(parts.tm_mon + 1);
        result.wDayOfWeek = static_cast<WORD>(parts.tm_wday);
        result.wDay = static_cast<WORD>(parts.tm_mday);
        result.wHour = static_cast<WORD>(parts.tm_hour);
        result.wMinute = static_cast<WORD>(parts.tm_min);
        result.wSecond = static_cast<WORD>(parts.tm_sec);
    }
    return result;
}

} // namespace

void ReadUserSeparators(wchar_t* thousands, wchar_t* time, wchar_t* decimal, int size)
{
    ReadLocaleText(LOCALE_STHOUSAND, thousands, size);
    ReadLocaleText(LOCALE_STIME, time, size);
    ReadLocaleText(LOCALE_SDECIMAL, decimal, size);
}

LocalDate ToLocalDate(int64 time)
{
    const SYSTEMTIME parts = ToSystemTime(&time);
    return LocalDate {parts.wYear, parts.wMonth, parts.wDay};
}

int64 CurrentTime64()
{
    return _time64(nullptr);
}

int64 LocalMidnight(int year, int month, int day)
{
    std::tm parts {};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_isdst = 0;
    return _mktime64(&parts);
}

void FormatGroupedNumber(wchar_t* out, int outSize, int64 value)
{
    if (!out || outSize <= 0)
        return;
    // out starts empty so that a failing format leaves empty text. GetNumberFormatW adds the
    // locale's decimals: with "," and ".", 1234 gives "1,234.00", which CutAtDecimal cuts to
    // "1,234".
    out[0] = L'\0';
    wchar_t digits[32];
    std::swprintf(digits, 32, L"%lld", static_cast<long long>(value));
    if (GetNumberFormatW(LOCALE_USER_DEFAULT, 0, digits, nullptr, out, outSize) <= 0)
        out[0] = L'\0';
    CutAtDecimal(out, UserLocaleSeparators().decimal);
}

void DateText(CString& out, const SYSTEMTIME& time)
{
    wchar_t buffer[80] = L"";
    // A failed call leaves the text empty, and that empty text is then assigned to out.
    if (GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, buffer, 80) <= 0)
        buffer[0] = L'\0';
    out = buffer;
}

void DateText(CString& out, const int64* time)
{
    DateText(out, ToSystemTime(time));
}

void TimeText(CString& out, const SYSTEMTIME& time)
{
    wchar_t buffer[80] = L"";
    if (GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, buffer, 80) <= 0)
        buffer[0] = L'\0';
    out = buffer;
}

void TimeText(CString& out, const int64* time)
{
    TimeText(out, ToSystemTime(time));
}

void DateTimeText(CString& out, const SYSTEMTIME& time)
{
    CString date;
    CString clock;
    DateText(date, time);
    TimeText(clock, time);
    // Without a date, out keeps its old value even when a time text exists.
    if (date.IsEmpty())
        return;
    DWString joined;
    JoinDateAndTime(joined, date, clock);
    out = joined.str();
}

void DateTimeText(CString& out, const int64* time)
{
    DateTimeText(out, ToSystemTime(time));
}
