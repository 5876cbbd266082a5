/*
 * Gives the host build C-library versions of the locale calls: no user separators, dates from
 * localtime_r and mktime, and numbers grouped with the process's separators.
 */
#include "LocaleSystem.h"
#include "LocaleTexts.h"

#include <cstdio>
#include <ctime>
#include <cwchar>

// With no user locale to ask, the defaults that LocaleSeparators copied in beforehand stay.
void ReadUserSeparators(wchar_t*, wchar_t*, wchar_t*, int)
{
}

LocalDate ToLocalDate(int64 time)
{
    LocalDate date;
    const std::time_t value = static_cast<std::time_t>(time);
    std::tm parts {};
    // localtime_r returns null on failure, and then the date stays all zero.
    if (localtime_r(&value, &parts)) {
        date.year = parts.tm_year + 1900;
        date.month = parts.tm_mon + 1;
        date.day = parts.tm_mday;
    }
    return date;
}

int64 CurrentTime64()
{
    return static_cast<int64>(std::time(nullptr));
}

int64 LocalMidnight(int year, int month, int day)
{
    std::tm parts {};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    // tm_isdst 0 makes mktime read the date as standard time; it answers -1 when it cannot
    // convert.
    parts.tm_isdst = 0;
    return static_cast<int64>(std::mktime(&parts));
}

// The host has no user number format: plain grouping with the process's separators.
void FormatGroupedNumber(wchar_t* out, int outSize, int64 value)
{
    if (!out || outSize <= 0)
        return;
    DString text;
    text.appendGrouped(static_cast<long long>(value), UserLocaleSeparators().thousandsUtf8.str());
    std::swprintf(out, outSize, L"%s", DWString::fromUtf8(text.str()).str());
}
