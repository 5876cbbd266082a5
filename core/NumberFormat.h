#pragma once
// Numbers written into caller buffers, and hexadecimal text read back.
//
// The formatters empty the buffer first and use lower-case digits above 9. In radix 10 a negative
// value gets a leading '-'; in any other radix it is written as its 32- or 64-bit pattern. The
// result is true when the number fitted in size bytes including the NUL (the buffer then holds
// as many leading digits as fit). A radix outside 2..36 gives false and an empty buffer.

#include "Types.h"

bool FormatInt(int value, char* buffer, int size, int radix);
bool FormatInt64(int64 value, char* buffer, int size, int radix);
bool FormatUInt(uint32 value, char* buffer, int size, int radix);
bool FormatUInt64(uint64 value, char* buffer, int size, int radix);

// Radix 10 and 16 into a 64-byte buffer; return the buffer.
const char* IntToText(char* buffer, int value);
const char* IntToHexText(char* buffer, int value);
const char* UIntToHexText(char* buffer, uint32 value);
const char* Int64ToHexText(char* buffer, int64 value);

// printf-style format ("%g" when null) into a 64-byte buffer, cut to 63 bytes; returns buffer.
char* FormatDouble(char* buffer, double value, const char* format);

// A number in a field of width characters (at most 64), out holding width + 1 bytes: fill
// characters before the digits, or the digits cut to the field. False when the digits were cut.
// FormatIntPadded writes the magnitude only; FormatInt64Padded keeps a '-' in radix 10.
bool FormatInt64Padded(int64 value, char* out, int width, char fill, int radix);
bool FormatIntPadded(int value, char* out, int width, char fill, int radix);
bool FormatUIntPadded(uint32 value, char* out, int width, char fill, int radix);
// |value| in decimal filled with '0' to min(width, 63) characters (a longer number keeps its
// first digits); buffer holds min(width, 63) + 1 bytes. A width of 0 or less gives "".
char* FormatZeroPadded(char* buffer, int value, int width);
// value in two decimal digits, "07"; a wider number keeps its first two. buffer holds 3 bytes.
char* FormatTwoDigits(char* buffer, unsigned value);

// The value of a hexadecimal digit (0-9, a-f, A-F), or -1.
int HexDigitValue(unsigned c);

// Hexadecimal digits from the first character on, stopping at any other character; 32-bit
// arithmetic that wraps; 0 for an empty or non-hexadecimal text.
int ParseHex(const char* text);
uint32 ParseHex(const wchar_t* text);
