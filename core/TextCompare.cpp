/*
 * Implements ASCII-only case-insensitive comparisons, suffix tests and character-class tests for
 * narrow and wide text, with templates sharing the unit loops and null texts read as empty.
 */
#include "TextCompare.h"

#include <cstring>
#include <cwchar>

namespace {

// Reads exactly count units, ignoring NULs, so both texts must hold that many; count <= 0 gives
// true.
template <typename Char>
bool EqualNoCaseUnits(const Char* a, const Char* b, std::ptrdiff_t count)
{
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        if (ToUpperAscii(a[i]) != ToUpperAscii(b[i]))
            return false;
    }
    return true;
}

// Null gives 0, which lets the suffix tests treat a null text or suffix as empty.
std::size_t Length(const char* text)
{
    return text ? std::strlen(text) : 0;
}

std::size_t Length(const wchar_t* text)
{
    return text ? std::wcslen(text) : 0;
}

template <typename Char>
bool IsBlankText(const Char* text)
{
    if (!text)
        return true;
    for (; *text; ++text) {
        if (!IsWhiteSpace(*text))
            return false;
    }
    return true;
}

} // namespace

int CompareNoCase(const char* a, const char* b)
{
    if (!a)
        a = "";
    if (!b)
        b = "";
    for (;; ++a, ++b) {
        const char ca = ToUpperAscii(*a);
        const char cb = ToUpperAscii(*b);
        if (!ca)
            return cb ? -1 : 0;
        if (!cb)
            return 1;
        // Bytes from 0x80 up count as negative, so a non-ASCII byte sorts before any ASCII byte.
        if (ca != cb)
            return static_cast<signed char>(ca) - static_cast<signed char>(cb);
    }
}

bool EqualNoCase(const char* a, const char* b, std::ptrdiff_t count)
{
    return EqualNoCaseUnits(a, b, count);
}

bool EqualNoCase(const wchar_t* a, const wchar_t* b, std::ptrdiff_t count)
{
    return EqualNoCaseUnits(a, b, count);
}

bool EndsWith(const char* text, const char* suffix)
{
    const std::size_t n = Length(text), k = Length(suffix);
    // k <= n guards text + n - k, and k == 0 skips memcmp, so a null suffix never reaches it.
    return k <= n && (k == 0 || std::memcmp(text + n - k, suffix, k) == 0);
}

bool EndsWith(const wchar_t* text, const wchar_t* suffix)
{
    const std::size_t n = Length(text), k = Length(suffix);
    return k <= n && (k == 0 || std::wmemcmp(text + n - k, suffix, k) == 0);
}

bool EndsWithNoCase(const char* text, const char* suffix)
{
    const std::size_t n = Length(text), k = Length(suffix);
    return k <= n && (k == 0 || EqualNoCase(text + n - k, suffix, static_cast<std::ptrdiff_t>(k)));
}

bool IsBlank(const char* text)
{
    return IsBlankText(text);
}

bool IsBlank(const wchar_t* text)
{
    return IsBlankText(text);
}

bool IsNoBreakSpaceUtf8(const char* p)
{
    return p && static_cast<unsigned char>(p[0]) == 0xC2 && static_cast<unsigned char>(p[1]) == 0xA0;
}

bool IsAsciiText(const wchar_t* text, std::ptrdiff_t length)
{
    if (!text)
        return true;
    // A negative length stops at the first NUL; otherwise exactly length units are read, NULs
    // included.
    for (std::ptrdiff_t i = 0; length < 0 ? text[i] != 0 : i < length; ++i) {
        if (static_cast<unsigned long>(text[i]) > 127)
            return false;
    }
    return true;
}

bool IsPlainAscii(const char* text, std::ptrdiff_t length)
{
    if (!text)
        return true;
    for (std::ptrdiff_t i = 0; length < 0 ? text[i] != 0 : i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Example: 0x0A passes as white space, 0x1B fails as a control byte, 0xC2 fails as
        // non-ASCII.
        if (c >= 0x80 || (c < 32 && !(c >= 9 && c <= 13)))
            return false;
    }
    return true;
}

bool IsUrlCharacter(int c)
{
    // c > 0 is needed because strchr also finds the terminating NUL when c is 0.
    return c > 0 && c < 128 && std::strchr("/\\:.-_?&=", c) != nullptr;
}
