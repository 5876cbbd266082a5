// Number members of DString: formatted appends, padding, hex dumps and their reverse.
#include "DString.h"

#include "NumberFormat.h"
#include "TextCompare.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

const char* kHexDigits = "0123456789abcdef";

} // namespace

// digits must be NUL-terminated; each formatter below fills a stack buffer first and then passes
// it here.
void DString::appendDigits(const char* digits)
{
    append(digits, static_cast<int64>(std::strlen(digits)));
}

void DString::append(int value)
{
    char digits[64];
    FormatInt(value, digits, sizeof digits, 10);
    appendDigits(digits);
}

void DString::append(unsigned int value)
{
    char digits[64];
    FormatUInt(value, digits, sizeof digits, 10);
    appendDigits(digits);
}

void DString::append(long long value)
{
    char digits[64];
    FormatInt64(value, digits, sizeof digits, 10);
    appendDigits(digits);
}

void DString::append(unsigned long long value)
{
    char digits[64];
    FormatUInt64(value, digits, sizeof digits, 10);
    appendDigits(digits);
}

void DString::append(double value)
{
    appendDouble(value, "%g");
}

void DString::appendDouble(double value, const char* format)
{
    char digits[64];
    appendDigits(FormatDouble(digits, value, format));
}

// A negative value is printed as the unsigned bit pattern of the same width, not with a minus
// sign.
void DString::appendHex(int value)
{
    appendHex(static_cast<unsigned int>(value));
}

void DString::appendHex(unsigned int value)
{
    char digits[80];
    FormatUInt(value, digits, sizeof digits, 16);
    appendDigits(digits);
}

void DString::appendHex(long long value)
{
    appendHex(static_cast<unsigned long long>(value));
}

void DString::appendHex(unsigned long long value)
{
    char digits[80];
    FormatUInt64(value, digits, sizeof digits, 16);
    appendDigits(digits);
}

// A separator follows a digit when the digits still to come are a positive multiple of groupSize.
// For "1234567" with groups of 3 it goes after '1' (6 remain) and after '4' (3 remain), giving
// "1,234,567". A groupSize of 0 or less adds no separators, and null digits append nothing.
// Returns the new length.
int64 DString::appendDigitGroups(const char* digits, int groupSize, const char* separator)
{
    if (!separator)
        separator = ",";
    const int64 count = digits ? static_cast<int64>(std::strlen(digits)) : 0;
    for (int64 i = 0; i < count; ++i) {
        append(digits[i]);
        const int64 remaining = count - i - 1;
        if (groupSize > 0 && remaining >= groupSize && remaining % groupSize == 0)
            append(separator);
    }
    terminate();
    return length();
}

void DString::appendGrouped(long long value, const char* separator)
{
    char digits[80];
    if (value < 0)
        append('-');
    // The magnitude in unsigned arithmetic: the most negative value has no positive twin.
    const unsigned long long magnitude =
        value < 0 ? 0 - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    FormatUInt64(magnitude, digits, sizeof digits, 10);
    appendDigitGroups(digits, 3, separator);
}

void DString::appendGrouped(int value, const char* separator)
{
    appendGrouped(static_cast<long long>(value), separator);
}

void DString::appendGrouped(unsigned int value, const char* separator)
{
    char digits[80];
    FormatUInt(value, digits, sizeof digits, 10);
    appendDigitGroups(digits, 3, separator);
}

// The sign is written first, then hex digits in groups of four counted from the right; the digits
// "12345" with " " become "1 2345".
void DString::appendHexGrouped(long long value, const char* separator)
{
    char digits[80];
    if (value < 0)
        append('-');
    const unsigned long long magnitude =
        value < 0 ? 0 - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    FormatUInt64(magnitude, digits, sizeof digits, 16);
    appendDigitGroups(digits, 4, separator);
}

// 4660 gives "4,660 (0x1234)". The grouped hex digits follow "0x", so for a negative value the '-'
// appears after the "0x".
void DString::appendValue(long long value)
{
    appendGrouped(value, ",");
    append(" (0x");
    appendHexGrouped(value, " ");
    append(')');
}

void DString::appendZeroPadded(int value, int width)
{
    // A width of 64 or more appends nothing, which keeps the padded field within the 72-byte
    // buffer.
    if (width >= 64)
        return;
    char field[72];
    FormatIntPadded(value, field, width, '0', 10);
    appendDigits(field);
}

// Each part goes through appendZeroPadded with width 2, joined by ':'.
void DString::appendTime(int hours, int minutes, int seconds)
{
    appendZeroPadded(hours, 2);
    append(':');
    appendZeroPadded(minutes, 2);
    append(':');
    appendZeroPadded(seconds, 2);
}

void DString::appendDate(int year, int month, int day, char separator)
{
    appendZeroPadded(year, 4);
    append(separator);
    appendZeroPadded(month, 2);
    append(separator);
    appendZeroPadded(day, 2);
}

// Each byte becomes two lowercase hex digits with nothing between bytes. CRLF follows every 32nd
// byte, including the last when count is a multiple of 32.
void DString::appendHexDump(const void* data, int64 count)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    if (!bytes || count <= 0)
        return;
    for (int64 i = 0; i < count; ++i) {
        const char pair[2] = {kHexDigits[bytes[i] >> 4], kHexDigits[bytes[i] & 15]};
        append(pair, 2);
        if ((i + 1) % 32 == 0)
            append("\r\n", 2);
    }
}

void DString::assignHexDecoded(const char* hex)
{
    // hex may be this string's own text: decode from a copy.
    const DString input(hex);
    clear();
    // Each decoded byte comes from two hex digits, so half the input length is enough room.
    reserve(input.length() / 2);
    const char* p = input.str();
    while (*p) {
        if (IsWhiteSpace(*p)) {
            ++p;
            continue;
        }
        // One pair, read by the strtol rules; a lone last digit is read on its own.
        char pair[3] = {p[0], p[1], 0};
        // A pair that strtol cannot read fully still gives a byte. "zz" appends 0 and "4z" appends
        // 4, and the two characters are consumed either way.
        const long value = std::strtol(pair, nullptr, 16);
        append(static_cast<char>(value & 0xff));
        // A lone last digit ends the loop here, so p never steps past the terminating NUL.
        if (!p[1])
            break;
        p += 2;
    }
}

// "42" with width 5 and '0' becomes "00042". The text is shifted right with memmove because source
// and target overlap, and reserve keeps room for the terminator.
void DString::padLeft(int width, char fill)
{
    if (width <= length())
        return;
    reserve(width + 1);
    const int64 pad = width - length();
    char* block = data();
    std::memmove(block + pad, block, static_cast<size_t>(length()));
    std::memset(block, fill, static_cast<size_t>(pad));
    setLength(width);
}

// Pads on the right: "ab" with width 4 and '.' becomes "ab..".
void DString::padTo(int64 width, char fill)
{
    if (length() >= width)
        return;
    reserve(width + 1);
    char* block = data();
    std::memset(block + length(), fill, static_cast<size_t>(width - length()));
    setLength(width);
}

// Reads optional leading white space, a sign and decimal digits, stopping at the first other
// character; no digits gives 0. The value is clamped after every digit, so it cannot overflow. The
// negative limit is 2147483648, which lets "-2147483648" give INT_MIN, while "99999999999" gives
// INT_MAX.
int DString::toInt() const
{
    const char* p = str();
    while (IsWhiteSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long long value = 0;
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > limit)
            value = limit;
    }
    return static_cast<int>(negative ? -value : value);
}
