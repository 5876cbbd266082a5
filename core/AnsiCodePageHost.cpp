// The host build's stand-in for the system's ANSI code page: Latin-1 (ISO 8859-1), where each
// byte is the code point of the same value and every other character becomes '?'.
#include "AnsiCodePage.h"

#include "MemoryExceptions.h"

#include <climits>

namespace {

// The same limit as the system calls of the Windows build.
void CheckCount(int64 count)
{
    if (count > INT_MAX)
        throw allocator_bad_alloc(static_cast<uint64>(count));
}

// A UTF-16 surrogate pair (or, in a 32-bit wchar_t, a value above 0xFFFF) is one character.
bool StartsPair(const wchar_t* text, int64 i, int64 count)
{
    const uint32 u = static_cast<uint32>(text[i]);
    return u >= 0xD800 && u <= 0xDBFF && i + 1 < count &&
           static_cast<uint32>(text[i + 1]) >= 0xDC00 && static_cast<uint32>(text[i + 1]) <= 0xDFFF;
}

} // namespace

int64 AnsiToWideLength(const char* text, int64 count)
{
    if (!text || count <= 0)
        return 0;
    CheckCount(count);
    return count;
}

int64 AnsiToWide(const char* text, int64 count, wchar_t* out, int64 outUnits)
{
    if (!text || count <= 0 || !out || outUnits <= 0)
        return 0;
    CheckCount(count);
    if (outUnits < count)
        return 0;
    for (int64 i = 0; i < count; ++i)
        out[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    return count;
}

int64 WideToAnsiLength(const wchar_t* text, int64 count)
{
    if (!text || count <= 0)
        return 0;
    CheckCount(count);
    int64 n = 0;
    for (int64 i = 0; i < count; ++i, ++n) {
        if (StartsPair(text, i, count))
            ++i;
    }
    return n;
}

int64 WideToAnsi(const wchar_t* text, int64 count, char* out, int64 outBytes)
{
    if (!text || count <= 0 || !out || outBytes <= 0)
        return 0;
    if (WideToAnsiLength(text, count) > outBytes)
        return 0;
    int64 n = 0;
    for (int64 i = 0; i < count; ++i) {
        const uint32 u = static_cast<uint32>(text[i]);
        if (StartsPair(text, i, count))
            ++i;
        out[n++] = u <= 0xFF ? static_cast<char>(u) : '?';
    }
    return n;
}
