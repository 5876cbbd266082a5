#pragma once
// The system's error numbers and messages behind small functions: SystemMessageWin.cpp asks
// Windows (GetLastError, FormatMessageW); SystemMessageHost.cpp is the host build's stand-in
// (errno, strerror).

#include "Types.h"

class DString;

// The calling thread's last error.
uint32 LastSystemError();
// Replaces out by the UTF-8 message for code, trailing white space kept; false (out empty) when
// the system has none.
bool GetSystemMessage(uint32 code, DString& out);
