/*
 * Table-driven tests pin down the ASCII-only rules of TextCompare: case folding touches only A-Z
 * and a-z, high bytes and units are compared as they are, and null pointers count as empty text.
 * They also fix which characters count as white space or URL punctuation, how explicit lengths
 * limit a check, and how the wide overloads agree with the byte ones.
 */
#include "TextCompare.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Reduces any comparison result to -1, 0 or 1, so the tables need to fix only the order and not
// the magnitude CompareNoCase returns.
int Sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// Each row gives the expected sign, so "abc" against "ABD" must come out negative because c sorts
// before d once both are folded.
TEST(TextCompare, CompareNoCaseFoldsAsciiLettersOnly)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"FILE.TXT", "file.txt", 0},
        {"", "", 0},
        {nullptr, "", 0},
        {"abc", "abcd", -1},
        {"abcd", "abc", 1},
        {"abc", "ABD", -1},
        {"[", "{", -1},       // '[' (0x5B) is no letter: not folded with '{' (0x7B)
        {"@", "`", -1},       // neighbours of the letter ranges stay apart
        {"\xC3\xA9", "\xC3\x89", 1}, // é and É in UTF-8: bytes of 0x80 and above are never folded
        {"\xE9", "\xC9", 1},
        {"a\xE9", "A\xE9", 0},
    };
    // The message prints both texts, so a failing row can be found without its index.
    for (const Case& c : cases)
        EXPECT_EQ(Sign(CompareNoCase(c.a, c.b)), c.sign) << c.a << " / " << c.b;
    // High bytes count as negative: they sort before ASCII.
    EXPECT_LT(CompareNoCase("\x80", "A"), 0);
}

// The count limits the comparison: "HeLLo world" matches "hello" over five units, and "HeLLo"
// against "help" differs at the fourth unit.
TEST(TextCompare, EqualNoCaseComparesExactlyCountUnits)
{
    EXPECT_TRUE(EqualNoCase("HeLLo world", "hello", 5));
    EXPECT_FALSE(EqualNoCase("HeLLo", "help", 4));
    // A count of zero compares nothing and reports equal even for different texts.
    EXPECT_TRUE(EqualNoCase("x", "y", 0));
    // Bytes 0xC4 and 0xE4 differ by exactly the ASCII case bit, yet stay unequal because only
    // ASCII letters are folded.
    EXPECT_FALSE(EqualNoCase("\xC4", "\xE4", 1));
    const wchar_t upper[] = {0x00C4, 'A', 0};
    const wchar_t lower[] = {0x00E4, 'a', 0};
    EXPECT_FALSE(EqualNoCase(upper, lower, 2)); // U+00C4 / U+00E4 are not folded
    // Skipping the first unit leaves 'A' against 'a', which folding makes equal.
    EXPECT_TRUE(EqualNoCase(upper + 1, lower + 1, 1));
}

// Each row checks the exact and the case-folding suffix test together; a suffix longer than the
// text fails both.
TEST(TextCompare, SuffixTests)
{
    struct Case {
        const char* text;
        const char* suffix;
        bool exact;
        bool noCase;
    } cases[] = {
        {"report.txt", ".txt", true, true},
        {"report.txt", ".TXT", false, true},
        {"txt", "report.txt", false, false},
        {"anything", "", true, true},
        {"", "", true, true},
        {"", nullptr, true, true},
        {nullptr, "a", false, false},
        {"ab", "ab", true, true},
        {"ab", "xab", false, false},
        {"name\xC9", "NAME\xE9", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EndsWith(c.text, c.suffix), c.exact) << c.text << " / " << c.suffix;
        EXPECT_EQ(EndsWithNoCase(c.text, c.suffix), c.noCase) << c.text << " / " << c.suffix;
    }
    // The wide overloads follow the same rules: a case difference fails the exact test and an
    // empty suffix matches empty text.
    EXPECT_TRUE(EndsWith(L"report.txt", L".txt"));
    EXPECT_FALSE(EndsWith(L"report.txt", L".TXT"));
    EXPECT_TRUE(EndsWith(L"", L""));
    EXPECT_FALSE(EndsWith(L"t", L"at"));
}

TEST(TextCompare, WhiteSpaceAndBlankTexts)
{
    // Checks all 256 byte values in both widths: only space and 9 to 13 (tab, line feed, vertical
    // tab, form feed, carriage return) are white space.
    for (int c = 0; c < 256; ++c) {
        const bool white = c == 32 || (c >= 9 && c <= 13);
        EXPECT_EQ(IsWhiteSpace(static_cast<char>(c)), white) << c;
        EXPECT_EQ(IsWhiteSpace(static_cast<wchar_t>(c)), white) << c;
    }
    // Wide no-break space and the ideographic space are not white space, so the wide test is also
    // ASCII-only.
    EXPECT_FALSE(IsWhiteSpace(static_cast<wchar_t>(0x00A0)));
    EXPECT_FALSE(IsWhiteSpace(static_cast<wchar_t>(0x3000)));

    // Null text counts as blank in both widths, like empty text.
    EXPECT_TRUE(IsBlank(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(IsBlank(""));
    EXPECT_TRUE(IsBlank(" \t\r\n\v\f"));
    EXPECT_FALSE(IsBlank(" x "));
    EXPECT_FALSE(IsBlank("\xC2\xA0")); // the no-break space is no white space here
    EXPECT_TRUE(IsBlank(static_cast<const wchar_t*>(nullptr)));
    EXPECT_TRUE(IsBlank(L" \t"));
    const wchar_t nbsp[] = {0x00A0, 0};
    EXPECT_FALSE(IsBlank(nbsp));
}

TEST(TextCompare, CharacterClasses)
{
    // Needs the two bytes C2 A0 in that order at the start; a lone C2 followed by the terminator
    // or the reversed order fails.
    EXPECT_TRUE(IsNoBreakSpaceUtf8("\xC2\xA0x"));
    EXPECT_FALSE(IsNoBreakSpaceUtf8("\xC2"));
    EXPECT_FALSE(IsNoBreakSpaceUtf8("\xA0\xC2"));
    EXPECT_FALSE(IsNoBreakSpaceUtf8(nullptr));

    const wchar_t ascii[] = {'a', 127, 0};
    const wchar_t latin[] = {'a', 0x0080, 0};
    // A length of -1 reads up to the terminating NUL, so unit 0x80 makes the latin text fail.
    EXPECT_TRUE(IsAsciiText(ascii, -1));
    EXPECT_FALSE(IsAsciiText(latin, -1));
    EXPECT_TRUE(IsAsciiText(latin, 1)); // only the first length units count

    struct Case {
        const char* text;
        bool plain;
    } plainCases[] = {
        {"Hello, world\t\r\n", true}, {"\x7F", true},  {"\x08", false}, {"a\x0E", false},
        {"\x1F", false},               {"\xC3\xA9", false}, {"", true},
    };
    for (const Case& c : plainCases)
        EXPECT_EQ(IsPlainAscii(c.text, -1), c.plain) << c.text;
    // A length of 2 stops before the control byte 0x01, so the text passes.
    EXPECT_TRUE(IsPlainAscii("ab\x01", 2));

    const char* urlCharacters = "/\\:.-_?&=";
    for (int c = 0; c < 256; ++c) {
        // The c != 0 guard is needed because strchr also finds the terminating NUL, which would
        // wrongly count 0 as a URL character.
        const bool expected = c != 0 && std::strchr(urlCharacters, c) != nullptr;
        EXPECT_EQ(IsUrlCharacter(c), expected) << c;
    }
    // 0x12F is not cut down to '/', so values beyond a byte are checked as they are.
    EXPECT_FALSE(IsUrlCharacter(0x100 + '/')); // not read as a byte
    EXPECT_FALSE(IsUrlCharacter(-1));
}

} // namespace
