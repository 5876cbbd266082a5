#pragma once
// The system's locale and clock calls behind the locale texts: LocaleSystemWin.cpp asks Windows
// and the C run-time; LocaleSystemHost.cpp is the host build's stand-in (fixed separators, the
// C library's local time).

#include "Types.h"

struct LocalDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Overwrites each separator (buffers of size units) with the user's; a failing query leaves it.
void ReadUserSeparators(wchar_t* thousands, wchar_t* time, wchar_t* decimal, int size);
// The local calendar date of a time value; all 0 when it cannot be converted.
LocalDate ToLocalDate(int64 time);
int64 CurrentTime64();
// Local midnight of the date, daylight saving time marked off; -1 when it cannot be converted.
int64 LocalMidnight(int year, int month, int day);
