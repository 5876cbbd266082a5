// DString32: the UTF-32 work string and its UTF-8 decoding.
#include "DString.h"
#include "DString32.h"
#include "MemoryExceptions.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Builds a byte string from numeric values, so invalid UTF-8 can be written without escapes.
std::string Bytes(std::initializer_list<unsigned> bytes)
{
    std::string s;
    for (unsigned b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

// Collects the code units up to length, for comparing with expected values.
std::vector<uint32> Points(const DString32& s)
{
    std::vector<uint32> v;
    for (int64 i = 0; i < s.length(); ++i)
        v.push_back(static_cast<uint32>(s.str()[i]));
    return v;
}

// The replacement passed in the first decoding of each case.
const uint32 R = 0xFFFD;

// clean is what appendUtf8 must return: false whenever some sequence had to be replaced.
struct Case {
    const char* name;
    std::string bytes;
    std::vector<uint32> withReplacement; // replacement U+FFFD
    std::vector<uint32> dropped;         // replacement 0
    bool clean;
};

TEST(DString32AppendUtf8, TableOfTexts)
{
    // A high surrogate directly followed by a low surrogate, each encoded as three bytes, combines
    // into one code point, and a lone half gives one replacement. Invalid lead and continuation
    // bytes give one replacement each, and a truncated sequence at the end gives a single one.
    // With replacement 0, bad input is dropped instead of written as a 0 unit.
    const std::vector<Case> cases = {
        {"empty", "", {}, {}, true},
        {"ascii", "ab", {0x61, 0x62}, {0x61, 0x62}, true},
        {"all lengths", Bytes({0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}),
         {0xE9, 0x20AC, 0x1F600}, {0xE9, 0x20AC, 0x1F600}, true},
        {"encoded pair combined", Bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}), {0x1F600},
         {0x1F600}, true},
        {"lone high then text", Bytes({0xED, 0xA0, 0xBD, 0x41}), {R, 0x41}, {0x41}, false},
        {"lone high then a BMP character", Bytes({0xED, 0xA0, 0xBD, 0xC3, 0xA9}), {R, 0xE9},
         {0xE9}, false},
        {"lone high at the end", Bytes({0xED, 0xA0, 0xBD}), {R}, {}, false},
        {"lone low", Bytes({0x41, 0xED, 0xB8, 0x80}), {0x41, R}, {0x41}, false},
        {"two highs then a low", Bytes({0xED, 0xA0, 0xBD, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}),
         {R, 0x1F600}, {0x1F600}, false},
        {"high then invalid byte", Bytes({0xED, 0xA0, 0xBD, 0xFF, 0x41}), {R, R, 0x41}, {0x41},
         false},
        {"C3 41", Bytes({0xC3, 0x41}), {R, 0x41}, {0x41}, false},
        {"C3 28 (invalid, rest kept)", Bytes({0x61, 0xC3, 0x28, 0x62}), {0x61, R, 0x28, 0x62},
         {0x61, 0x28, 0x62}, false},
        {"stray continuation", Bytes({0x80, 0x41}), {R, 0x41}, {0x41}, false},
        {"truncated at the end: one replacement", Bytes({0x41, 0xF0, 0x9F, 0x98}), {0x41, R},
         {0x41}, false},
        {"overlong", Bytes({0xC0, 0xAF}), {R, R}, {}, false},
        {"above 10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80}), {R, R, R, R}, {}, false},
        {"five bytes", Bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), {R, R, R, R, R}, {}, false},
        {"10FFFF", Bytes({0xF4, 0x8F, 0xBF, 0xBF}), {0x10FFFF}, {0x10FFFF}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DString32 a;
        EXPECT_EQ(a.appendUtf8(c.bytes.data(), static_cast<ptrdiff_t>(c.bytes.size()), R), c.clean);
        EXPECT_EQ(Points(a), c.withReplacement);
        DString32 b;
        EXPECT_EQ(b.appendUtf8(c.bytes.data(), static_cast<ptrdiff_t>(c.bytes.size()), 0), c.clean);
        EXPECT_EQ(Points(b), c.dropped);
        // The buffer stays zero-terminated just past the last code unit.
        if (b.length() > 0) {
            EXPECT_EQ(b.str()[b.length()], 0u);
        }
    }
}

TEST(DString32AppendUtf8, NulTerminatedFormAndNull)
{
    DString32 s;
    // Without a length, the text is read up to its terminating zero.
    EXPECT_TRUE(s.appendUtf8("abc"));
    // A null text with length -1 appends nothing and still counts as clean.
    EXPECT_TRUE(s.appendUtf8(nullptr, -1, R));
    EXPECT_EQ(s.length(), 3);
    // The invalid byte makes the call return false. Nothing is appended, so this form drops bad
    // input.
    EXPECT_FALSE(s.appendUtf8("\xFF"));
    EXPECT_EQ(s.length(), 3);
}

TEST(DString32, GrowthAndMembers)
{
    DString32 s;
    EXPECT_EQ(s.capacity(), 2048); // room for the writer's work from the start
    // maxLength is one less than capacity, leaving room for the terminator.
    EXPECT_EQ(s.maxLength(), 2047);
    EXPECT_EQ(s.length(), 0);
    EXPECT_EQ(s.str()[0], 0u);
    EXPECT_EQ(s.at(0), 0u);
    std::vector<int64> capacities;
    // 5000 appends double the capacity from 2048 to 4096 and then to 8192.
    for (int i = 0; i < 5000; ++i) {
        s.append(static_cast<char32_t>(0x1F600 + i % 5));
        if (capacities.empty() || capacities.back() != s.capacity())
            capacities.push_back(s.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int64>{2048, 4096, 8192}));
    EXPECT_EQ(s.length(), 5000);
    EXPECT_EQ(s.at(1), static_cast<char32_t>(0x1F601));
    // at gives 0 outside 0 to length - 1 instead of failing.
    EXPECT_EQ(s.at(5000), 0u);
    EXPECT_EQ(s.at(-1), 0u);
    // blankAt writes a space at the index.
    s.blankAt(1);
    EXPECT_EQ(s.at(1), U' ');
    s.blankAt(5000);
    s.clear();
    EXPECT_EQ(s.length(), 0);
    EXPECT_EQ(s.str()[0], 0u);
    // The 8192-unit buffer grows to 16384 units, twice its size.
    s.reserve(10000);
    EXPECT_EQ(s.capacity(), 16384);
    EXPECT_EQ(s.maxLength(), 16383);
}

TEST(DString32, ResetCapacityDiscardsTheTextAndKeepsALargeEnoughBuffer)
{
    struct Case {
        int64 n;
        int64 capacity;
    };
    // From the 2048-unit start: a buffer larger than n + 1 stays; else it grows by the string
    // rule (n >= 64).
    const Case cases[] = {{0, 2048}, {100, 2048}, {2047, 4096}, {2048, 4096}, {5000, 5001}, {-3, 2048}};
    // 2047 needs 2048 units with the terminator, and the 2048 buffer is not larger than that, so
    // it doubles to 4096. 5000 gets exactly n + 1 = 5001, and -3 keeps the buffer.
    for (const Case& c : cases) {
        DString32 s;
        s.appendUtf8("text");
        // The text is discarded whether or not the buffer grows.
        s.resetCapacity(c.n);
        EXPECT_EQ(s.capacity(), c.capacity) << c.n;
        EXPECT_EQ(s.maxLength(), c.capacity - 1) << c.n;
        EXPECT_EQ(s.length(), 0) << c.n;
        EXPECT_EQ(s.str()[0], 0u) << c.n;
        s.appendUtf8("ok");
        EXPECT_EQ(s.at(1), U'k') << c.n;
    }
    DString32 s;
    // Half the int64 maximum units cannot be allocated, so the reset throws allocator_bad_alloc.
    EXPECT_THROW(s.resetCapacity(std::numeric_limits<int64>::max() / 2), allocator_bad_alloc);
    s.appendUtf8("after"); // a failed reset leaves a usable, empty string
    EXPECT_EQ(s.length(), 5);
}

TEST(DString32, ReserveKeepsTheText)
{
    DString32 s;
    s.appendUtf8("hello");
    // 3000 units plus the terminator exceed 2048, so capacity doubles once to 4096 and the 5
    // characters stay.
    s.reserve(3000);
    EXPECT_EQ(s.capacity(), 4096);
    EXPECT_EQ(s.length(), 5);
    EXPECT_EQ(s.at(4), U'o');
    // Impossible sizes throw allocator_bad_alloc, and the text survives both attempts.
    EXPECT_THROW(s.reserve(std::numeric_limits<int64>::max()), allocator_bad_alloc);
    EXPECT_THROW(s.reserve(std::numeric_limits<int64>::max() / 2), allocator_bad_alloc);
    EXPECT_EQ(s.length(), 5);
}

TEST(DString32, ToUtf8EncodesAndSkipsTooLargeValues)
{
    DString32 s;
    // The input holds A, U+00E9 and an encoded surrogate pair that decodes to U+1F600.
    s.appendUtf8(Bytes({0x41, 0xC3, 0xA9, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}).c_str());
    // 0x110000 is one past the highest code point.
    s.append(static_cast<char32_t>(0x110000));
    s.append(U'z');
    DString out("old");
    // toUtf8 replaces out's old contents and writes U+1F600 as one four-byte sequence. It omits
    // the 0x110000 unit, so z follows directly.
    s.toUtf8(out);
    EXPECT_EQ(std::string(out.str(), static_cast<size_t>(out.length())),
              Bytes({0x41, 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80, 0x7A}));
}

} // namespace
