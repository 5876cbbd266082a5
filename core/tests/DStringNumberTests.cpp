/*
 * Checks the free number formatters from NumberFormat.h and DString's number appenders. The cases
 * cover integers in radixes 2 to 36, padded and zero-padded fields, doubles, hex text, digit
 * grouping, hex dumps and hex decoding, padding and a saturating toInt. The free formatters write
 * into buffers supplied by the caller and return whether the whole result fit. The DString
 * appenders run through Appended, which checks the terminator and returns length() bytes.
 */
#include "DString.h"
#include "NumberFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>

namespace {

std::string Text(const DString& s)
{
    return std::string(s.str(), static_cast<size_t>(s.length()));
}

std::string Appended(const std::function<void(DString&)>& append)
{
    DString s;
    append(s);
    EXPECT_EQ(s.str()[s.length()], 0);
    return Text(s);
}

// Radix 10 keeps the sign, even for INT_MIN and LLONG_MIN, whose magnitude doesn't fit the signed
// type. Other radixes print the two's-complement bits, as -1 in hex shows.
TEST(NumberFormat, FreeFormattersInEveryRadix)
{
    char buffer[80];
    struct Case {
        const char* what;
        // Each lambda captures buffer by reference, so a row's result is read from the shared
        // buffer right after its call.
        std::function<bool()> format;
        const char* expected;
    } cases[] = {
        {"int 0", [&] { return FormatInt(0, buffer, 80, 10); }, "0"},
        {"int -42", [&] { return FormatInt(-42, buffer, 80, 10); }, "-42"},
        {"int min", [&] { return FormatInt(INT_MIN, buffer, 80, 10); }, "-2147483648"},
        {"int -1 hex", [&] { return FormatInt(-1, buffer, 80, 16); }, "ffffffff"},
        {"int 255 binary", [&] { return FormatInt(255, buffer, 80, 2); }, "11111111"},
        {"int 35 radix 36", [&] { return FormatInt(35, buffer, 80, 36); }, "z"},
        {"int64 min", [&] { return FormatInt64(LLONG_MIN, buffer, 80, 10); }, "-9223372036854775808"},
        {"int64 -1 hex", [&] { return FormatInt64(-1, buffer, 80, 16); }, "ffffffffffffffff"},
        {"uint max", [&] { return FormatUInt(UINT_MAX, buffer, 80, 10); }, "4294967295"},
        {"uint64 max", [&] { return FormatUInt64(ULLONG_MAX, buffer, 80, 10); }, "18446744073709551615"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.format()) << c.what;
        EXPECT_STREQ(buffer, c.expected) << c.what;
    }
}

TEST(NumberFormat, TooSmallBuffersAndBadRadixesReportFalse)
{
    char buffer[4];
    // 12345 needs 6 bytes with its NUL but the buffer has 4. The call reports false after leaving
    // the first 3 digits and a terminator.
    EXPECT_FALSE(FormatInt(12345, buffer, sizeof buffer, 10));
    EXPECT_STREQ(buffer, "123");
    EXPECT_TRUE(FormatInt(123, buffer, sizeof buffer, 10));
    // Radix 1 is rejected and leaves an empty string. 37 is past the 36 digits and letters.
    EXPECT_FALSE(FormatInt(5, buffer, sizeof buffer, 1));
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(FormatInt(5, buffer, sizeof buffer, 37));
    EXPECT_FALSE(FormatInt(5, buffer, 0, 10));
}

// FormatIntPadded writes only the magnitude and fills on the left, and a fill of 0 means no
// padding. A value wider than the field is cut to its leading digits and reports false.
// FormatInt64Padded keeps the minus sign inside the width. A width of 70 still succeeds with the
// given fill.
TEST(NumberFormat, PaddedFields)
{
    char out[80];
    struct Case {
        const char* what;
        std::function<bool()> format;
        bool fitted;
        const char* expected;
    } cases[] = {
        {"zero fill", [&] { return FormatIntPadded(7, out, 3, '0', 10); }, true, "007"},
        {"cut", [&] { return FormatIntPadded(12345, out, 2, '0', 10); }, false, "12"},
        {"magnitude only", [&] { return FormatIntPadded(-5, out, 3, '0', 10); }, true, "005"},
        {"no fill", [&] { return FormatIntPadded(5, out, 3, 0, 10); }, true, "5"},
        {"int64 keeps sign", [&] { return FormatInt64Padded(-5, out, 4, ' ', 10); }, true, "  -5"},
        {"int min magnitude", [&] { return FormatIntPadded(INT_MIN, out, 12, '0', 10); }, true, "002147483648"},
        {"uint hex", [&] { return FormatUIntPadded(0xab, out, 4, '0', 16); }, true, "00ab"},
        {"width over 64", [&] { return FormatIntPadded(1, out, 70, '.', 10); }, true,
         "...............................................................1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.format(), c.fitted) << c.what;
        EXPECT_STREQ(out, c.expected) << c.what;
    }
}

// A null format gives a short general form such as 0.5 or 1e+20, and a format string is applied as
// in printf. "%.70f" would need 72 characters for 1.0 but is cut to 62.
TEST(NumberFormat, DoublesAndShortForms)
{
    char buffer[64];
    EXPECT_STREQ(FormatDouble(buffer, 0.5, nullptr), "0.5");
    EXPECT_STREQ(FormatDouble(buffer, 1e20, nullptr), "1e+20");
    EXPECT_STREQ(FormatDouble(buffer, 2.5, "%.2f"), "2.50");
    EXPECT_EQ(std::strlen(FormatDouble(buffer, 1.0, "%.70f")), 62u);
    EXPECT_STREQ(IntToText(buffer, -17), "-17");
    EXPECT_STREQ(IntToHexText(buffer, 255), "ff");
}

TEST(NumberFormat, ZeroPaddedAndTwoDigitFields)
{
    struct Case {
        int value, width;
        const char* expected;
    } cases[] = {
        {7, 3, "007"},    {-7, 3, "007"}, {12345, 3, "123"}, {5, 0, ""},
        {5, -2, ""},      {0, 1, "0"},    {INT_MIN, 10, "2147483648"},
    };
    char buffer[72];
    // Negative values print their magnitude, and a wider value keeps its leading digits, so 12345
    // in 3 is 123. A width of zero or less gives an empty string.
    for (const Case& c : cases)
        EXPECT_STREQ(FormatZeroPadded(buffer, c.value, c.width), c.expected) << c.value << " in " << c.width;
    // The field never exceeds 63 characters, so a 64-byte buffer always suffices.
    std::memset(buffer, 'x', sizeof buffer);
    // A width of 200 is cut to 63 characters, with the digit last at index 62. The x fill would
    // make strlen run on if no terminator were written.
    EXPECT_EQ(std::strlen(FormatZeroPadded(buffer, 1, 200)), 63u);
    EXPECT_EQ(buffer[62], '1');

    char two[3];
    // two has room for two digits and a NUL. Larger values keep their first two digits, so 123
    // gives 12 and 4294967295 gives 42.
    EXPECT_STREQ(FormatTwoDigits(two, 7), "07");
    EXPECT_STREQ(FormatTwoDigits(two, 59), "59");
    EXPECT_STREQ(FormatTwoDigits(two, 123), "12");
    EXPECT_STREQ(FormatTwoDigits(two, 4294967295u), "42");
}

TEST(NumberFormat, HexTextOfUnsignedAnd64BitValues)
{
    char buffer[64];
    EXPECT_STREQ(UIntToHexText(buffer, 0xFFFFFFFFu), "ffffffff");
    EXPECT_STREQ(UIntToHexText(buffer, 0), "0");
    EXPECT_STREQ(Int64ToHexText(buffer, 0x123456789ALL), "123456789a");
    EXPECT_STREQ(Int64ToHexText(buffer, -1), "ffffffffffffffff");
}

TEST(NumberFormat, MinOfTwoUnsignedValues)
{
    const uint32 big = 0x80000000u;
    EXPECT_EQ(MinOf(big, 5u), 5u);
    EXPECT_EQ(MinOf(3u, big), 3u); // compared as unsigned, not as negative ints
    // With int32 arguments the signed order holds, so -1 is the smaller.
    EXPECT_EQ(MinOf(int32(-1), int32(2)), -1);
}

TEST(NumberFormat, ParseHexStopsAtTheFirstOtherCharacter)
{
    // Reads hex digits of either case from the start and stops at the first other character, so
    // "0x10" stops at the x after its 0. Null and empty give 0. Eight f digits give -1 in the
    // signed result. A wide-character overload follows the same rules.
    EXPECT_EQ(ParseHex("1aZ"), 26);
    EXPECT_EQ(ParseHex("0x10"), 0);
    EXPECT_EQ(ParseHex("FF"), 255);
    EXPECT_EQ(ParseHex(""), 0);
    EXPECT_EQ(ParseHex(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(ParseHex("ffffffff"), -1);
    EXPECT_EQ(ParseHex("123456789"), 0x23456789); // wraps in 32 bits
    EXPECT_EQ(ParseHex(L"fFz"), 255u);
}

// appendGrouped uses a comma when the separator is null. appendHexGrouped groups four hex digits
// from the right, so three digits get no separator. appendDigitGroups groups a digit text from the
// right in the given size. appendZeroPadded with width 64 appends nothing. appendDate keeps four
// leading digits of the year's magnitude and cuts the month to two digits. appendValue writes the
// grouped decimal, then the grouped hex in parentheses after 0x.
TEST(DStringNumbers, Appenders)
{
    struct Case {
        const char* what;
        std::function<void(DString&)> append;
        const char* expected;
    } cases[] = {
        {"int", [](DString& s) { s.append(-12); }, "-12"},
        {"uint all bits", [](DString& s) { s.append(4294967295u); }, "4294967295"},
        {"int64 min", [](DString& s) { s.append(LLONG_MIN); }, "-9223372036854775808"},
        {"uint64", [](DString& s) { s.append(18446744073709551615ULL); }, "18446744073709551615"},
        {"double", [](DString& s) { s.append(0.25); }, "0.25"},
        {"double null format", [](DString& s) { s.appendDouble(0.5, nullptr); }, "0.5"},
        {"double 1e20", [](DString& s) { s.appendDouble(1e20, nullptr); }, "1e+20"},
        {"hex int -1", [](DString& s) { s.appendHex(-1); }, "ffffffff"},
        {"hex int64 -1", [](DString& s) { s.appendHex(-1LL); }, "ffffffffffffffff"},
        {"hex 0", [](DString& s) { s.appendHex(0u); }, "0"},
        {"hex unsigned long", [](DString& s) { s.appendHex(0xBEEFUL); }, "beef"},
        {"grouped", [](DString& s) { s.appendGrouped(1234567LL, nullptr); }, "1,234,567"},
        {"grouped 999", [](DString& s) { s.appendGrouped(999LL, nullptr); }, "999"},
        {"grouped 0", [](DString& s) { s.appendGrouped(0LL, nullptr); }, "0"},
        {"grouped -1000 dot", [](DString& s) { s.appendGrouped(-1000LL, "."); }, "-1.000"},
        {"grouped int min", [](DString& s) { s.appendGrouped(INT_MIN, nullptr); }, "-2,147,483,648"},
        {"grouped int64 min", [](DString& s) { s.appendGrouped(LLONG_MIN, nullptr); },
         "-9,223,372,036,854,775,808"},
        {"grouped uint", [](DString& s) { s.appendGrouped(4000000000u, nullptr); }, "4,000,000,000"},
        {"hex grouped", [](DString& s) { s.appendHexGrouped(0x1234567LL, nullptr); }, "123,4567"},
        {"hex grouped blank", [](DString& s) { s.appendHexGrouped(0xABCLL, " "); }, "abc"},
        {"hex grouped 8 digits", [](DString& s) { s.appendHexGrouped(0x12345678LL, " "); }, "1234 5678"},
        {"hex grouped min", [](DString& s) { s.appendHexGrouped(LLONG_MIN, " "); }, "-8000 0000 0000 0000"},
        {"digit groups", [](DString& s) { s.appendDigitGroups("12d687", 4, nullptr); }, "12,d687"},
        {"zero padded", [](DString& s) { s.appendZeroPadded(5, 2); }, "05"},
        {"zero padded cut", [](DString& s) { s.appendZeroPadded(123, 2); }, "12"},
        {"zero padded wide", [](DString& s) { s.appendZeroPadded(5, 64); }, ""},
        {"zero padded negative", [](DString& s) { s.appendZeroPadded(-5, 2); }, "05"},
        {"zero padded 7,2", [](DString& s) { s.appendZeroPadded(7, 2); }, "07"},
        {"zero padded -5,3", [](DString& s) { s.appendZeroPadded(-5, 3); }, "005"},
        {"time", [](DString& s) { s.appendTime(7, 5, 3); }, "07:05:03"},
        {"date", [](DString& s) { s.appendDate(2024, 3, 5, '-'); }, "2024-03-05"},
        {"date cut and unsigned", [](DString& s) { s.appendDate(-12345, 123, 7, '/'); }, "1234/12/07"},
        {"chained", [](DString& s) { s << "n=" << 5 << ','; }, "n=5,"},
        {"log value", [](DString& s) { s.appendValue(4096); }, "4,096 (0x1000)"},
        {"log value 8 hex digits", [](DString& s) { s.appendValue(305419896); }, "305,419,896 (0x1234 5678)"},
        {"log value negative", [](DString& s) { s.appendValue(-1); }, "-1 (0x-1)"},
        {"log value 0x3100", [](DString& s) { s.appendValue(0x3100); }, "12,544 (0x3100)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Appended(c.append), c.expected) << c.what;
}

TEST(DStringNumbers, StreamingNumbersOfEveryWidth)
{
    // LLONG_MIN is written as -9223372036854775807LL - 1 because 9223372036854775808 alone doesn't
    // fit a long long before negation. Each width, including long and unsigned long, must print as
    // its own type.
    DString s;
    s << 5u << ' ' << 5LL << ' ' << -5LL << ' ' << 4294967295u << ' ' << 18446744073709551615ULL << ' '
      << -9223372036854775807LL - 1 << ' ' << 7L << ' ' << 7UL << ' ' << -3;
    EXPECT_STREQ(s.str(), "5 5 -5 4294967295 18446744073709551615 -9223372036854775808 7 7 -3");
    DString sized;
    sized << static_cast<size_t>(42) << static_cast<int64>(-1) << static_cast<uint64>(1);
    EXPECT_STREQ(sized.str(), "42-11");
}

TEST(DStringNumbers, AppendDigitGroupsReturnsTheNewLength)
{
    DString s("x=");
    // The return value is the whole new length: 2 for "x=" plus 5 for "1,234" makes 7.
    EXPECT_EQ(s.appendDigitGroups("1234", 3, nullptr), 7);
    EXPECT_EQ(Text(s), "x=1,234");
}

TEST(DStringNumbers, HexDumpBreaksLinesEvery32BytesAndDecodesBack)
{
    // Byte i is i*7+1, so the dump starts with 01 and 08, and byte 32 is 225, written e1.
    unsigned char bytes[33];
    for (int i = 0; i < 33; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    DString dump;
    dump.appendHexDump(bytes, 32);
    // 32 bytes make 64 hex digits followed by CR LF, 66 characters in all. The 33rd byte starts a
    // new line, giving 68.
    EXPECT_EQ(dump.length(), 66);
    EXPECT_EQ(Text(dump).substr(64), "\r\n");
    dump.clear();
    dump.appendHexDump(bytes, 33);
    EXPECT_EQ(dump.length(), 68);
    EXPECT_EQ(Text(dump).substr(0, 4), "0108");
    EXPECT_EQ(Text(dump).substr(64, 4), "\r\ne1");

    DString decoded;
    // Decoding skips the CR LF between lines and restores all 33 bytes.
    decoded.assignHexDecoded(dump.str());
    ASSERT_EQ(decoded.length(), 33);
    EXPECT_EQ(std::memcmp(decoded.str(), bytes, 33), 0);
}

TEST(DStringNumbers, HexDecodingFollowsThePairRules)
{
    // White space before, between and after the pairs is skipped.
    struct Case {
        const char* hex;
        std::string expected;
    } cases[] = {
        {"41 42", "AB"},
        {"4", std::string(1, '\x04')},
        {"", ""},
        {"414", std::string("A\x04")},        // a lone last digit is read on its own
        {"4g", std::string(1, '\x04')},       // a bad second digit: the first one's value
        {"zz41", std::string("\0A", 2)},      // not hexadecimal: 0
        {"\r\n41\t42 ", "AB"},
    };
    for (const Case& c : cases) {
        DString s("old text");
        s.assignHexDecoded(c.hex);
        EXPECT_EQ(Text(s), c.expected) << c.hex;
    }
    DString self("4142");
    // Decoding its own text must read "4142" before writing over it.
    self.assignHexDecoded(self.str());
    EXPECT_EQ(Text(self), "AB");
}

// padLeft inserts the fill before the text and padTo appends it after, in each case up to the
// width. Neither shortens a text already at or past the width, and a width of 300 is reached in
// full.
TEST(DStringNumbers, Padding)
{
    DString s("42");
    s.padLeft(5, '0');
    EXPECT_EQ(Text(s), "00042");
    DString longer("123456");
    longer.padLeft(5, '0');
    EXPECT_EQ(Text(longer), "123456");
    DString dots("ab");
    dots.padTo(4, '.');
    EXPECT_EQ(Text(dots), "ab..");
    dots.padTo(2, '.');
    EXPECT_EQ(Text(dots), "ab..");
    DString wide("x");
    wide.padLeft(300, ' ');
    EXPECT_EQ(wide.length(), 300);
    EXPECT_EQ(wide.lastChar(), 'x');
}

// Skips leading white space and accepts one sign directly before the digits, so "- 5" gives 0.
// Reading stops at the first non-digit. Values out of range are clamped to INT_MIN or INT_MAX.
TEST(DStringNumbers, ToIntFollowsAtoiAndSaturates)
{
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},           {"  -17xyz", -17}, {"+8", 8},   {"abc", 0},
        {"", 0},              {"\t\n 5", 5},     {"- 5", 0},  {"2147483647", INT_MAX},
        {"99999999999", INT_MAX}, {"-2147483648", INT_MIN}, {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DString(c.text).toInt(), c.expected) << c.text;
}

} // namespace
