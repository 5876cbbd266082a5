/*
 * Tests CTagAttributes, which turns a tag line such as "<loc pg=2>" into a flat token list: the
 * tag name first, then each attribute name followed by its value. The tests also cover its lookups
 * find, getText and getInt, and the strict ParseDecimalInt32. The lookups treat only odd indexes
 * as names, so the value of the name at index i is the token at i + 1.
 */
#include "TagAttributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the tokens into a vector so that a whole token list compares in one EXPECT_EQ and prints
// on failure.
std::vector<std::string> Tokens(const CTagAttributes& tag)
{
    std::vector<std::string> tokens;
    for (int i = 0; i < tag.count(); ++i)
        tokens.push_back(tag.item(i));
    return tokens;
}

TEST(TagAttributes, SplitIntoTokens)
{
    // An empty quoted value becomes a single blank token " ". Quotes do not group words, so "a b"
    // in quotes splits into two tokens that keep their quote marks.
    struct Case {
        const char* line;
        std::vector<std::string> expected;
    } cases[] = {
        {"<loc pg=2 pos=5 len=1>", {"loc", "pg", "2", "pos", "5", "len", "1"}},
        {"<loc pg = 2   pos==5>\r\n", {"loc", "pg", "2", "pos", "5"}},
        // Values lose matching double or single quotes; names and unmatched quotes keep theirs.
        {"<Body units=\"words\" color=#00ff00>", {"Body", "units", "words", "color", "#00ff00"}},
        {"<loc pg='1' pos=\"2\">", {"loc", "pg", "1", "pos", "2"}},
        {"<loc pg=\"1' pos='2\" len=\">", {"loc", "pg", "\"1'", "pos", "'2\"", "len", "\""}},
        {"<loc pg=\"\" \"pos\"=''>", {"loc", "pg", " ", "\"pos\"", " "}},
        {"<\"loc\" pg=\"a b\">", {"\"loc\"", "pg", "\"a", "b\""}},
        {"<>", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        CTagAttributes tag;
        // The "old" token appended first checks that assign replaces earlier tokens rather than
        // adding to them.
        tag.append("old", -1);
        tag.assign(c.line);
        EXPECT_EQ(Tokens(tag), c.expected) << c.line;
    }
}

TEST(TagAttributes, NamesAreFoundAtOddIndexesOnly)
{
    CTagAttributes tag;
    // find matches names case-insensitively at odd indexes only. "pos" is found at 1 even though
    // the text "len" also appears at 2; "pg" at 0 is the tag name and "7" at 4 is a value, so both
    // give -1. "color" at 5 is the last token, so its text is "".
    tag.assign("<pg pos=len LEN=7 color>");
    // Tokens: pg(0) pos(1) len(2) LEN(3) 7(4) color(5).
    struct Case {
        const char* name;
        int expectedIndex;
        const char* expectedText;
    } cases[] = {
        {"pos", 1, "len"},  {"POS", 1, "len"}, {"len", 3, "7"}, {"pg", -1, ""},
        {"color", 5, ""},   {"7", -1, ""},     {"", -1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tag.find(c.name), c.expectedIndex) << c.name;
        EXPECT_STREQ(tag.getText(c.name), c.expectedText) << c.name;
    }
}

TEST(TagAttributes, IntegersAreStrictDecimalInt32)
{
    // Only an optional single leading '-' followed by decimal digits that fit int32 is accepted,
    // and any number of leading zeros is allowed. '+', whitespace, hex, fractions, quotes, empty
    // text and null are refused, and on refusal value stays 99.
    struct Case {
        const char* text;
        bool ok;
        int32 expected;
    } cases[] = {
        {"0", true, 0},
        {"12", true, 12},
        {"007", true, 7},
        {"-5", true, -5},
        {"-0", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999", false, 0},
        {"000000000000000000000042", true, 42},
        {"12x", false, 0},
        {"x12", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"+5", false, 0},
        {"--5", false, 0},
        {"5-", false, 0},
        {"\t5", false, 0},
        {"1.5", false, 0},
        {"0x10", false, 0},
        {"\"5\"", false, 0},
        {nullptr, false, 0},
    };
    for (const Case& c : cases) {
        int32 value = 99;
        EXPECT_EQ(ParseDecimalInt32(c.text, value), c.ok) << (c.text ? c.text : "null");
        EXPECT_EQ(value, c.ok ? c.expected : 99) << (c.text ? c.text : "null");
    }

    // getInt matches "PG" regardless of case. It fails on the non-numeric "12x", on "len" because
    // it is the last token and has no value, and on an absent name. After each failure value is
    // still 99.
    CTagAttributes tag;
    tag.assign("<loc pg=3 pos=12x len>");
    int32 value = 99;
    EXPECT_TRUE(tag.getInt("PG", value));
    EXPECT_EQ(value, 3);
    value = 99;
    EXPECT_FALSE(tag.getInt("pos", value));
    EXPECT_FALSE(tag.getInt("len", value)); // the last token: no value
    EXPECT_FALSE(tag.getInt("missing", value));
    EXPECT_EQ(value, 99);
}

} // namespace
