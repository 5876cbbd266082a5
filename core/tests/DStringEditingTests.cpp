/*
 * Checks DString's in-place editing with GoogleTest: trimming, white-space collapsing, character
 * trimming and unquoting, ASCII case changes, replace-all, byte translation, reversing, reading
 * environment variables and log escaping. Most tests are tables of input, edit and expected text.
 * Each row goes through Edited, which builds a DString by size, applies the edit and hands the
 * result to Text. Text checks the terminating NUL and reads back exactly length() bytes. The
 * environment tests set and unset their own variables through the test environment's helpers, and
 * clear them again at the end.
 */
#include "DString.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Reads length() bytes rather than stopping at the first NUL, so texts with embedded NULs compare
// in full. The check beforehand requires every edit to leave a zero byte just past the length.
std::string Text(const DString& s)
{
    EXPECT_EQ(s.str()[s.length()], 0);
    return std::string(s.str(), static_cast<size_t>(s.length()));
}

// The text after edit, applied to a string holding text (which may contain NULs).
std::string Edited(const std::string& text, const std::function<void(DString&)>& edit)
{
    DString s;
    // Appends with an explicit size so that embedded NULs in text reach the DString. Building it
    // from text.c_str() would stop at the first NUL.
    s.append(text.data(), static_cast<int64>(text.size()));
    edit(s);
    return Text(s);
}

TEST(DStringEditing, Trimming)
{
    // The two-byte UTF-8 form of the no-break space. The Nbsp trims strip it like white space, but
    // only as a complete pair: a lone first or second byte stays. Plain trim keeps the pair as
    // well.
    const std::string nbsp = "\xC2\xA0";
    // The what label is streamed into failure messages so that a failing row can be told apart.
    // trimChar removes at most one character from each end, and the two ends are handled
    // separately, so "a]" loses only its end. A one-character text equal to the character becomes
    // empty. unquote removes a pair only when both ends match, so a lone quote, an opening quote
    // alone or a reversed pair are left as they are.
    struct Case {
        const char* what;
        std::string text;
        std::function<void(DString&)> edit;
        std::string expected;
    } cases[] = {
        {"trim", "\t x \n", [](DString& s) { s.trim(); }, "x"},
        {"trim blank", " \r\n\v\f ", [](DString& s) { s.trim(); }, ""},
        {"trimLeft", "  a b  ", [](DString& s) { s.trimLeft(); }, "a b  "},
        {"trimRight", "  a b  ", [](DString& s) { s.trimRight(); }, "  a b"},
        {"trimRight cuts at NUL", std::string("ab \0cd", 6), [](DString& s) { s.trimRight(); }, "ab"},
        {"trim keeps nbsp", nbsp + "x", [](DString& s) { s.trim(); }, nbsp + "x"},
        {"trimLeftNbsp", nbsp + " " + nbsp + "\tx" + nbsp, [](DString& s) { s.trimLeftNbsp(); }, "x" + nbsp},
        {"trimRightNbsp", nbsp + "x " + nbsp + nbsp + "\n", [](DString& s) { s.trimRightNbsp(); }, nbsp + "x"},
        {"trimLeftNbsp lone C2", "\xC2", [](DString& s) { s.trimLeftNbsp(); }, "\xC2"},
        {"trimRightNbsp lone A0", "x\xA0", [](DString& s) { s.trimRightNbsp(); }, "x\xA0"},
        {"collapse dropping", "  a   b ", [](DString& s) { s.collapseWhiteSpace(true); }, "a b "},
        {"collapse keeping", "\t\ta \r\n b", [](DString& s) { s.collapseWhiteSpace(false); }, " a b"},
        {"collapse blank dropping", "   ", [](DString& s) { s.collapseWhiteSpace(true); }, ""},
        {"collapse blank keeping", "   ", [](DString& s) { s.collapseWhiteSpace(false); }, " "},
        {"trimChar both", "/a/", [](DString& s) { s.trimChar('/'); }, "a"},
        {"trimChar one only", "//a//", [](DString& s) { s.trimChar('/'); }, "/a/"},
        {"trimChar single", "x", [](DString& s) { s.trimChar('x'); }, ""},
        {"trimChar pair", "[a]]", [](DString& s) { s.trimChar('[', ']'); }, "a]"},
        {"trimChar end only", "a]", [](DString& s) { s.trimChar('[', ']'); }, "a"},
        {"unquote", "\"a b\"", [](DString& s) { s.unquote('"'); }, "a b"},
        {"unquote one quote", "\"", [](DString& s) { s.unquote('"'); }, "\""},
        {"unquote two quotes", "\"\"", [](DString& s) { s.unquote('"'); }, ""},
        {"unquote open only", "\"ab", [](DString& s) { s.unquote('"'); }, "\"ab"},
        {"unquote pair", "<ab>", [](DString& s) { s.unquote('<', '>'); }, "ab"},
        {"unquote wrong pair", ">ab<", [](DString& s) { s.unquote('<', '>'); }, ">ab<"},
    };
    // The rows also show that trimRight treats the first NUL as the end, so "ab \0cd" leaves "ab".
    // collapseWhiteSpace(true) drops a leading run and shrinks every other run to one space. With
    // false, even a leading run shrinks to one space, so a blank text becomes either empty or a
    // single space.
    for (const Case& c : cases)
        EXPECT_EQ(Edited(c.text, c.edit), c.expected) << c.what;
}

// Only A to Z and a to z change. The UTF-8 bytes of accented letters stay as they are, and so does
// every byte from 0x80 to 0xFF in both directions.
TEST(DStringEditing, CaseChangesAsciiLettersOnly)
{
    // The characters @, [, ` and { sit just outside the ASCII letter ranges, so a letter range
    // check that is off by one would change them.
    const std::string mixed = "Abc-XYZ \xC3\x89t\xC3\xA9 [@`{]";
    EXPECT_EQ(Edited(mixed, [](DString& s) { s.toLower(); }), "abc-xyz \xC3\x89t\xC3\xA9 [@`{]");
    EXPECT_EQ(Edited(mixed, [](DString& s) { s.toUpper(); }), "ABC-XYZ \xC3\x89T\xC3\xA9 [@`{]");
    EXPECT_EQ(Edited("", [](DString& s) { s.toLower(); }), "");
    std::string allBytes;
    // Builds the 128 high bytes, 0x80 through 0xFF, none of which is an ASCII letter.
    for (int c = 0x80; c < 0x100; ++c)
        allBytes += static_cast<char>(c);
    EXPECT_EQ(Edited(allBytes, [](DString& s) { s.toLower(); }), allBytes);
    EXPECT_EQ(Edited(allBytes, [](DString& s) { s.toUpper(); }), allBytes);
}

// Each row calls replaceAll or replaceAllNoCase, depending on noCase. Matches are taken left to
// right without overlap, so "aa" in "aaa" gives "ba". A null or empty search text changes nothing,
// and a null replacement deletes just like an empty one. The no-case match folds ASCII letters
// only, so the two UTF-8 byte pairs in the last row don't match.
TEST(DStringEditing, ReplaceAll)
{
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        bool noCase;
        const char* expected;
    } cases[] = {
        {"aaa", "a", "aa", false, "aaaaaa"}, // inserted text is not searched again
        {"banana", "a", "aa", false, "baanaanaa"},
        {"Hello hello", "HELLO", "x", true, "x x"},
        {"Hello hello", "HELLO", "x", false, "Hello hello"},
        {"Hello hello", "hello", "x", false, "Hello x"},
        {"a-b-c", "-", nullptr, false, "abc"},
        {"a-b-c", "-", "", true, "abc"},
        {"abc", "", "x", false, "abc"},
        {"abc", nullptr, "x", true, "abc"},
        {"aaaa", "aa", "b", false, "bb"},
        {"aaa", "aa", "b", false, "ba"},
        {"abc", "abc", "", false, ""},
        {"abcabc", "bc", "BC", false, "aBCaBC"}, // same length
        {"x\xC3\xA9x", "\xC3\x89", "e", true, "x\xC3\xA9x"},
    };
    for (const Case& c : cases) {
        DString s(c.text);
        if (c.noCase)
            s.replaceAllNoCase(c.from, c.to);
        else
            s.replaceAll(c.from, c.to);
        EXPECT_EQ(Text(s), c.expected) << c.text << " / " << (c.from ? c.from : "(null)");
    }

    // Arguments that are the string's own text.
    DString self("abcabc");
    // Both arguments point into the buffer that is being rewritten: from is "abc" at offset 3 and
    // to is "bcabc" at offset 1. The expected "bcabcbcabc" is each of the two matches replaced by
    // the original five bytes. That result requires both arguments to be read as they were before
    // the text changes.
    self.replaceAll(self.str() + 3, self.str() + 1);
    EXPECT_EQ(Text(self), "bcabcbcabc");
}

// One pass: a text with a replacement every few bytes, large enough that rebuilding the text
// once per replacement would stand out (100 000 replacements in 300 000 bytes).
TEST(DStringEditing, ReplaceAllOnLongTexts)
{
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "ab,";
    DString s(text.c_str());
    s.replaceAll(",", ";;");
    // Each three-byte "ab," becomes the four-byte "ab;;", so 100 000 repetitions give 400 000
    // bytes.
    EXPECT_EQ(s.length(), 100000 * 4);
    EXPECT_EQ(s.find(','), -1);
    EXPECT_EQ(Text(s).substr(0, 8), "ab;;ab;;");
    // The upper-case pattern matches every lower-case "ab;;" group without regard to case, so
    // removing them all must leave an empty, terminated text.
    s.replaceAllNoCase("AB;;", "");
    EXPECT_EQ(Text(s), "");
}

// translateChars pairs the i-th byte of the first text with the i-th byte of the second. An empty
// or null second text deletes every listed byte instead.
TEST(DStringEditing, ByteRewrites)
{
    EXPECT_EQ(Edited("abcabc", [](DString& s) { s.translateChars("abc", ""); }), "");
    EXPECT_EQ(Edited("a-b_c", [](DString& s) { s.translateChars("-_", nullptr); }), "abc");
    EXPECT_EQ(Edited("a-b_c", [](DString& s) { s.translateChars("-_", "  "); }), "a b c");
    // Pairs are applied in order: a becomes b, then b becomes c.
    EXPECT_EQ(Edited("ab", [](DString& s) { s.translateChars("ab", "bc"); }), "cc");
    // Only as many pairs as both texts have.
    EXPECT_EQ(Edited("abc", [](DString& s) { s.translateChars("abc", "x"); }), "xbc");
    // An empty or null set of bytes to replace leaves the text unchanged.
    EXPECT_EQ(Edited("abc", [](DString& s) { s.translateChars("", "x"); }), "abc");
    EXPECT_EQ(Edited("abc", [](DString& s) { s.translateChars(nullptr, nullptr); }), "abc");
    // removeChar drops every occurrence, including one at the end.
    EXPECT_EQ(Edited("a.b.c.", [](DString& s) { s.removeChar('.'); }), "abc");
    EXPECT_EQ(Edited("abc", [](DString& s) { s.removeChar('x'); }), "abc");
    // reverse works on bytes, not characters, so the two bytes of the UTF-8 letter end up in
    // swapped order.
    EXPECT_EQ(Edited("ab\xC3\xA9", [](DString& s) { s.reverse(); }), "\xA9\xC3" "ba");
    EXPECT_EQ(Edited("", [](DString& s) { s.reverse(); }), "");
}

// getEnvironmentVariable replaces the DString's text with the value and returns a pointer to that
// text on success. An unset name returns null and leaves the text empty. A value made only of
// white space also returns null, but keeps the bytes that were read.
TEST(DStringEditing, EnvironmentVariables)
{
    // Unsetting first makes the result independent of the environment the process started with.
    UnsetVariable("KRV_TEST_UNSET");
    DString s("old text");
    EXPECT_EQ(s.getEnvironmentVariable("KRV_TEST_UNSET"), nullptr);
    EXPECT_EQ(Text(s), "");

    SetVariable("KRV_TEST_VALUE", "C:\\Temp\\x");
    EXPECT_STREQ(s.getEnvironmentVariable("KRV_TEST_VALUE"), "C:\\Temp\\x");
    EXPECT_EQ(Text(s), "C:\\Temp\\x");

    // Longer than the first read's room, up to the longest value Windows keeps (32766).
    for (size_t size : {255, 256, 300, 5000, 32766}) {
        const std::string value(size, 'v');
        SetVariable("KRV_TEST_LONG", value.c_str());
        const char* read = s.getEnvironmentVariable("KRV_TEST_LONG");
        // read == Text(s) compares the returned C string with the DString's contents, so the
        // pointer must carry exactly the new text. The sizes reach 32766, which requires a second
        // read with more room.
        EXPECT_TRUE(read && read == Text(s) && Text(s) == value) << size;
        EXPECT_EQ(s.length(), static_cast<int64>(size));
    }
    UnsetVariable("KRV_TEST_LONG");

    SetVariable("KRV_TEST_BLANK", " \t ");
    EXPECT_EQ(s.getEnvironmentVariable("KRV_TEST_BLANK"), nullptr);
    EXPECT_EQ(Text(s), " \t "); // what was read stays

    // The cast makes the initializer list's element type const char*. A bare nullptr could not be
    // deduced together with the string literals.
    for (const char* blankName : {static_cast<const char*>(nullptr), "", "  "}) {
        // Resets to non-empty text for each name, so the check that follows shows that a bad name
        // clears the text.
        s = "old";
        EXPECT_EQ(s.getEnvironmentVariable(blankName), nullptr);
        EXPECT_EQ(Text(s), "");
    }
    UnsetVariable("KRV_TEST_VALUE");
    UnsetVariable("KRV_TEST_BLANK");
}

#ifdef _WIN32
// A TEMP folder under a user name with letters outside ASCII: the value must come back as
// UTF-8, not as ANSI bytes or question marks. The name itself has such letters too.
TEST(DStringEditing, EnvironmentVariablesWithNonAsciiLetters)
{
    // The variable is set through the wide API and read back by its UTF-8 name. The expected
    // result is the UTF-8 form of the same value, so both the name and the value must be
    // converted.
    const wchar_t name[] = {'K', 'R', 'V', '_', 0x00C4, 0x0416, 0};
    const wchar_t value[] = {'C', ':', '\\', 'U', 's', 'e', 'r', 's', '\\', 'J', 0x00FC, 'r', 'g', 0x0119,
                             'n', 0x4E2D, '\\', 'T', 'e', 'm', 'p', 0};
    ASSERT_TRUE(SetEnvironmentVariableW(name, value));
    DString s;
    EXPECT_STREQ(s.getEnvironmentVariable("KRV_\xC3\x84\xD0\x96"),
                 "C:\\Users\\J\xC3\xBCrg\xC4\x99n\xE4\xB8\xAD\\Temp");
    // Passing null to SetEnvironmentVariableW deletes the variable, so the second read must return
    // null.
    SetEnvironmentVariableW(name, nullptr);
    EXPECT_EQ(s.getEnvironmentVariable("KRV_\xC3\x84\xD0\x96"), nullptr);
}
#endif

// appendLogEscaped doubles a % only when a hex digit follows it within the length, so "100% sure"
// and a trailing % stay as they are. Tabs and non-ASCII bytes become %XX in upper-case hex. CR and
// LF are kept unless escapeLineBreaks is set.
TEST(DStringLogEscaping, OneSafeLine)
{
    struct Case {
        const char* text;
        bool escapeLineBreaks;
        const char* expected;
    } cases[] = {
        {"50%3A", false, "50%%3A"},
        {"100% sure", false, "100% sure"},
        {"a\tb", false, "a%09b"},
        {"caf\xC3\xA9", false, "caf%C3%A9"},
        {"one\r\ntwo", false, "one\r\ntwo"},
        {"one\r\ntwo", true, "one%0D%0Atwo"},
        {"end%", false, "end%"},
    };
    for (const Case& c : cases) {
        DString out;
        // A length of -1 takes the whole NUL-terminated text.
        out.appendLogEscaped(c.text, -1, c.escapeLineBreaks);
        EXPECT_STREQ(out.str(), c.expected) << c.text;
    }
    DString cut;
    cut.appendLogEscaped("abc%41", 4, false); // the '%' is last within the length
    EXPECT_STREQ(cut.str(), "abc%");

    // The wide variant writes most code points as UTF-8. As the expected output shows, 0x200D and
    // the unpaired UTF-16 surrogate 0xD83D are written as U+ followed by four hex digits. Its %
    // and control-byte rules match the narrow form.
    const wchar_t wide[] = {L'a', 0x00E9, 0x200D, 0x4E2D, 0xD83D, L'%', L'4', 0x0007, 0};
    DString wideOut;
    wideOut.appendLogEscapedWide(wide, -1, false);
    EXPECT_STREQ(wideOut.str(), "a\xC3\xA9U+200D\xE4\xB8\xADU+D83D%%4%07");
}

} // namespace
