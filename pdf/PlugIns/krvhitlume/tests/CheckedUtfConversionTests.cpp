/*
 * Checks the checked UTF converters, which take source and target ranges as pointer-to-pointer
 * arguments, advance both past what they convert, and return a code: complete, source exhausted,
 * target exhausted or source illegal. Convert runs each call on exact-sized copies, so a sanitizer
 * sees any access outside them, and reports the code, the source units consumed and the units
 * written. Rows cover legal UTF-8 sequences, strict and lenient handling of surrogates, overlong
 * forms and values above U+10FFFF, input cut off at the end, full targets, and a round trip
 * through all six directions over many scalar values.
 */
#include "CheckedUtfConversions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One call's outcome: the result code, how many source units were consumed, and the units written.
template <typename From, typename To>
struct Outcome {
    int result;
    size_t consumed;
    std::vector<To> written;
};

// Runs converter over exactly source into a target of exactly room units (so that a sanitizer
// sees any access outside either).
template <typename From, typename To>
Outcome<From, To> Convert(int (*converter)(const From**, const From*, To**, To*, int),
                      const std::vector<From>& source, size_t room, int mode)
{
    // Copies, so both ranges end exactly where their data ends.
    std::vector<From> input(source);
    std::vector<To> target(room);
    const From* begin = input.data();
    To* out = target.data();
    // On a stop, begin and out are left at the start of the item that could not be converted, as
    // the rows show: 'A' then an illegal sequence gives consumed 1 and only 'A' written.
    const int result = converter(&begin, input.data() + input.size(), &out, target.data() + target.size(), mode);
    // Trims the target to the units actually written, so leftover zeroes never compare.
    target.resize(static_cast<size_t>(out - target.data()));
    return {result, static_cast<size_t>(begin - input.data()), target};
}

// Room for every row that is not about a full target.
const size_t kRoom = 16;

// True only for one whole, shortest-form sequence whose value is not a surrogate and is at most
// U+10FFFF; a lead byte without its trailing bytes, or with a non-trailing byte after it, fails.
TEST(CheckedUtf, LegalUtf8Sequences)
{
    struct Case {
        std::vector<uint8> bytes;
        bool legal;
    } cases[] = {
        {{0x41}, true},
        {{0xC3, 0xA9}, true},
        {{0xE0, 0x80, 0x80}, false}, // overlong
        {{0xE0, 0xA0, 0x80}, true},
        {{0xED, 0xA0, 0x80}, false}, // an encoded surrogate
        {{0xED, 0x9F, 0xBF}, true},
        {{0xF0, 0x80, 0x80, 0x80}, false},
        {{0xF0, 0x90, 0x80, 0x80}, true},
        {{0xF4, 0x8F, 0xBF, 0xBF}, true},
        {{0xF4, 0x90, 0x80, 0x80}, false}, // above U+10FFFF
        {{0xC0, 0x80}, false},
        {{0xC1, 0xBF}, false},
        {{0xF5, 0x80, 0x80, 0x80}, false},
        {{0xF8, 0x88, 0x80, 0x80, 0x80}, false},
        {{0x80}, false},
        {{0xC3}, false},             // ends before its trailing byte
        {{0xC3, 0x41}, false},
        {{0xE2, 0x82}, false},
    };
    for (const Case& c : cases) {
        const std::vector<uint8> bytes(c.bytes);
        EXPECT_EQ(IsLegalUTF8Sequence(bytes.data(), bytes.data() + bytes.size()), c.legal)
            << testing::PrintToString(c.bytes);
    }
    const uint8 one = 0x41;
    // An empty range, null ends included, is never legal and is not read.
    EXPECT_FALSE(IsLegalUTF8Sequence(&one, &one)); // empty: nothing is read
    EXPECT_FALSE(IsLegalUTF8Sequence(nullptr, nullptr));
}

// The converter stops before any item it cannot finish: a pair with one unit of room gives target
// exhausted with nothing consumed, and a cut-off sequence after 'A' gives source exhausted with
// consumed 1. From UTF-8, overlong, surrogate and out-of-range forms stay illegal in lenient mode
// too.
TEST(CheckedUtf, Utf8ToUtf16EdgeCases)
{
    struct Case {
        const char* what;
        std::vector<uint8> source;
        size_t room;
        int mode;
        int result;
        size_t consumed;
        std::vector<uint16> written;
    } cases[] = {
        {"ascii, two and three bytes", {0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}, kRoom, UtfStrict, UtfConversionComplete, 6, {0x41, 0xE9, 0x20AC}},
        {"four bytes become a pair", {0xF0, 0x9F, 0x98, 0x80}, 2, UtfStrict, UtfConversionComplete, 4, {0xD83D, 0xDE00}},
        {"a pair in a target of one", {0xF0, 0x9F, 0x98, 0x80}, 1, UtfStrict, UtfTargetExhausted, 0, {}},
        {"the target fills after A", {0x41, 0xF0, 0x9F, 0x98, 0x80}, 2, UtfStrict, UtfTargetExhausted, 1, {0x41}},
        {"ends after a lead byte", {0xC3}, kRoom, UtfStrict, UtfSourceExhausted, 0, {}},
        {"ends inside after A", {0x41, 0xE2, 0x82}, kRoom, UtfLenient, UtfSourceExhausted, 1, {0x41}},
        {"overlong, strict", {0x41, 0xE0, 0x80, 0x80}, kRoom, UtfStrict, UtfSourceIllegal, 1, {0x41}},
        {"overlong, lenient", {0xE0, 0x80, 0x80}, kRoom, UtfLenient, UtfSourceIllegal, 0, {}},
        {"encoded surrogate", {0xED, 0xA0, 0x80}, kRoom, UtfLenient, UtfSourceIllegal, 0, {}},
        {"above U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, kRoom, UtfStrict, UtfSourceIllegal, 0, {}},
        {"stray trailing byte", {0x80, 0x41}, kRoom, UtfLenient, UtfSourceIllegal, 0, {}},
        {"largest value", {0xF4, 0x8F, 0xBF, 0xBF}, kRoom, UtfStrict, UtfConversionComplete, 4, {0xDBFF, 0xDFFF}},
        {"empty", {}, kRoom, UtfStrict, UtfConversionComplete, 0, {}},
    };
    for (const Case& c : cases) {
        const auto outcome = Convert(ConvertUTF8toUTF16, c.source, c.room, c.mode);
        EXPECT_EQ(outcome.result, c.result) << c.what;
        EXPECT_EQ(outcome.consumed, c.consumed) << c.what;
        EXPECT_EQ(outcome.written, c.written) << c.what;
    }
}

// Strict mode stops at any unpaired surrogate; lenient writes it as its own three-byte sequence
// and goes on. Swapped units in lenient mode write the low one, then stop at the high one left at
// the end with source exhausted, consumed 1. A pair never goes out partly: three bytes of room
// give target exhausted, consumed 0.
TEST(CheckedUtf, Utf16ToUtf8Surrogates)
{
    struct Case {
        const char* what;
        std::vector<uint16> source;
        size_t room;
        int mode;
        int result;
        size_t consumed;
        std::vector<uint8> written;
    } cases[] = {
        {"a pair", {0xD83D, 0xDE00}, kRoom, UtfStrict, UtfConversionComplete, 2, {0xF0, 0x9F, 0x98, 0x80}},
        {"a pair in three bytes", {0xD83D, 0xDE00}, 3, UtfStrict, UtfTargetExhausted, 0, {}},
        {"lone low, strict", {0x41, 0xDE00}, kRoom, UtfStrict, UtfSourceIllegal, 1, {0x41}},
        {"lone low, lenient", {0xDE00}, kRoom, UtfLenient, UtfConversionComplete, 1, {0xED, 0xB8, 0x80}},
        {"high then no low, strict", {0xD83D, 0x41}, kRoom, UtfStrict, UtfSourceIllegal, 0, {}},
        {"high then no low, lenient", {0xD83D, 0x41}, kRoom, UtfLenient, UtfConversionComplete, 2, {0xED, 0xA0, 0xBD, 0x41}},
        {"swapped, strict", {0xDE00, 0xD83D}, kRoom, UtfStrict, UtfSourceIllegal, 0, {}},
        {"swapped, lenient", {0xDE00, 0xD83D}, kRoom, UtfLenient, UtfSourceExhausted, 1, {0xED, 0xB8, 0x80}},
        {"high at the end", {0x41, 0xD83D}, kRoom, UtfStrict, UtfSourceExhausted, 1, {0x41}},
        {"one to three bytes", {0x7F, 0x80, 0x7FF, 0x800, 0xFFFF}, kRoom, UtfStrict, UtfConversionComplete, 5,
         {0x7F, 0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF}},
    };
    for (const Case& c : cases) {
        const auto outcome = Convert(ConvertUTF16toUTF8, c.source, c.room, c.mode);
        EXPECT_EQ(outcome.result, c.result) << c.what;
        EXPECT_EQ(outcome.consumed, c.consumed) << c.what;
        EXPECT_EQ(outcome.written, c.written) << c.what;
    }
}

// From UTF-32, strict stops at surrogates and values above U+10FFFF; lenient puts U+FFFD in their
// place, one unit in UTF-16 or three bytes in UTF-8. Each row runs through both converters, which
// must agree on the code and the units consumed.
TEST(CheckedUtf, Utf32ValuesOutsideUnicode)
{
    struct Case {
        const char* what;
        std::vector<uint32> source;
        size_t room;
        int mode;
        int result;
        size_t consumed;
        std::vector<uint16> utf16;
        std::vector<uint8> utf8;
    } cases[] = {
        {"above U+10FFFF, strict", {0x41, 0x110000}, kRoom, UtfStrict, UtfSourceIllegal, 1, {0x41}, {0x41}},
        {"above U+10FFFF, lenient", {0x110000}, kRoom, UtfLenient, UtfConversionComplete, 1, {0xFFFD}, {0xEF, 0xBF, 0xBD}},
        {"surrogate, strict", {0xD800}, kRoom, UtfStrict, UtfSourceIllegal, 0, {}, {}},
        {"surrogate, lenient", {0xDFFF}, kRoom, UtfLenient, UtfConversionComplete, 1, {0xFFFD}, {0xEF, 0xBF, 0xBD}},
        {"largest value", {0x10FFFF}, kRoom, UtfStrict, UtfConversionComplete, 1, {0xDBFF, 0xDFFF}, {0xF4, 0x8F, 0xBF, 0xBF}},
        {"no room", {0x41}, 0, UtfStrict, UtfTargetExhausted, 0, {}, {}},
    };
    for (const Case& c : cases) {
        const auto to16 = Convert(ConvertUTF32toUTF16, c.source, c.room, c.mode);
        EXPECT_EQ(to16.result, c.result) << c.what;
        EXPECT_EQ(to16.consumed, c.consumed) << c.what;
        EXPECT_EQ(to16.written, c.utf16) << c.what;
        const auto to8 = Convert(ConvertUTF32toUTF8, c.source, c.room, c.mode);
        EXPECT_EQ(to8.result, c.result) << c.what;
        EXPECT_EQ(to8.consumed, c.consumed) << c.what;
        EXPECT_EQ(to8.written, c.utf8) << c.what;
    }
    // A value that needs a pair does not fit one unit, so nothing is consumed.
    const auto pairInOne = Convert(ConvertUTF32toUTF16, std::vector<uint32>{0x1F600}, 1, UtfStrict);
    EXPECT_EQ(pairInOne.result, UtfTargetExhausted);
    EXPECT_EQ(pairInOne.consumed, 0u);
}

// A UTF-16 pair becomes one value; a lone low surrogate is illegal in strict mode and passes
// through unchanged in lenient mode, and a high one at the end gives source exhausted. From UTF-8,
// one unit of room takes 'A' and stops before 'B', so consumed is 1.
TEST(CheckedUtf, ToUtf32)
{
    const auto fromPair = Convert(ConvertUTF16toUTF32, std::vector<uint16>{0x41, 0xD83D, 0xDE00}, kRoom, UtfStrict);
    EXPECT_EQ(fromPair.result, UtfConversionComplete);
    EXPECT_EQ(fromPair.written, (std::vector<uint32>{0x41, 0x1F600}));
    const auto loneStrict = Convert(ConvertUTF16toUTF32, std::vector<uint16>{0xDC00}, kRoom, UtfStrict);
    EXPECT_EQ(loneStrict.result, UtfSourceIllegal);
    const auto loneLenient = Convert(ConvertUTF16toUTF32, std::vector<uint16>{0xDC00}, kRoom, UtfLenient);
    EXPECT_EQ(loneLenient.written, (std::vector<uint32>{0xDC00}));
    const auto highAtEnd = Convert(ConvertUTF16toUTF32, std::vector<uint16>{0xD800}, kRoom, UtfLenient);
    EXPECT_EQ(highAtEnd.result, UtfSourceExhausted);

    const auto fromUtf8 = Convert(ConvertUTF8toUTF32, std::vector<uint8>{0xF0, 0x9F, 0x98, 0x80, 0x41}, kRoom, UtfStrict);
    EXPECT_EQ(fromUtf8.result, UtfConversionComplete);
    EXPECT_EQ(fromUtf8.written, (std::vector<uint32>{0x1F600, 0x41}));
    const auto full = Convert(ConvertUTF8toUTF32, std::vector<uint8>{0x41, 0x42}, 1, UtfStrict);
    EXPECT_EQ(full.result, UtfTargetExhausted);
    EXPECT_EQ(full.consumed, 1u);
    const auto illegal = Convert(ConvertUTF8toUTF32, std::vector<uint8>{0xED, 0xA0, 0x80}, kRoom, UtfLenient);
    EXPECT_EQ(illegal.result, UtfSourceIllegal);
}

TEST(CheckedUtf, ScalarValuesRoundTrip)
{
    // Every value below U+10000 but the surrogates, then a spread of the others and the last.
    std::vector<uint32> values;
    // Steps by 1 below U+10000 and by 61 above it, skipping the surrogates that strict mode
    // rejects; the step does not land on U+10FFFF, so it is added after the loop.
    for (uint32 v = 0; v <= 0x10FFFF; v += v < 0x10000 ? 1 : 61) {
        if (v < 0xD800 || v > 0xDFFF)
            values.push_back(v);
    }
    values.push_back(0x10FFFF);
    // Four bytes or two units per value is the most any value needs, so target exhausted cannot
    // happen here.
    const auto utf8 = Convert(ConvertUTF32toUTF8, values, values.size() * 4, UtfStrict);
    ASSERT_EQ(utf8.result, UtfConversionComplete);
    const auto utf16 = Convert(ConvertUTF8toUTF16, utf8.written, values.size() * 2, UtfStrict);
    ASSERT_EQ(utf16.result, UtfConversionComplete);
    const auto utf32 = Convert(ConvertUTF16toUTF32, utf16.written, values.size(), UtfStrict);
    ASSERT_EQ(utf32.result, UtfConversionComplete);
    EXPECT_TRUE(utf32.written == values);
    // The room is exactly the size of the first UTF-8 result, so equal output shows both routes
    // give the same bytes.
    const auto back8 = Convert(ConvertUTF16toUTF8, utf16.written, utf8.written.size(), UtfStrict);
    const auto back32 = Convert(ConvertUTF8toUTF32, back8.written, values.size(), UtfStrict);
    EXPECT_TRUE(back8.written == utf8.written);
    EXPECT_TRUE(back32.written == values);
    const auto back16 = Convert(ConvertUTF32toUTF16, values, utf16.written.size(), UtfStrict);
    EXPECT_TRUE(back16.written == utf16.written);
}

} // namespace
