#pragma once
// Short dates and times in the user's format, from a SYSTEMTIME or a local __time64_t (one that
// cannot be converted reads as all fields 0). DateTimeText leaves out unchanged when the date
// text is empty.

#include "CString.h"
#include "Types.h"

#include <windows.h>

void DateText(CString& out, const SYSTEMTIME& time);
void DateText(CString& out, const int64* time);
void TimeText(CString& out, const SYSTEMTIME& time);
void TimeText(CString& out, const int64* time);
void DateTimeText(CString& out, const SYSTEMTIME& time);
void DateTimeText(CString& out, const int64* time);
