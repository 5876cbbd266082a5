/*
 * Tests DWString's search calls: find and findNoCase for substrings from a start index, find and
 * findLast for single units, startsWith and endsWith, and isBlank against isBlankUnicode. In the
 * shown cases a miss gives -1, as do an empty or null needle and a start past the end. Positions
 * count wchar_t units, so a surrogate half is found at its own index.
 */
#include "DWString.h"

#include <gtest/gtest.h>

namespace {

TEST(DWStringSearch, FindText)
{
    // Columns give the start index, then the expected result of the exact and of the case-folding
    // search; "HELLO" is found at 0 only by findNoCase.
    struct Case {
        const wchar_t* text;
        const wchar_t* needle;
        ptrdiff_t start;
        ptrdiff_t exact;
        ptrdiff_t noCase;
    } cases[] = {
        {L"abcabc", L"bc", 0, 1, 1},       {L"abcabc", L"bc", 2, 4, 4},
        {L"abcabc", L"bc", 5, -1, -1},     {L"abcabc", L"bc", 7, -1, -1},
        {L"abcabc", L"abc", 3, 3, 3},      {L"abcabc", L"", 0, -1, -1},
        {L"abcabc", nullptr, 0, -1, -1},   {L"Hello hello", L"HELLO", 0, -1, 0},
        {L"Hello hello", L"hello", 1, 6, 6}, {L"ab", L"abc", 0, -1, -1},
    };
    for (const Case& c : cases) {
        const DWString s(c.text);
        EXPECT_EQ(s.find(c.needle, c.start), c.exact) << c.start;
        EXPECT_EQ(s.findNoCase(c.needle, c.start), c.noCase) << c.start;
    }
    // Only ASCII letters are folded: U+00C4 does not match U+00E4.
    const wchar_t text[] = {'x', 0x00E4, 'B', 0};
    const wchar_t upper[] = {0x00C4, 'b', 0};
    const wchar_t lower[] = {0x00E4, 'b', 0};
    EXPECT_EQ(DWString(text).findNoCase(upper, 0), -1);
    EXPECT_EQ(DWString(text).findNoCase(lower, 0), 1);
}

TEST(DWStringSearch, FindUnits)
{
    const DWString s(L"a.b.c");
    EXPECT_EQ(s.find(L'.', 0), 1);
    EXPECT_EQ(s.find(L'.', 2), 3);
    EXPECT_EQ(s.find(L'.', 4), -1);
    EXPECT_EQ(s.find(L'a', 5), -1);
    EXPECT_EQ(s.find(L'x', 0), -1);
    EXPECT_EQ(s.findLast(L'.'), 3);
    EXPECT_EQ(s.findLast(L'a'), 0);
    EXPECT_EQ(s.findLast(L'x'), -1);
    // findLast for the terminator returns -1, since the NUL is not part of the text.
    EXPECT_EQ(s.findLast(L'\0'), -1);
    const wchar_t units[] = {'a', 0xD83D, 0xDE00, 'b', 0};
    EXPECT_EQ(DWString(units).find(static_cast<wchar_t>(0xDE00), 0), 2); // positions count units
}

TEST(DWStringSearch, PrefixAndSuffix)
{
    const DWString s(L"Report.TXT");
    EXPECT_TRUE(s.startsWith(L"Rep"));
    EXPECT_FALSE(s.startsWith(L"rep"));
    // An empty prefix or suffix always matches, even on an empty string; a needle longer than the
    // text never does.
    EXPECT_TRUE(s.startsWith(L""));
    EXPECT_FALSE(DWString(L"ab").startsWith(L"abc"));
    EXPECT_TRUE(s.endsWith(L".TXT"));
    EXPECT_FALSE(s.endsWith(L".txt"));
    EXPECT_TRUE(s.endsWith(L""));
    EXPECT_TRUE(DWString().endsWith(L""));
    EXPECT_FALSE(DWString(L"xt").endsWith(L"txt"));
}

TEST(DWStringSearch, BlankTexts)
{
    // isBlank accepts only ASCII white space (space, tab, CR, LF, VT, FF), whereas isBlankUnicode
    // also accepts these wide spaces; 0x200C is not among them, so notSpace is not blank.
    const wchar_t wideSpaces[] = {0x00A0, 0x3000, 0x2000, 0x200B, 0x2028, 0x2029, 0x202F, 0x205F, ' ', '\t', 0};
    const wchar_t nbspAndIdeographic[] = {0x00A0, 0x3000, 0};
    const wchar_t notSpace[] = {0x00A0, 0x200C, 0};
    EXPECT_TRUE(DWString().isBlank());
    EXPECT_TRUE(DWString().isBlankUnicode());
    EXPECT_TRUE(DWString(L" \t\r\n\v\f").isBlank());
    EXPECT_FALSE(DWString(nbspAndIdeographic).isBlank());
    EXPECT_TRUE(DWString(nbspAndIdeographic).isBlankUnicode());
    EXPECT_TRUE(DWString(wideSpaces).isBlankUnicode());
    EXPECT_FALSE(DWString(notSpace).isBlankUnicode());
    EXPECT_FALSE(DWString(L" x ").isBlank());
    EXPECT_FALSE(DWString(L" x ").isBlankUnicode());
}

} // namespace
