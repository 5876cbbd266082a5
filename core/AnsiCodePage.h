#pragma once
// The Windows calls of the text encodings behind small functions: the ANSI code page
// (MultiByteToWideChar / WideCharToMultiByte with CP_ACP, flags 0) and OLE Automation strings.
// AnsiCodePageWin.cpp implements them with the system; AnsiCodePageHost.cpp is the host build's
// stand-in, which takes the ANSI page to be Latin-1 (ISO 8859-1).
//
// Counts are in bytes (ANSI) or UTF-16 units. The system calls take int counts: a text of more
// than INT_MAX bytes or units throws allocator_bad_alloc with its size.

#include "Types.h"

// Units of the UTF-16 form of count bytes of ANSI text (count <= 0 or a null text: 0).
int64 AnsiToWideLength(const char* text, int64 count);
// Converts count bytes into out (room for outUnits units, no NUL written); the units written,
// 0 when they do not fit.
int64 AnsiToWide(const char* text, int64 count, wchar_t* out, int64 outUnits);

// Bytes of the ANSI form of count units of UTF-16 text; characters the page cannot show become
// the default character '?'.
int64 WideToAnsiLength(const wchar_t* text, int64 count);
// Converts count units into out (room for outBytes bytes, no NUL written); the bytes written,
// 0 when they do not fit.
int64 WideToAnsi(const wchar_t* text, int64 count, char* out, int64 outBytes);

#ifdef _WIN32
// A new BSTR (SysAllocStringLen) of count units of text; null when the system cannot allocate
// it. The caller frees it with SysFreeString.
wchar_t* AllocateBstr(const wchar_t* text, int64 count);
#endif
