/*
 * Converts DDateTime to and from the C run-time library's time_t and tm, the system's FILETIME and
 * SYSTEMTIME, and text. Setters go through setFromTm or setFromSystemTime, which both end in
 * SetFields. Getters build a SYSTEMTIME or tm first and, when toLocal is set, convert that UTC
 * moment to the current zone. The text output uses either the library's strftime or the system's
 * locale formatting. Failed conversions clear the value or leave the unconverted fields, as each
 * method shows.
 */
#include "DDateTime.h"

#include "CString.h"

#include "DString.h"
#include "DStringList.h"

#include <cstdlib>
#include <cstring>

namespace {

// Narrowing casts only; no member is range-checked here, so callers pass calendar values.
void SetFields(DDateTime& value, int year, int month, int day, int hour, int minute, int second)
{
    value.year = static_cast<int16>(year);
    value.month = static_cast<uint8>(month);
    value.day = static_cast<uint8>(day);
    value.hour = static_cast<uint8>(hour);
    value.minute = static_cast<uint8>(minute);
    value.second = static_cast<uint8>(second);
}

} // namespace

void DDateTime::setToUtcNow()
{
    // The current time_t is broken down as UTC through setFromTimeT.
    setFromTimeT(static_cast<int64>(std::time(nullptr)));
}

void DDateTime::setToLocalNow()
{
    const __time64_t now = _time64(nullptr);
    std::tm broken {};
    if (_localtime64_s(&broken, &now) == 0)
        setFromTm(broken);
    else
        clear();
}

void DDateTime::setFromTimeT(int64 t)
{
    const __time64_t value = t;
    std::tm broken {};
    if (_gmtime64_s(&broken, &value) == 0)
        setFromTm(broken);
    else
        clear();
}

void DDateTime::setFromTm(const std::tm& t)
{
    // tm_year normally counts from 1900: 124 becomes 2024, while a full year such as 2024 stays
    // 2024. tm_mon is zero-based, so January's 0 is stored as 1.
    SetFields(*this, t.tm_year < 500 ? t.tm_year + 1900 : t.tm_year, t.tm_mon + 1, t.tm_mday, t.tm_hour,
              t.tm_min, t.tm_sec);
}

void DDateTime::setFromFileTime(const FILETIME* fileTime)
{
    SYSTEMTIME systemTime;
    // A null pointer and a rejected FILETIME both leave the value empty.
    if (!fileTime || !FileTimeToSystemTime(fileTime, &systemTime)) {
        clear();
        return;
    }
    setFromSystemTime(systemTime);
}

void DDateTime::setFromSystemTime(const SYSTEMTIME& s)
{
    SetFields(*this, s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute, s.wSecond);
}

void DDateTime::parse(const char* text)
{
    // Cleared first, so a short or partial text never leaves fields from the previous value.
    clear();
    DStringList pieces;
    // Each character of " /:-ZT" separates pieces: "2024-10-31T12:05:00Z" gives 2024, 10, 31, 12,
    // 05, 00.
    pieces.appendTokens(text, " /:-ZT", false);
    if (pieces.count() < 3)
        return;
    // std::atol yields 0 for a piece that does not start with a number.
    year = static_cast<int16>(std::atol(pieces.item(0)));
    month = static_cast<uint8>(std::atol(pieces.item(1)));
    day = static_cast<uint8>(std::atol(pieces.item(2)));
    // Three to five pieces set the date only and leave the time of day at zero.
    if (pieces.count() < 6)
        return;
    hour = static_cast<uint8>(std::atol(pieces.item(3)));
    minute = static_cast<uint8>(std::atol(pieces.item(4)));
    second = static_cast<uint8>(std::atol(pieces.item(5)));
}

void DDateTime::toSystemTime(SYSTEMTIME& out, bool toLocal) const
{
    // Zeroing also leaves milliseconds and day of week at 0.
    std::memset(&out, 0, sizeof out);
    out.wYear = static_cast<WORD>(year);
    out.wMonth = month;
    out.wDay = day;
    out.wHour = hour;
    out.wMinute = minute;
    out.wSecond = second;
    if (toLocal) {
        SYSTEMTIME local;
        // With a null zone the current zone is used; on failure out keeps the UTC fields.
        if (SystemTimeToTzSpecificLocalTime(nullptr, &out, &local))
            out = local;
    }
}

bool DDateTime::toFileTime(FILETIME& out, bool toLocal) const
{
    SYSTEMTIME systemTime;
    toSystemTime(systemTime, toLocal);
    // False when the system rejects the fields, such as a month of 0 in an empty value.
    return SystemTimeToFileTime(&systemTime, &out) != FALSE;
}

void DDateTime::toTm(std::tm& out, bool toLocal) const
{
    std::memset(&out, 0, sizeof out);
    out.tm_hour = hour;
    out.tm_min = minute;
    out.tm_sec = second;
    out.tm_mday = day;
    out.tm_mon = month - 1;
    out.tm_year = year - 1900;
    if (toLocal) {
        // _mkgmtime64 reads out as UTC and normalises its fields. The resulting moment is broken
        // down again as local time.
        const __time64_t moment = _mkgmtime64(&out);
        std::tm local {};
        // When either step fails, out keeps the UTC fields.
        if (moment != -1 && _localtime64_s(&local, &moment) == 0)
            out = local;
    }
}

void DDateTime::convertUtcToLocal()
{
    std::tm broken;
    // The local tm carries years since 1900, which setFromTm turns back into a full year.
    toTm(broken, true);
    setFromTm(broken);
}

int64 DDateTime::toTime(bool toLocal) const
{
    SYSTEMTIME s;
    toSystemTime(s, toLocal);
    // An empty or very early value gives 0 rather than an exception.
    if (s.wYear < 1900)
        return 0;
    if (s.wYear < 1970 || s.wMonth < 1 || s.wMonth > 12 || s.wDay < 1 || s.wDay > 31 || s.wHour > 23 ||
        s.wMinute > 59 || s.wSecond > 59)
        throw HResultException(E_FAIL);
    std::tm broken {};
    broken.tm_year = s.wYear - 1900;
    broken.tm_mon = s.wMonth - 1;
    broken.tm_mday = s.wDay;
    broken.tm_hour = s.wHour;
    broken.tm_min = s.wMinute;
    broken.tm_sec = s.wSecond;
    // -1 lets the run-time library decide whether daylight saving applies at that local time.
    broken.tm_isdst = -1;
    // _mktime64 reads the broken-down value as local time.
    const __time64_t result = _mktime64(&broken);
    if (result == -1)
        throw HResultException(E_INVALIDARG);
    return static_cast<int64>(result);
}

void DDateTime::appendUtcText(DString& out) const
{
    out.appendDate(year, month, day, '-');
    out.append(' ');
    out.appendTime(hour, minute, second);
    out.append('Z');
}

void DDateTime::formatLocal(DString& out) const
{
    out.clear();
    // These checks come before any conversion so that zone arithmetic never sees nonsense fields.
    if (hour > 23 || minute > 59 || second > 59 || year < 1602 || year > 3999 || month < 1 || month > 13 ||
        day < 1 || day > 31)
        return;
    // The conversion works on a copy, so this value is left unchanged.
    DDateTime local = *this;
    local.convertUtcToLocal();
    std::tm broken;
    local.toTm(broken, false);
    if (broken.tm_year < 1 || broken.tm_year > 3000 || broken.tm_mday > 31 || broken.tm_mon > 11)
        return;
    char text[80];
    // strftime returns 0 when the text does not fit, which then appends nothing.
    const size_t n = std::strftime(text, sizeof text, "%x %X", &broken);
    out.append(text, static_cast<int64>(n));
}

void DDateTime::appendShortDate(DString& out, bool toLocal) const
{
    SYSTEMTIME systemTime;
    toSystemTime(systemTime, toLocal);
    wchar_t text[80];
    // The count includes the terminating null, hence n - 1 below. 0 means failure and appends
    // nothing.
    const int n = GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &systemTime, nullptr, text, 80);
    if (n > 0)
        out.appendWide(text, n - 1);
}

void DDateTime::formatShortDate(CString& out, bool toLocal) const
{
    SYSTEMTIME systemTime;
    toSystemTime(systemTime, toLocal);
    wchar_t text[40];
    const int n = GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &systemTime, nullptr, text, 40);
    // The buffer ends in a null, so it can be assigned directly.
    out = n > 0 ? text : L"";
}

void DDateTime::formatTime(CString& out, bool toLocal) const
{
    SYSTEMTIME systemTime;
    toSystemTime(systemTime, toLocal);
    wchar_t text[40];
    const int n = GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &systemTime, nullptr, text, 40);
    out = n > 0 ? text : L"";
}
