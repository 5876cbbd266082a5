#pragma once
// Text tests shared by the whole library: comparisons that ignore case, suffix tests and the
// white-space and character-class tests.
//
// Ignoring case means ASCII only: A-Z equals a-z and no other byte or unit is folded.
// White space is 9 to 13 (tab, line feed, vertical tab, form feed, carriage return) and 32.
// A null text counts as the empty text.

#include <cstddef>

inline char ToUpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
inline char ToLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
inline wchar_t ToUpperAscii(wchar_t c)
{
    return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}
inline wchar_t ToLowerAscii(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// 0 when equal ignoring case. Otherwise -1 when a ends first, 1 when b ends first, else the
// difference of the first unequal upper-cased bytes as signed 8-bit values.
int CompareNoCase(const char* a, const char* b);
// The first count bytes (units) of a and b are equal ignoring case.
bool EqualNoCase(const char* a, const char* b, std::ptrdiff_t count);
bool EqualNoCase(const wchar_t* a, const wchar_t* b, std::ptrdiff_t count);

// The tail of text equals suffix; an empty suffix always matches.
bool EndsWith(const char* text, const char* suffix);
bool EndsWith(const wchar_t* text, const wchar_t* suffix);
bool EndsWithNoCase(const char* text, const char* suffix);

inline bool IsWhiteSpace(char c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}
inline bool IsWhiteSpace(wchar_t c)
{
    return c == L' ' || (c >= 9 && c <= 13);
}
// Null, empty or only white space.
bool IsBlank(const char* text);
bool IsBlank(const wchar_t* text);
// p begins with the UTF-8 no-break space (C2 A0).
bool IsNoBreakSpaceUtf8(const char* p);
// Every one of the first length units (length < 0: up to the NUL) is at most 127.
bool IsAsciiText(const wchar_t* text, std::ptrdiff_t length);
// Every one of the first length bytes (length < 0: up to the NUL) is below 0x80 and is no
// control byte other than 9 to 13.
bool IsPlainAscii(const char* text, std::ptrdiff_t length);
// One of / \ : . - _ ? & = (kept as they are by DString::appendUrlEncoded).
bool IsUrlCharacter(int c);
