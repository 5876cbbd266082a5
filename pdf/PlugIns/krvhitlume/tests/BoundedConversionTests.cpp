/*
 * Checks the bounded UTF-8/UTF-16 converters, which write into a caller buffer of a given size,
 * return Complete or Truncated, and report through out-parameters the units written and the units
 * needed, terminator included. Table rows cover fitting, truncation that keeps a character or
 * surrogate pair whole or leaves it out, invalid bytes replaced by U+FFFD with decoding going on
 * after them, and null, empty, zero or negative sizes. Each buffer has one sentinel unit past the
 * stated size, so any write beyond outSize shows as a changed sentinel.
 */
#include "BoundedConversions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Units = std::vector<unsigned>;

// Fills the unit just past outSize; a changed value there means the converter wrote out of bounds,
// so it must differ from every expected unit and from the terminator.
const wchar_t kWideSentinel = 0x7777;
const char kNarrowSentinel = '#';

// One row: length -1 reads up to the first NUL, a given length reads exactly that many bytes even
// across NULs; needed counts units plus one terminator and is reported in full even when the
// result is Truncated.
struct ToUtf16Case {
    std::string text; // UTF-8 bytes; NUL units inside when length says so
    int length;
    int outSize;
    Units expected;
    BoundedConversion result;
    int64 needed;
};

TEST(Utf8ToUtf16Bounded, CompleteFittingAndTruncated)
{
    // Worked: "abc" in 3 units leaves room for "ab" plus the terminator, so Truncated with needed
    // 4, while 4 units fit it exactly; length 2 reads only "ab", needed 3. The four-byte row
    // becomes two units, so a buffer of 2 (one unit plus terminator) stores nothing rather than
    // half a pair.
    const ToUtf16Case cases[] = {
        {"abc", -1, 10, {'a', 'b', 'c'}, BoundedConversion::Complete, 4},
        {"abc", -1, 4, {'a', 'b', 'c'}, BoundedConversion::Complete, 4},
        {"abc", -1, 3, {'a', 'b'}, BoundedConversion::Truncated, 4},
        {"abc", -1, 1, {}, BoundedConversion::Truncated, 4},
        {"abc", 2, 3, {'a', 'b'}, BoundedConversion::Complete, 3},
        {std::string("a\0b", 3), 3, 4, {'a', 0, 'b'}, BoundedConversion::Complete, 4},
        {"\xC3\xA9", -1, 2, {0xE9}, BoundedConversion::Complete, 2},
        {"\xE2\x82\xAC!", -1, 2, {0x20AC}, BoundedConversion::Truncated, 3},
        // A pair is kept whole or left out.
        {"\xF0\x9F\x98\x80", -1, 3, {0xD83D, 0xDE00}, BoundedConversion::Complete, 3},
        {"\xF0\x9F\x98\x80", -1, 2, {}, BoundedConversion::Truncated, 3},
        {"a\xF0\x9F\x98\x80", -1, 3, {'a'}, BoundedConversion::Truncated, 4},
    };
    for (const ToUtf16Case& c : cases) {
        // One unit more than outSize, so out[c.outSize] is a sentinel the converter must never
        // reach.
        std::vector<wchar_t> out(c.outSize + 1, kWideSentinel);
        int written = -1;
        int64 needed = -1;
        const BoundedConversion result =
            Utf8ToUtf16Bounded(out.data(), c.outSize, c.text.data(), c.length, &written, &needed);
        EXPECT_EQ(result, c.result) << c.text << " in " << c.outSize;
        EXPECT_EQ(needed, c.needed) << c.text << " in " << c.outSize;
        // ASSERT rather than EXPECT, so the slice below never reads past what was written.
        ASSERT_EQ(written, static_cast<int>(c.expected.size())) << c.text << " in " << c.outSize;
        EXPECT_EQ(Units(out.begin(), out.begin() + written), c.expected) << c.text;
        // Even a truncated result ends with a terminator right after the last stored unit.
        EXPECT_EQ(out[written], 0) << c.text << " in " << c.outSize;
        EXPECT_EQ(out[c.outSize], kWideSentinel) << "written past the buffer: " << c.text;
    }
}

// A bad lead byte is replaced by one U+FFFD and the next byte is decoded afresh ("\xC3\x41" gives
// U+FFFD then 'A'); each byte of an overlong or out-of-range form becomes its own replacement, and
// a sequence cut by the end gives one.
TEST(Utf8ToUtf16Bounded, InvalidBytesBecomeReplacementsAndDecodingResumes)
{
    const struct {
        std::string text;
        Units expected;
    } cases[] = {
        {"\xC3\x41", {0xFFFD, 'A'}},
        {"\x80z", {0xFFFD, 'z'}},
        {"\xE0\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD}},           // overlong
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}}, // above U+10FFFF
        {"\xFF", {0xFFFD}},
        {"x\xC3", {'x', 0xFFFD}}, // cut off by the end
        {"\xED\xA0\x80", {0xD800}}, // a surrogate form decodes to its own unit
    };
    for (const auto& c : cases) {
        wchar_t out[16];
        int written = -1;
        int64 needed = -1;
        EXPECT_EQ(Utf8ToUtf16Bounded(out, 16, c.text.c_str(), -1, &written, &needed),
                  BoundedConversion::Complete)
            << c.text;
        ASSERT_EQ(written, static_cast<int>(c.expected.size())) << c.text;
        EXPECT_EQ(Units(out, out + written), c.expected) << c.text;
        // Replacements count like any other unit, so with ample room the need is the stored units
        // plus the terminator.
        EXPECT_EQ(needed, written + 1) << c.text;
    }
}

// Null input behaves as empty text: only a terminator is stored and needed is 1.
TEST(Utf8ToUtf16Bounded, NullAndEmptyInputAndOutput)
{
    wchar_t out[4] = {kWideSentinel, kWideSentinel, kWideSentinel, kWideSentinel};
    int written = -1;
    int64 needed = -1;
    EXPECT_EQ(Utf8ToUtf16Bounded(out, 4, nullptr, -1, &written, &needed),
              BoundedConversion::Complete);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(needed, 1);
    EXPECT_EQ(out[0], 0);

    out[0] = kWideSentinel;
    EXPECT_EQ(Utf8ToUtf16Bounded(out, 4, "", -1, &written, &needed), BoundedConversion::Complete);
    EXPECT_EQ(out[0], 0);
    // Length 0 reads nothing, even when the text is not empty.
    EXPECT_EQ(Utf8ToUtf16Bounded(out, 4, "abc", 0, &written, &needed), BoundedConversion::Complete);
    EXPECT_EQ(written, 0);

    // No room at all: nothing is stored, the need is still told.
    out[0] = kWideSentinel;
    // Size 0, a null buffer and a negative size all count as no room: the result is Truncated,
    // nothing is stored, and the need is still computed ("abc" needs 4); written and needed may
    // also be null.
    EXPECT_EQ(Utf8ToUtf16Bounded(out, 0, "", -1, &written, &needed), BoundedConversion::Truncated);
    EXPECT_EQ(out[0], kWideSentinel);
    EXPECT_EQ(needed, 1);
    EXPECT_EQ(Utf8ToUtf16Bounded(nullptr, 8, "abc", -1, &written, &needed),
              BoundedConversion::Truncated);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(needed, 4);
    EXPECT_EQ(Utf8ToUtf16Bounded(out, -3, "abc", -1, nullptr, nullptr),
              BoundedConversion::Truncated);
    EXPECT_EQ(out[0], kWideSentinel);
}

// Row for UTF-16 to UTF-8; sizes and needed are in bytes, terminator included.
struct ToUtf8Case {
    Units text;
    int outSize;
    std::string expected;
    BoundedConversion result;
    int64 needed;
};

TEST(Utf16ToUtf8Bounded, CompleteFittingAndTruncated)
{
    // Worked: 0xE9 takes two bytes, so 3 bytes hold it with the terminator and 2 leave it out
    // entirely, needed 3. 'a', 0xE9, 'b' in 4 stores "a" and the two-byte sequence plus NUL and
    // drops 'b', needed 5. The pair is written as two three-byte sequences, 6 bytes plus NUL, so
    // it needs 7.
    const ToUtf8Case cases[] = {
        {{'a', 'b', 'c'}, 10, "abc", BoundedConversion::Complete, 4},
        {{'a', 'b', 'c'}, 4, "abc", BoundedConversion::Complete, 4},
        {{'a', 'b', 'c'}, 3, "ab", BoundedConversion::Truncated, 4},
        {{'a', 'b', 'c'}, 1, "", BoundedConversion::Truncated, 4},
        {{0xE9}, 3, "\xC3\xA9", BoundedConversion::Complete, 3},
        // A sequence is never stored in part.
        {{0xE9}, 2, "", BoundedConversion::Truncated, 3},
        {{0x20AC}, 4, "\xE2\x82\xAC", BoundedConversion::Complete, 4},
        {{0x20AC}, 3, "", BoundedConversion::Truncated, 4},
        {{'a', 0x20AC}, 4, "a", BoundedConversion::Truncated, 5},
        {{'a', 0xE9, 'b'}, 4, "a\xC3\xA9", BoundedConversion::Truncated, 5},
        // Each unit of a pair as its own sequence; the pair is kept whole or left out.
        {{0xD83D, 0xDE00}, 7, "\xED\xA0\xBD\xED\xB8\x80", BoundedConversion::Complete, 7},
        {{0xD83D, 0xDE00}, 6, "", BoundedConversion::Truncated, 7},
        {{'x', 0xD83D, 0xDE00}, 7, "x", BoundedConversion::Truncated, 8},
        // A lone low surrogate is written as its own sequence.
        {{0xDC00}, 4, "\xED\xB0\x80", BoundedConversion::Complete, 4},
        {{0xDC00, 'y'}, 4, "\xED\xB0\x80", BoundedConversion::Truncated, 5},
    };
    for (const ToUtf8Case& c : cases) {
        // The unit values are widened to wchar_t, the type the converter reads.
        std::vector<wchar_t> text(c.text.begin(), c.text.end());
        std::vector<char> out(c.outSize + 1, kNarrowSentinel);
        int written = -1;
        int64 needed = -1;
        const BoundedConversion result = Utf16ToUtf8Bounded(
            out.data(), c.outSize, text.data(), static_cast<int>(text.size()), &written, &needed);
        const std::string label = c.expected + " in " + std::to_string(c.outSize);
        EXPECT_EQ(result, c.result) << label;
        EXPECT_EQ(needed, c.needed) << label;
        ASSERT_EQ(written, static_cast<int>(c.expected.size())) << label;
        EXPECT_EQ(std::string(out.data(), written), c.expected) << label;
        EXPECT_EQ(out[written], 0) << label;
        // The byte past outSize must keep its sentinel, which shows no write went out of bounds.
        EXPECT_EQ(out[c.outSize], kNarrowSentinel) << "written past the buffer: " << label;
    }
}

// Null source is treated as empty; length 2 stops after "ab" though the text goes on, and -1 reads
// to the NUL. Size 0 or a null buffer gives Truncated with the need still reported ("ab" needs 3).
TEST(Utf16ToUtf8Bounded, NullEmptyAndLengths)
{
    char out[8];
    int written = -1;
    int64 needed = -1;
    std::fill(out, out + 8, kNarrowSentinel);
    EXPECT_EQ(Utf16ToUtf8Bounded(out, 8, nullptr, -1, &written, &needed),
              BoundedConversion::Complete);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(needed, 1);
    EXPECT_EQ(out[0], 0);

    EXPECT_EQ(Utf16ToUtf8Bounded(out, 8, L"abc", 2, &written, &needed),
              BoundedConversion::Complete);
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(Utf16ToUtf8Bounded(out, 8, L"abc", -1, &written, &needed),
              BoundedConversion::Complete);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(Utf16ToUtf8Bounded(out, 8, L"", -1, &written, &needed), BoundedConversion::Complete);
    EXPECT_STREQ(out, "");

    out[0] = kNarrowSentinel;
    EXPECT_EQ(Utf16ToUtf8Bounded(out, 0, L"", -1, &written, &needed), BoundedConversion::Truncated);
    EXPECT_EQ(out[0], kNarrowSentinel);
    EXPECT_EQ(Utf16ToUtf8Bounded(nullptr, 8, L"ab", -1, &written, &needed),
              BoundedConversion::Truncated);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(needed, 3);
}

} // namespace
