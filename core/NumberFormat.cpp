/*
 * Turns integers into digit text in caller buffers and reads hexadecimal text back. Every integer
 * formatter ends in FormatMagnitude, which takes a sign flag and an unsigned magnitude. The signed
 * forms pass a radix-10 sign and magnitude, or in other radixes the raw bit pattern. The padded
 * forms format into a 72-byte scratch buffer and then place the digits in a field through
 * FillField.
 */
#include "NumberFormat.h"

#include "CopyText.h"

#include <cstdio>
#include <cstring>

namespace {

// Writes sign and magnitude; false (with the leading characters that fit) when too small.
bool FormatMagnitude(bool negative, uint64 magnitude, char* buffer, int size, int radix)
{
    // The buffer is emptied before the radix check, so a bad radix still leaves "" behind.
    if (!buffer || size < 1)
        return false;
    buffer[0] = 0;
    if (radix < 2 || radix > 36)
        return false;
    // A uint64 in radix 2 has 64 digits, plus a '-' makes 65, so 72 slots always suffice.
    char digits[72];
    int n = 0;
    // Digits come out least significant first and are written back reversed. Example: -255 in
    // radix 10 collects "552-" and writes "-255"; with size 3 only "-2" fits, and the result is
    // false because 2 of 4 characters were written.
    do {
        const int digit = static_cast<int>(magnitude % static_cast<uint64>(radix));
        digits[n++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        magnitude /= static_cast<uint64>(radix);
    } while (magnitude != 0);
    if (negative)
        digits[n++] = '-';
    int written = 0;
    for (int i = n - 1; i >= 0 && written < size - 1; --i)
        buffer[written++] = digits[i];
    buffer[written] = 0;
    return written == n;
}

uint64 Magnitude(int64 value)
{
    // Negation in unsigned arithmetic is defined for the most negative value too.
    return value < 0 ? 0 - static_cast<uint64>(value) : static_cast<uint64>(value);
}

bool FillField(const char* digits, char* out, int width, char fill)
{
    // The width is clamped to 0..64. Example: digits "42", width 5, fill '0' writes three '0's and
    // then "42" with its NUL, giving "00042".
    const int n = width < 64 ? (width < 0 ? 0 : width) : 64;
    const int count = static_cast<int>(std::strlen(digits));
    if (fill != 0 && count < n) {
        std::memset(out, fill, static_cast<size_t>(n - count));
        std::memcpy(out + n - count, digits, static_cast<size_t>(count) + 1);
    } else {
        // Without a fill character, or when the digits already fill the field, the digits are
        // copied limited to n characters plus the NUL; the result is true only when none were cut.
        CopyText(out, digits, n + 1);
    }
    return n >= count;
}

template <typename Char>
uint32 ParseHexDigits(const Char* text)
{
    uint32 value = 0;
    if (!text)
        return 0;
    // Stops at the first non-hex unit; value * 16 wraps modulo 2^32, so more than 8 digits keep
    // only the last 8.
    for (; *text; ++text) {
        const int digit = HexDigitValue(static_cast<unsigned>(*text));
        if (digit < 0)
            break;
        value = value * 16u + static_cast<uint32>(digit);
    }
    return value;
}

} // namespace

bool FormatInt(int value, char* buffer, int size, int radix)
{
    // Outside radix 10 the int is written as its 32-bit pattern: -1 in radix 16 gives "ffffffff".
    if (radix != 10)
        return FormatMagnitude(false, static_cast<uint32>(value), buffer, size, radix);
    return FormatMagnitude(value < 0, Magnitude(value), buffer, size, radix);
}

bool FormatInt64(int64 value, char* buffer, int size, int radix)
{
    if (radix != 10)
        return FormatMagnitude(false, static_cast<uint64>(value), buffer, size, radix);
    return FormatMagnitude(value < 0, Magnitude(value), buffer, size, radix);
}

bool FormatUInt(uint32 value, char* buffer, int size, int radix)
{
    return FormatMagnitude(false, value, buffer, size, radix);
}

bool FormatUInt64(uint64 value, char* buffer, int size, int radix)
{
    return FormatMagnitude(false, value, buffer, size, radix);
}

const char* IntToText(char* buffer, int value)
{
    FormatInt(value, buffer, 64, 10);
    return buffer;
}

const char* IntToHexText(char* buffer, int value)
{
    FormatInt(value, buffer, 64, 16);
    return buffer;
}

const char* UIntToHexText(char* buffer, uint32 value)
{
    FormatUInt(value, buffer, 64, 16);
    return buffer;
}

const char* Int64ToHexText(char* buffer, int64 value)
{
    FormatInt64(value, buffer, 64, 16);
    return buffer;
}

char* FormatDouble(char* buffer, double value, const char* format)
{
    if (!buffer)
        return buffer;
    // A size of 63 leaves at most 62 characters plus the NUL; a negative return from snprintf
    // leaves the buffer set to "".
    const int n = std::snprintf(buffer, 63, format ? format : "%g", value);
    if (n < 0)
        buffer[0] = 0;
    return buffer;
}

bool FormatInt64Padded(int64 value, char* out, int width, char fill, int radix)
{
    char digits[72];
    FormatInt64(value, digits, sizeof digits, radix);
    return FillField(digits, out, width, fill);
}

bool FormatIntPadded(int value, char* out, int width, char fill, int radix)
{
    char digits[72];
    // Magnitude drops the sign, so -7 with width 3 and fill '0' gives "007".
    FormatMagnitude(false, Magnitude(value), digits, sizeof digits, radix);
    return FillField(digits, out, width, fill);
}

bool FormatUIntPadded(uint32 value, char* out, int width, char fill, int radix)
{
    char digits[72];
    FormatUInt(value, digits, sizeof digits, radix);
    return FillField(digits, out, width, fill);
}

char* FormatZeroPadded(char* buffer, int value, int width)
{
    FormatIntPadded(value, buffer, width < 63 ? width : 63, '0', 10);
    return buffer;
}

char* FormatTwoDigits(char* buffer, unsigned value)
{
    // 7 gives "07"; 123 is cut to "12", and the false result is ignored.
    FormatUIntPadded(value, buffer, 2, '0', 10);
    return buffer;
}

int HexDigitValue(unsigned c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    return -1;
}

int ParseHex(const char* text)
{
    return static_cast<int>(ParseHexDigits(text));
}

uint32 ParseHex(const wchar_t* text)
{
    return ParseHexDigits(text);
}
