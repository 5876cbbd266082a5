// DWString's members that take UTF-8 or ANSI text, and its BSTR.
#include "DWString.h"

#include "AnsiCodePage.h"
#include "TextEncodings.h"

#include <cstring>
#include <limits>

namespace {

const int64 kMaxInt64 = std::numeric_limits<int64>::max();

// A null text counts as zero bytes, so callers treat it as empty.
int64 ByteLength(const char* text)
{
    return text ? static_cast<int64>(std::strlen(text)) : 0;
}

} // namespace

DWString::DWString(const char* text)
{
    const int64 n = ByteLength(text);
    clearAndReserve(static_cast<ptrdiff_t>(n));
    assign(text, static_cast<ptrdiff_t>(n));
}

// Null clears and a negative length measures up to the NUL. Bytes 1 to 0x7F are widened one to
// one, so "abc" gives three units. The first NUL, or the first byte of 0x80 and above, hands all n
// bytes to the UTF-8 converter instead.
void DWString::assign(const char* text, ptrdiff_t length)
{
    if (!text) {
        clear();
        return;
    }
    int64 n = length < 0 ? ByteLength(text) : static_cast<int64>(length);
    clear();
    if (n == 0)
        return;
    // The reserve below asks for n + 1 units, the text and its NUL, and that sum must not
    // overflow.
    if (n >= kMaxInt64 - 1)
        throw allocator_bad_alloc(static_cast<uint64>(n));
    reserve(static_cast<ptrdiff_t>(n + 1));
    // 7-bit fast path: one unit per byte while the bytes are 1 to 0x7F.
    for (int64 i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b == 0 || b >= 0x80) {
            // Drops the units already widened, because the converter starts again from the first
            // byte.
            clear();
            assignUtf8(text, static_cast<ptrdiff_t>(n));
            return;
        }
        text_[i] = static_cast<wchar_t>(b);
    }
    length_ = n;
    text_[length_] = 0;
}

// The first pass converts into the current block of maxLength_ + 1 units and also sets needed.
// Only when needed exceeds that room is the block reserved to needed and the text converted again,
// so at most two passes run.
void DWString::assignUtf8(const char* text, ptrdiff_t length)
{
    length_ = 0;
    int64 needed = 0;
    int64 written = ConvertUtf8ToUtf16(text_, maxLength_ + 1, text, length, &needed);
    if (needed > maxLength_ + 1) {
        reserve(static_cast<ptrdiff_t>(needed));
        written = ConvertUtf8ToUtf16(text_, maxLength_ + 1, text, length, &needed);
    }
    setLength(static_cast<ptrdiff_t>(written));
}

// Works like assign's fast path but has no fallback: a NUL or a byte of 0x80 and above leaves the
// string empty and returns false.
bool DWString::assignAscii(const char* text, ptrdiff_t length)
{
    clear();
    if (!text)
        return true;
    const int64 n = length < 0 ? ByteLength(text) : static_cast<int64>(length);
    if (n == 0)
        return true;
    if (n >= kMaxInt64 - 1)
        throw allocator_bad_alloc(static_cast<uint64>(n));
    reserve(static_cast<ptrdiff_t>(n + 1));
    for (int64 i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b == 0 || b >= 0x80) {
            clear();
            return false;
        }
        text_[i] = static_cast<wchar_t>(b);
    }
    length_ = n;
    text_[length_] = 0;
    return true;
}

void DWString::assignAnsi(const char* text)
{
    clear();
    const int64 n = ByteLength(text);
    if (n == 0)
        return;
    // The unit count is used to reserve the block before converting; a count of zero or less
    // leaves the string empty.
    const int64 units = AnsiToWideLength(text, n);
    if (units <= 0)
        return;
    reserve(static_cast<ptrdiff_t>(units));
    const int64 written = AnsiToWide(text, n, text_, maxLength_);
    setLength(static_cast<ptrdiff_t>(written));
}

#ifdef _WIN32
wchar_t* DWString::toBstr() const
{
    return AllocateBstr(text_, length_);
}
#endif
