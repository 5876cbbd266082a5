/*
 * Checks DString's searching: exact and ASCII no-case find from a start offset, single-byte and
 * last-occurrence searches, findFirstOf, prefix and suffix tests, blank checks and toLowerAscii.
 * Searches return a 0-based byte offset or -1. The find and contains family treats an empty or
 * null needle as absent, while endsWith and startsWithNoCase accept an empty one.
 */
#include "DString.h"

#include <gtest/gtest.h>

namespace {

// The start offset is the earliest position a match may begin, so bc from start 1 is found at 1.
// Starts at or past the end, up to 100, give -1. "aab" in "aaab" at 1 requires a retry after a
// partial match at 0.
TEST(DStringSearch, FindText)
{
    struct Case {
        const char* text;
        const char* needle;
        int64 start;
        int64 exact;
        int64 noCase;
    } cases[] = {
        {"abcabc", "bc", 0, 1, 1},
        {"abcabc", "bc", 1, 1, 1},
        {"abcabc", "bc", 2, 4, 4},
        {"abcabc", "bc", 5, -1, -1},
        {"abcabc", "bc", 6, -1, -1},
        {"abcabc", "bc", 100, -1, -1},
        {"abcabc", "abc", 3, 3, 3},      // a match that ends with the text
        {"abcabc", "abcabcd", 0, -1, -1}, // longer than the text
        {"abcabc", "", 0, -1, -1},       // an empty text is never found
        {"abcabc", nullptr, 0, -1, -1},
        {"", "a", 0, -1, -1},
        {"Hello hello", "HELLO", 0, -1, 0},
        {"Hello hello", "HELLO", 1, -1, 6},
        {"x\xC3\xA9", "\xC3\x89", 0, -1, -1}, // é does not match É
        {"aaab", "aab", 0, 1, 1},
    };
    for (const Case& c : cases) {
        const DString s(c.text);
        const char* needle = c.needle ? c.needle : "(null)";
        EXPECT_EQ(s.find(c.needle, c.start), c.exact) << c.text << " / " << needle << " @" << c.start;
        EXPECT_EQ(s.findNoCase(c.needle, c.start), c.noCase) << c.text << " / " << needle << " @" << c.start;
    }
    EXPECT_TRUE(DString("path/to/file").contains("to/"));
    EXPECT_FALSE(DString("path/to/file").contains("To/"));
    EXPECT_FALSE(DString("path").contains(""));
}

TEST(DStringSearch, FindCharactersFirstAndLast)
{
    const DString s("a.b.c");
    EXPECT_EQ(s.find('.'), 1);
    EXPECT_EQ(s.find('x'), -1);
    // The terminating NUL is not part of the text, so searching for the zero byte gives -1.
    EXPECT_EQ(s.find('\0'), -1);
    EXPECT_EQ(s.findLast('.'), 3);
    EXPECT_EQ(s.findLast('a'), 0);
    EXPECT_EQ(s.findLast('\0'), -1);
    EXPECT_EQ(DString().findLast('a'), -1);

    // findFirstOf returns the first byte at or after the start that is in the set.
    EXPECT_EQ(s.findFirstOf("cb", 0), 2);
    EXPECT_EQ(s.findFirstOf("cb", 3), 4);
    EXPECT_EQ(s.findFirstOf("xyz", 0), -1);
    EXPECT_EQ(s.findFirstOf("", 0), -1);
    EXPECT_EQ(s.findFirstOf(nullptr, 0), -1);
    EXPECT_EQ(s.findFirstOf("a", 5), -1);

    struct Case {
        const char* text;
        const char* needle;
        int64 last;
    } lastCases[] = {
        {"abab", "ab", 2}, {"abab", "ba", 1}, {"abab", "abab", 0}, {"abab", "ababa", -1},
        {"abab", "", -1},  {"abab", nullptr, -1}, {"abab", "x", -1}, {"aaa", "aa", 1},
    };
    // findLast returns the last starting position, overlapping matches included, so "aa" in "aaa"
    // is found at 1.
    for (const Case& c : lastCases)
        EXPECT_EQ(DString(c.text).findLast(c.needle), c.last) << c.text;
}

// endsWithNoCase folds ASCII case only. startsWithNoCase can skip the text's leading spaces, tabs,
// CRs and LFs before comparing.
TEST(DStringSearch, PrefixAndSuffixTests)
{
    const DString s("Report.TXT");
    EXPECT_TRUE(s.endsWith(".TXT"));
    EXPECT_FALSE(s.endsWith(".txt"));
    EXPECT_TRUE(s.endsWithNoCase(".txt"));
    EXPECT_TRUE(s.endsWith(""));
    EXPECT_TRUE(DString().endsWith(""));
    EXPECT_FALSE(DString("xt").endsWith("txt"));
    EXPECT_FALSE(DString("xt").endsWithNoCase("TXT"));

    struct Case {
        const char* text;
        const char* prefix;
        bool skipLeadingBlank;
        bool result;
    } cases[] = {
        {"HTTP://host", "http://", false, true},
        {"  http://host", "http://", false, false},
        {"  http://host", "http://", true, true},
        {" \t\r\nhttp://host", "HTTP", true, true},
        {"  x", " x", true, false}, // a prefix that begins with white space keeps the text's
        {"  x", "  x", true, true},
        {"ab", "abc", false, false},
        {"abc", "", false, true},
        {"", "", false, true},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DString(c.text).startsWithNoCase(c.prefix, c.skipLeadingBlank), c.result) << '"' << c.text << '"';
}

TEST(DStringSearch, BlankText)
{
    // Empty text and text made only of white space both count as blank.
    EXPECT_TRUE(DString().isBlank());
    EXPECT_TRUE(DString(" \t\r\n").isBlank());
    EXPECT_FALSE(DString(" . ").isBlank());
}

TEST(DStringSearch, ContainsNoCaseAndLowerAscii)
{
    const DString s("Plug_Ins\\KrvHitlume.API");
    const struct {
        const char* part;
        bool found;
    } cases[] = {{"krvhitlume.api", true}, {"PLUG_INS", true}, {"s\\k", true}, {"api ", false}, {"", false}, {nullptr, false}};
    for (const auto& c : cases)
        EXPECT_EQ(s.containsNoCase(c.part), c.found) << (c.part ? c.part : "(null)");
    EXPECT_FALSE(s.contains("krvhitlume"));

    // toLowerAscii changes only ASCII letters, so the high byte 0xC4 stays.
    DString lower("MiXeD \xC4 9Z");
    lower.toLowerAscii();
    EXPECT_STREQ(lower.str(), "mixed \xC4 9z");
}

} // namespace
