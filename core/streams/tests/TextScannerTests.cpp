/*
 * Tests CTextCursor, a begin, current and end view over char text, and CTextScanner. Cursors are
 * checked for words, separated fields, lines kept with their ends, character skipping, splitting
 * at a separator and case-blind search. Number parsing must use the C locale even under a
 * decimal-comma locale. UTF-8 decoding must stay within the range, and bounded word copies,
 * trimming and blank tests are covered too. The scanner is checked for stepping to the next line.
 */
#include "TextScanners.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

namespace {

// The range ends before the terminating NUL.
CTextCursor CursorOf(const char* text)
{
    return CTextCursor(text, static_cast<int64>(std::strlen(text)));
}

std::string TextOf(const CTextCursor& c)
{
    return std::string(c.begin, static_cast<size_t>(c.end - c.begin));
}

TEST(TextCursor, WordsFieldsAndLines)
{
    // nextWord skips leading blanks, stops at the comma after a1 and leaves current on it. The
    // next call passes the comma and returns b.
    CTextCursor words = CursorOf("  a1,b");
    CTextCursor token;
    ASSERT_TRUE(words.nextWord(token));
    EXPECT_EQ(TextOf(token), "a1");
    EXPECT_EQ(*words.current, ',');
    ASSERT_TRUE(words.nextWord(token));
    EXPECT_EQ(TextOf(token), "b");
    EXPECT_FALSE(words.nextWord(token));

    CTextCursor fields = CursorOf("a,,b");
    // The empty field between the two commas is skipped, so the second call yields b.
    ASSERT_TRUE(fields.nextField(',', token));
    EXPECT_EQ(TextOf(token), "a");
    ASSERT_TRUE(fields.nextField(',', token));
    EXPECT_EQ(TextOf(token), "b");
    EXPECT_FALSE(fields.nextField(',', token));

    CTextCursor lines = CursorOf("a\r\nb");
    DString line;
    // readLine keeps the line end in the copy and returns nullptr once no text is left.
    lines.readLine(line);
    EXPECT_STREQ(line.str(), "a\r\n");
    lines.readLine(line);
    EXPECT_STREQ(line.str(), "b");
    EXPECT_EQ(lines.readLine(line), nullptr);

    CTextCursor blanks = CursorOf(" \t\rx");
    blanks.skipChars(" \t\r\n");
    EXPECT_EQ(*blanks.current, 'x');

    CTextCursor until = CursorOf("key: value");
    // The separator is consumed, so current lands on value.
    ASSERT_TRUE(until.nextUntil(": ", token));
    EXPECT_EQ(TextOf(token), "key");
    EXPECT_STREQ(until.current, "value");
    EXPECT_NE(CursorOf("abcDEF").findNoCase("def"), nullptr);
}

TEST(TextCursor, NumbersInTheCLocaleWhateverTheUserLocale)
{
    // The string setlocale returns may be overwritten by the next setlocale call, so it is copied
    // before switching.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    // A locale with a decimal comma, when the machine has one.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    double value = 0;
    CTextCursor number = CursorOf("x = -12.5;");
    // readNumber skips the text before the number and parses -12.5 with a decimal point even when
    // the user locale uses a comma.
    ASSERT_TRUE(number.readNumber(value));
    EXPECT_DOUBLE_EQ(value, -12.5);
    std::setlocale(LC_NUMERIC, saved.c_str());

    const std::string digits79(79, '7');
    const std::string digits80(80, '7');
    // 79 digits parse, while 80 are refused.
    CTextCursor ok = CursorOf(digits79.c_str());
    EXPECT_TRUE(ok.readNumber(value));
    CTextCursor tooLong = CursorOf(digits80.c_str());
    EXPECT_FALSE(tooLong.readNumber(value));
}

TEST(TextCursor, Utf8Characters)
{
    struct Case {
        const char* bytes;
        bool ok;
        uint16 unit;
        int length;
    } cases[] = {
        {"\xC3\xA9", true, 0xE9, 2},
        {"\xE2\x82\xAC", true, 0x20AC, 3},
        {"\x80", false, 0, 1},
        {"\xC3\x41", false, 0, 2},
        {"A", true, 'A', 1},
    };
    for (const Case& c : cases) {
        uint16 unit = 0;
        int length = 0;
        // The length reports the bytes examined even on failure: 1 for a stray 0x80, and 2 for C3
        // followed by a byte that is not a continuation byte.
        EXPECT_EQ(DecodeUtf8Char(c.bytes, unit, length), c.ok) << c.bytes;
        EXPECT_EQ(length, c.length);
        if (c.ok) {
            EXPECT_EQ(unit, c.unit);
        }
    }
    // A sequence cut by the end of the range is not decoded past it.
    const char text[] = "\xE2\x82\xAC";
    CTextCursor cut(text, 2);
    // nextUtf8Char returns 0 and leaves current in place.
    EXPECT_EQ(cut.nextUtf8Char(), 0);
    EXPECT_EQ(cut.current, text);
    CTextCursor whole(text, 3);
    EXPECT_TRUE(whole.skipUtf8Char());
    EXPECT_EQ(whole.current, text + 3);
}

TEST(TextCursor, CopyWordAndTrim)
{
    char buffer[4];
    CTextCursor c = CursorOf("  abcdef ");
    // abcdef does not fit a 4-byte buffer, so copyWord keeps abc plus the NUL and still returns
    // true.
    EXPECT_TRUE(c.copyWord(buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "abc");
    CTextCursor t = CursorOf("ab  \r\n");
    // trimEnd moves end back past the trailing spaces, CR and LF.
    t.trimEnd();
    EXPECT_EQ(TextOf(t), "ab");
    EXPECT_TRUE(CursorOf(" \t").isBlank());
}

TEST(TextScanner, NextLineStartsOnThePreviousLinesLastCharacter)
{
    const char text[] = "ab\r\ncd";
    CTextScanner s(text, 6);
    s.current = text + 1; // on 'b'
    // From b, nextLine passes the CR LF and returns the start of cd at offset 4. A default scanner
    // has no text, so its nextLine returns nullptr.
    EXPECT_EQ(s.nextLine(), text + 4);
    EXPECT_TRUE(s.startsWith("cd"));
    CTextScanner word;
    ASSERT_TRUE(s.nextWord(word));
    EXPECT_EQ(std::string(word.begin, word.end), "cd");
    CTextScanner nothing;
    EXPECT_EQ(nothing.nextLine(), nullptr);
}

} // namespace
