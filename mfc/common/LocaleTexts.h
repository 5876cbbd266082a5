#pragma once
// Locale texts: the user's thousands, time and decimal separators read once per process, numbers
// and byte sizes in the user's format, local dates and times, and the year/month/day date form.

#include "DWString.h"
#include "DString.h"
#include "Types.h"

#include <ctime>

class LocaleSeparators {
public:
    static const int kSize = 20;

    // The user's separators (",", ":" and "." where the system answers nothing).
    LocaleSeparators();
    // Given separators, for tests and callers with a fixed format.
    LocaleSeparators(const wchar_t* thousands, const wchar_t* time, const wchar_t* decimal);

    wchar_t thousands[kSize];
    wchar_t time[kSize];
    wchar_t decimal[kSize];
    DString thousandsUtf8;
    DString timeUtf8;
    DString decimalUtf8;

private:
    void buildUtf8();
};

// The process's separators, read on first use.
const LocaleSeparators& UserLocaleSeparators();

// count * unitSize: above 10,000 divided by 1024 into "k", then "MB", then "GB"; the number with
// the thousands separator, a blank, then the unit (the blank also without a unit).
void AppendSizeText(DString& out, int64 count, int64 unitSize, const LocaleSeparators& separators);
void AppendSizeText(DString& out, int64 count, int64 unitSize);

// The value in the user's number format without decimals.
void FormatGroupedNumber(wchar_t* out, int outSize, int64 value);
void FormatGroupedNumberUtf8(char* out, int outSize, int64 value);
// Digits of the system's number format cut at the first decimal separator.
void CutAtDecimal(wchar_t* text, const wchar_t* decimal);

// date, a gap of 2 blanks (time of 10 characters), 3 (of 9) or 1, then time; nothing when
// date is empty.
void JoinDateAndTime(DWString& out, const wchar_t* date, const wchar_t* time);

// year/month/day of the local time, without leading zeros.
void SlashDateText(DString& out, const int64* time);
// Reads year/month/day (blank pieces dropped) as local midnight. Three pieces with a year below
// 1970, a month outside 1..12 or a day outside 1..31 throw COleException(E_FAIL); a date the
// C run-time cannot convert throws COleException(E_INVALIDARG); any other number of pieces gives
// the current time.
void ParseSlashDate(const char* text, int64* out);
