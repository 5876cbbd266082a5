/*
 * Checks AppendUtf8, which appends UTF-8 bytes to a DWString as UTF-16 units, and TestUtf8Codec, a
 * self-test run over a Utf8Codec table of four conversions. The append cases cover lengths of -1,
 * 0 and explicit counts, embedded zeros, surrogate pairs, replacement of bad bytes by 0xFFFD, null
 * input and growth. The self-test cases swap one conversion of the library codec for a faulty one
 * and expect -1 plus exactly one message.
 */
#include "Utf8Append.h"
#include "Utf8CodecSelfTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Units = std::vector<unsigned>;

// Widens each UTF-16 unit to unsigned so the result compares directly with the expected lists.
Units UnitsOf(const DWString& text)
{
    return Units(text.str(), text.str() + text.length());
}

TEST(AppendUtf8, AppendsTheUtf16Form)
{
    // A length of -1 reads up to the terminating zero. An explicit length counts bytes, so a zero
    // byte inside it is appended as unit 0, and a length of 0 appends nothing.
    const struct {
        const char* before;
        std::string utf8;
        int64 length;
        Units expected;
    } cases[] = {
        {"", "abc", -1, {'a', 'b', 'c'}},
        {"xy", "z\xC3\xA9", -1, {'x', 'y', 'z', 0xE9}},
        {"x", "abc", 2, {'x', 'a', 'b'}},
        {"x", "abc", 0, {'x'}},
        {"x", std::string("a\0b", 3), 3, {'x', 'a', 0, 'b'}},
        {"", "\xF0\x9F\x98\x80", -1, {0xD83D, 0xDE00}},
        {"q", "\xC3\x41\x80", -1, {'q', 0xFFFD, 'A', 0xFFFD}},
    };
    for (const auto& c : cases) {
        DWString text(c.before);
        AppendUtf8(text, c.utf8.data(), c.length);
        EXPECT_EQ(UnitsOf(text), c.expected) << c.before << " + " << c.utf8;
        // The appended text must stay zero-terminated at its new length.
        EXPECT_EQ(text.str()[text.length()], 0) << c.utf8;
    }
}

TEST(AppendUtf8, NullAppendsNothing)
{
    DWString text("keep");
    AppendUtf8(text, nullptr, -1);
    AppendUtf8(text, nullptr, 5);
    EXPECT_EQ(UnitsOf(text), (Units{'k', 'e', 'e', 'p'}));
}

TEST(AppendUtf8, GrowsWhenTheRoomLeftIsShort)
{
    // Alternating one-byte and three-byte characters makes the byte count differ from the unit
    // count. The second append checks that the text grown by the first still has its end in place.
    for (int count : {1, 7, 8, 63, 64, 65, 1000, 5000}) {
        DWString text("<");
        std::string utf8;
        Units expected{'<'};
        for (int i = 0; i < count; ++i) {
            utf8 += (i % 2) ? "\xE2\x82\xAC" : "a";
            expected.push_back((i % 2) ? 0x20AC : 'a');
        }
        AppendUtf8(text, utf8.c_str(), -1);
        AppendUtf8(text, ">", -1);
        expected.push_back('>');
        EXPECT_EQ(UnitsOf(text), expected) << count;
    }
}

TEST(Utf8CodecSelfTest, PassesAndLeavesTheReportAlone)
{
    DString report("before");
    // A passing self-test returns 0 and writes nothing to the report.
    EXPECT_EQ(TestUtf8Codec(report), 0);
    EXPECT_STREQ(report.str(), "before");
}

// Faults planted into the library's codec, one conversion at a time.
void DecodeDroppingEuro(DWString& out, const DString& text)
{
    LibraryUtf8Codec().assignUtf16(out, text);
    for (ptrdiff_t i = 0; i < out.length(); ++i) {
        if (out[i] == 0x20AC)
            out.data()[i] = L'?';
    }
}
// Counts assignUtf8 calls so the faulty encoder differs only from its second call. Each case
// resets it to 0.
int g_encodings = 0;
void EncodeDifferentlyAfterTheFirstTime(DString& out, const DWString& text)
{
    LibraryUtf8Codec().assignUtf8(out, text);
    if (g_encodings++ > 0)
        out.append(' ');
}
void AppendUtf8Nothing(DString&, const DWString&) {}
void AppendUtf16LosingTheLastUnit(DWString& out, const DString& text)
{
    LibraryUtf8Codec().appendUtf16(out, text);
    // Drops the last unit appended, so an appended text comes back one unit short.
    out.setLength(out.length() - 1);
}

TEST(Utf8CodecSelfTest, ABrokenConversionFailsWithItsMessage)
{
    const Utf8Codec& good = LibraryUtf8Codec();
    struct Case {
        const char* what;
        Utf8Codec codec;
        const char* message;
    } cases[] = {
        {"decoding", {good.assignUtf8, good.appendUtf8, DecodeDroppingEuro, good.appendUtf16},
         "Encode/Decode failed\r\n"},
        {"encoding again", {EncodeDifferentlyAfterTheFirstTime, good.appendUtf8, good.assignUtf16, good.appendUtf16},
         "Encode/Decode failed(2)\r\n"},
        {"appending to UTF-8", {good.assignUtf8, AppendUtf8Nothing, good.assignUtf16, good.appendUtf16},
         "UTF8 encode with append failed\r\n"},
        {"appending to UTF-16", {good.assignUtf8, good.appendUtf8, good.assignUtf16, AppendUtf16LosingTheLastUnit},
         "UTF8 encode with append failed\r\n"},
    };
    for (const Case& c : cases) {
        // Each case swaps in exactly one faulty function, so the message shows which check caught
        // it.
        g_encodings = 0;
        DString report("before: ");
        EXPECT_EQ(TestUtf8Codec(report, c.codec), -1) << c.what;
        // Only the first failure is reported.
        EXPECT_EQ(std::string(report.str()), std::string("before: ") + c.message) << c.what;
    }
}

} // namespace
