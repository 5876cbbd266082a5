// DWString: growth, construction, assignment, appending and in-place edits.
#include "DWString.h"
#include "MemoryExceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// Copies exactly length() units so embedded NULs are compared too.
std::wstring Text(const DWString& s)
{
    return std::wstring(s.str(), static_cast<size_t>(s.length()));
}

// Checks after each operation: a terminator after the text, a non-negative length within
// maxLength, and maxLength one below capacity.
void ExpectInvariants(const DWString& s)
{
    EXPECT_EQ(s.str()[s.length()], 0);
    EXPECT_GE(s.length(), 0);
    EXPECT_LE(s.length(), s.maxLength());
    EXPECT_EQ(s.maxLength(), s.capacity() - 1);
}

// ---- Construction and growth ----

TEST(DWStringGrowth, ConstructorCapacities)
{
    struct Case {
        const char* name;
        DWString (*make)();
        ptrdiff_t capacity;
    };
    // Capacity depends on how the string is built. The default gets 256, and size requests round
    // up (0 and 126 to 128, 127 to 256, 600 to 1024) while 5000 gets exactly 5001. Empty or null
    // wide text gets 2048, wide text of up to 127 units fits 128, and 200 UTF-8 bytes get 256.
    const std::vector<Case> cases = {
        {"default", [] { return DWString(); }, 256},
        {"capacity 0", [] { return DWString(static_cast<ptrdiff_t>(0)); }, 128},
        {"capacity 126", [] { return DWString(static_cast<ptrdiff_t>(126)); }, 128},
        {"capacity 127", [] { return DWString(static_cast<ptrdiff_t>(127)); }, 256},
        {"capacity 600", [] { return DWString(static_cast<ptrdiff_t>(600)); }, 1024},
        {"capacity 5000", [] { return DWString(static_cast<ptrdiff_t>(5000)); }, 5001},
        {"empty wide text", [] { return DWString(L""); }, 2048},
        {"null wide text", [] { return DWString(static_cast<const wchar_t*>(nullptr)); }, 2048},
        {"short wide text", [] { return DWString(L"abc"); }, 128},
        {"127-unit wide text", [] { return DWString(std::wstring(127, L'x').c_str()); }, 128},
        {"128-unit wide text", [] { return DWString(std::wstring(128, L'x').c_str()); }, 256},
        {"empty UTF-8 text", [] { return DWString(""); }, 128},
        {"200-byte UTF-8 text", [] { return DWString(std::string(200, 'x').c_str()); }, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DWString s = c.make();
        // (copy elision keeps the capacity the constructor gave)
        EXPECT_EQ(s.capacity(), c.capacity);
        ExpectInvariants(s);
    }
}

TEST(DWStringGrowth, DefaultHasMaxLength255AndEmptyTextHas2047)
{
    DWString s;
    EXPECT_EQ(s.maxLength(), 255);
    EXPECT_EQ(s.length(), 0);
    EXPECT_EQ(s.str()[0], 0);
    const DWString e(L"");
    EXPECT_EQ(e.maxLength(), 2047);
    // Copying the default, empty string gives 2048, like empty wide text, not the original's 256.
    const DWString copyOfEmpty(s);
    EXPECT_EQ(copyOfEmpty.capacity(), 2048);
}

TEST(DWStringGrowth, OneUnitAppendsGoDoublingThroughTheBands)
{
    DWString s;
    std::vector<ptrdiff_t> capacities;
    // Appends 9000 units one at a time, recording each capacity change: 256 becomes 512 at the
    // 256th unit, 512 becomes 2048 at the 512th, and the block then doubles up to 16384.
    for (int i = 0; i < 9000; ++i) {
        s.append(static_cast<wchar_t>(L'a' + i % 26));
        if (capacities.empty() || capacities.back() != s.capacity())
            capacities.push_back(s.capacity());
        if (i == 255) {
            EXPECT_EQ(s.capacity(), 512); // 256 units
        }
        if (i == 511) {
            EXPECT_EQ(s.capacity(), 2048); // the 512th unit
        }
    }
    EXPECT_EQ(capacities, (std::vector<ptrdiff_t>{256, 512, 2048, 4096, 8192, 16384}));
    ExpectInvariants(s);
    // Re-reads all 9000 units to confirm every move copied the text intact.
    for (int i = 0; i < 9000; ++i)
        ASSERT_EQ(s.str()[i], static_cast<wchar_t>(L'a' + i % 26));
}

TEST(DWStringGrowth, ReserveAndTryReserve)
{
    DWString s(L"abc");
    EXPECT_EQ(s.capacity(), 128);
    // reserve takes a length and keeps the block while that length plus NUL fits: 10 stays in 128,
    // while 128 needs 129 units and moves to 256 with "abc" kept.
    s.reserve(10);
    EXPECT_EQ(s.capacity(), 128);
    s.reserve(127); // 127 is not below maxLength: 128 units, already there
    EXPECT_EQ(s.capacity(), 128);
    s.reserve(128);
    EXPECT_EQ(s.capacity(), 256);
    EXPECT_EQ(Text(s), L"abc");
    // tryReserve follows the same sizing and returns true: 255 fits 256, and 600 rounds up to
    // 1024.
    EXPECT_TRUE(s.tryReserve(255));
    EXPECT_EQ(s.capacity(), 256);
    EXPECT_TRUE(s.tryReserve(600));
    EXPECT_EQ(s.capacity(), 1024);
    EXPECT_EQ(Text(s), L"abc");
    ExpectInvariants(s);
}

TEST(DWStringGrowth, ClearAndReserveEmptiesAndReplacesAtEqualCapacity)
{
    DWString s(L"abc");
    // clearAndReserve empties the text every time and keeps the block only while it stays larger
    // than the request plus one unit: 10 keeps 128, and 254 keeps 256.
    s.clearAndReserve(10);
    EXPECT_EQ(s.capacity(), 128);
    EXPECT_EQ(Text(s), L"");
    s.assign(L"abc");
    s.clearAndReserve(127); // capacity 128 is not greater than 128: replaced
    EXPECT_EQ(s.capacity(), 256);
    EXPECT_EQ(s.length(), 0);
    s.clearAndReserve(254);
    EXPECT_EQ(s.capacity(), 256);
    ExpectInvariants(s);
}

TEST(DWStringGrowth, SizeOverflowThrowsOrFails)
{
    DWString s(L"keep");
    // huge and huge - 1 cannot hold the extra NUL unit, and huge / 2 fits as a unit count but not
    // once multiplied by the wchar_t size. reserve and clearAndReserve throw allocator_bad_alloc,
    // while tryReserve returns false.
    const ptrdiff_t huge = std::numeric_limits<ptrdiff_t>::max();
    EXPECT_THROW(s.reserve(huge), allocator_bad_alloc);
    EXPECT_THROW(s.reserve(huge - 1), allocator_bad_alloc);
    EXPECT_THROW(s.reserve(huge / 2), allocator_bad_alloc); // bytes overflow
    EXPECT_FALSE(s.tryReserve(huge));
    EXPECT_FALSE(s.tryReserve(huge / 2));
    EXPECT_THROW(s.clearAndReserve(huge), allocator_bad_alloc);
    EXPECT_THROW(s.clearAndReserve(huge / 2), allocator_bad_alloc);
    EXPECT_EQ(Text(s), L"keep"); // unchanged by every failure
    ExpectInvariants(s);
}

// ---- Assignment ----

TEST(DWStringAssign, Forms)
{
    DWString s(L"start");
    s.assign(L"next");
    EXPECT_EQ(Text(s), L"next");
    // Assigning its own pointer keeps the text; a null pointer empties it.
    s.assign(s.str());
    EXPECT_EQ(Text(s), L"next");
    s.assign(static_cast<const wchar_t*>(nullptr));
    EXPECT_EQ(Text(s), L"");
    s = L"value";
    EXPECT_EQ(Text(s), L"value");
    s.assign(L"abcdef", 3);
    EXPECT_EQ(Text(s), L"abc");
    s.assign(s.str() + 1, -1); // a tail of the own text
    EXPECT_EQ(Text(s), L"bc");
    DWString other(L"other");
    s = other;
    EXPECT_EQ(Text(s), L"other");
    // Self-assignment leaves the text untouched.
    s = s;
    EXPECT_EQ(Text(s), L"other");
    ExpectInvariants(s);
}

TEST(DWStringAssign, UnitsKeepNulsAndTrimRightRecomputes)
{
    DWString s;
    const wchar_t units[] = {L'a', 0, L'b'};
    // assignUnits copies all 3 units including the inner NUL, so length is 3; trimRight then
    // yields length 1 and "a".
    s.assignUnits(units, 3);
    EXPECT_EQ(s.length(), 3);
    EXPECT_EQ(s.str()[2], L'b');
    EXPECT_EQ(s.trimRight(), 1);
    EXPECT_EQ(Text(s), L"a");
    s.assignUnits(nullptr, 3);
    EXPECT_EQ(s.length(), 0);
    s.assign(L"xyz");
    s.assignUnits(s.str() + 1, 2); // from the own block
    EXPECT_EQ(Text(s), L"yz");
    const std::wstring longUnits(700, L'q');
    s.assignUnits(longUnits.c_str(), 700);
    EXPECT_EQ(s.length(), 700);
    EXPECT_EQ(s.capacity(), 2048); // grown unit by unit: 256, 512, 2048
}

TEST(DWStringAssign, SetLengthClampsAndClearKeepsTheBuffer)
{
    DWString s(L"abcdef");
    // setLength clamps: negative values to 0, values beyond maxLength to maxLength.
    s.setLength(3);
    EXPECT_EQ(Text(s), L"abc");
    s.setLength(-4);
    EXPECT_EQ(s.length(), 0);
    s.setLength(100000);
    EXPECT_EQ(s.length(), s.maxLength());
    const ptrdiff_t capacity = s.capacity();
    // clear only empties the text: the capacity stays and the first unit becomes the terminator.
    s.clear();
    EXPECT_EQ(s.capacity(), capacity);
    EXPECT_EQ(s.str()[0], 0);
}

// ---- Appending ----

TEST(DWStringAppend, CharAndAsciiDoNotSignExtend)
{
    DWString s;
    // A char with the high bit set must become unit 0xE9, not a sign-extended value. appendAscii
    // maps bytes 0x80 and 0xFF the same way and ignores null.
    s.append(static_cast<char>(0xE9));
    ASSERT_EQ(s.length(), 1);
    EXPECT_EQ(static_cast<uint32_t>(s.str()[0]), 0xE9u);
    s.appendAscii("\x80\xFF" "A");
    ASSERT_EQ(s.length(), 4);
    EXPECT_EQ(static_cast<uint32_t>(s.str()[1]), 0x80u);
    EXPECT_EQ(static_cast<uint32_t>(s.str()[2]), 0xFFu);
    EXPECT_EQ(s.str()[3], L'A');
    s.appendAscii(nullptr);
    EXPECT_EQ(s.length(), 4);
}

TEST(DWStringAppend, AppendAsciiGrowsLikeSingleAppends)
{
    DWString a;
    DWString b;
    const std::string text(700, 'k');
    // appendAscii of 700 bytes must end at the same capacity as 700 single appends, so it grows
    // through the same steps.
    a.appendAscii(text.c_str());
    for (char c : text)
        b.append(c);
    EXPECT_EQ(a.capacity(), b.capacity());
    EXPECT_EQ(Text(a), Text(b));
}

TEST(DWStringAppend, TextsNumbersAndStreaming)
{
    DWString s;
    // A count takes that many units, a null pointer with any count and an empty text with -1 add
    // nothing, and integers are written in decimal; a null pointer through << adds nothing either.
    s.append(L"abc", 2);
    s.append(L"xyz");
    s.append(static_cast<const wchar_t*>(nullptr), 4);
    s.append(L"", -1);
    s << L"-" << 42 << L"/" << -7 << static_cast<const wchar_t*>(nullptr);
    EXPECT_EQ(Text(s), L"abxyz-42/-7");
    // The most negative int must come out in full as -2147483648.
    s.append(std::numeric_limits<int>::min());
    EXPECT_EQ(Text(s), L"abxyz-42/-7-2147483648");
    ExpectInvariants(s);
}

TEST(DWStringAppend, LongTextAsksForMaxLengthPlusNeed)
{
    DWString s(L"ab");
    const std::wstring text(300, L'z');
    s.append(text.c_str(), -1);
    // maxLength 127 + length 2 + 300 = 429 -> 430 units -> GrowCapacity(128, 430) = 430.
    EXPECT_EQ(s.capacity(), 430);
    EXPECT_EQ(s.length(), 302);
    ExpectInvariants(s);
}

TEST(DWStringAppend, OwnTextSurvivesGrowth)
{
    DWString s(L"abcdefgh");
    // Six self-appends double 8 units to 512 (8 * 64), each time with the string's own block as
    // the source while it grows.
    for (int i = 0; i < 6; ++i)
        s.append(s.str(), s.length());
    EXPECT_EQ(s.length(), 8 * 64);
    for (ptrdiff_t i = 0; i < s.length(); ++i)
        ASSERT_EQ(s.str()[i], static_cast<wchar_t>(L'a' + i % 8));
    // Inserting its own tail from offset 2 (510 units) at position 1 gives 512 + 510 = 1022 units,
    // and the unit after 'a' is then 'c'.
    s.insert(s.str() + 2, 1);
    EXPECT_EQ(s.length(), 8 * 64 * 2 - 2);
    EXPECT_EQ(s.str()[1], L'c');
}

// ---- Editing ----

TEST(DWStringEdit, TableOfEdits)
{
    // Each row starts a fresh string, applies one edit and checks result and invariants.
    // replaceAll scans left to right without rescanning what it inserted, so "a" to "aa" ends and
    // "aaaa" with "aa" to "b" gives "bb". replaceChar to 0 deletes the unit. translateChars
    // applies its pairs in turn, so a to b then b to z turns "abc" into "zzc", and a missing or
    // null target deletes.
    struct Case {
        const char* name;
        const wchar_t* start;
        void (*edit)(DWString&);
        const wchar_t* result;
    };
    // Trimming treats space, tab, CR, LF, VT and FF as white space. collapseWhiteSpace drops
    // leading white space and turns each later run into one space, padTo only lengthens, and
    // toLower and toUpper change ASCII letters only.
    const std::vector<Case> cases = {
        {"truncate -3", L"abcdef", [](DWString& s) { s.truncate(-3); }, L"abc"},
        {"truncate -10", L"abc", [](DWString& s) { s.truncate(-10); }, L""},
        {"truncate 10", L"abc", [](DWString& s) { s.truncate(10); }, L"abc"},
        {"truncate 1", L"abc", [](DWString& s) { s.truncate(1); }, L"a"},
        {"truncate min", L"abc",
         [](DWString& s) { s.truncate(std::numeric_limits<ptrdiff_t>::min()); }, L""},
        {"insert at 1", L"abc", [](DWString& s) { s.insert(L"XY", 1); }, L"aXYbc"},
        {"insert at 0", L"abc", [](DWString& s) { s.insert(L"XY", 0); }, L"XYabc"},
        {"insert at 3", L"abc", [](DWString& s) { s.insert(L"XY", 3); }, L"abcXY"},
        {"insert beyond", L"abc", [](DWString& s) { s.insert(L"XY", 9); }, L"abcXY"},
        {"insert empty", L"abc", [](DWString& s) { s.insert(L"", 1); }, L"abc"},
        {"insert null", L"abc", [](DWString& s) { s.insert(nullptr, 1); }, L"abc"},
        {"remove middle", L"abcdef", [](DWString& s) { s.remove(1, 2); }, L"adef"},
        {"remove past end", L"abcdef", [](DWString& s) { s.remove(2, 100); }, L"ab"},
        {"remove negative pos", L"abcdef", [](DWString& s) { s.remove(-1, 2); }, L"abcdef"},
        {"remove at end", L"abcdef", [](DWString& s) { s.remove(6, 1); }, L"abcdef"},
        {"remove zero", L"abcdef", [](DWString& s) { s.remove(1, 0); }, L"abcdef"},
        {"replaceAll grows", L"banana", [](DWString& s) { s.replaceAll(L"a", L"aa"); },
         L"baanaanaa"},
        {"replaceAll removes", L"banana", [](DWString& s) { s.replaceAll(L"an", L""); }, L"ba"},
        {"replaceAll none", L"banana", [](DWString& s) { s.replaceAll(L"x", L"y"); }, L"banana"},
        {"replaceAll empty from", L"banana", [](DWString& s) { s.replaceAll(L"", L"y"); },
         L"banana"},
        {"replaceAll adjacent", L"aaaa", [](DWString& s) { s.replaceAll(L"aa", L"b"); }, L"bb"},
        {"replaceFirst", L"banana", [](DWString& s) { s.replaceFirst(L"an", L"AN"); }, L"bANana"},
        {"replaceChar", L"a-b-c", [](DWString& s) { s.replaceChar(L'-', L'+'); }, L"a+b+c"},
        {"replaceChar to 0 removes", L"a-b-c", [](DWString& s) { s.replaceChar(L'-', 0); },
         L"abc"},
        {"translateChars", L"abcab", [](DWString& s) { s.translateChars(L"ab", L"xy"); }, L"xycxy"},
        {"translateChars chained", L"abc", [](DWString& s) { s.translateChars(L"ab", L"bz"); },
         L"zzc"},
        {"translateChars delete", L"abcab", [](DWString& s) { s.translateChars(L"ab", L""); },
         L"c"},
        {"translateChars delete null", L"abcab",
         [](DWString& s) { s.translateChars(L"b", nullptr); }, L"aca"},
        {"translateChars empty from", L"abc", [](DWString& s) { s.translateChars(L"", L"x"); },
         L"abc"},
        {"trimLeft", L" \t\r\nab c ", [](DWString& s) { s.trimLeft(); }, L"ab c "},
        {"trimRight", L" ab c \x0B\x0C", [](DWString& s) { s.trimRight(); }, L" ab c"},
        {"trim", L"  ab  ", [](DWString& s) { s.trim(); }, L"ab"},
        {"trim blank", L" \t ", [](DWString& s) { s.trim(); }, L""},
        {"collapse", L"  a \t\n b  c  ", [](DWString& s) { s.collapseWhiteSpace(); }, L"a b c "},
        {"collapse none", L"abc", [](DWString& s) { s.collapseWhiteSpace(); }, L"abc"},
        {"padTo", L"ab", [](DWString& s) { s.padTo(5, L'.'); }, L"ab..."},
        {"padTo shorter", L"abcdef", [](DWString& s) { s.padTo(3, L'.'); }, L"abcdef"},
        {"toLower", L"AbC-Z", [](DWString& s) { s.toLower(); }, L"abc-z"},
        {"toUpper", L"aBc-z", [](DWString& s) { s.toUpper(); }, L"ABC-Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DWString s(c.start);
        c.edit(s);
        EXPECT_EQ(Text(s), std::wstring(c.result));
        ExpectInvariants(s);
    }
}

TEST(DWStringEdit, ReplaceAllWithPartsOfItself)
{
    // Both patterns point into s itself, yet the expected result is as if they were copied first:
    // each "ab" becomes "abab".
    DWString s(L"abab");
    s.replaceAll(s.str() + 2, s.str()); // from "ab", to "abab" (both inside s)
    EXPECT_EQ(Text(s), L"abababab");
}

TEST(DWStringEdit, ChangeCharReportsAChange)
{
    DWString s(L"abc");
    // changeChar returns whether any unit matched; with no match the text is unchanged.
    EXPECT_TRUE(s.changeChar(L'b', L'x'));
    EXPECT_FALSE(s.changeChar(L'q', L'x'));
    EXPECT_EQ(Text(s), L"axc");
}

TEST(DWStringEdit, CaseChangesOnlyAsciiLetters)
{
    std::wstring text;
    text.push_back(L'a');
    text.push_back(static_cast<wchar_t>(0xE4));
    text.push_back(L'z');
    DWString s(text.c_str());
    // toUpper and toLower leave U+00E4 as it is, so the round trip restores the text exactly.
    s.toUpper();
    EXPECT_EQ(s.str()[0], L'A');
    EXPECT_EQ(static_cast<uint32_t>(s.str()[1]), 0xE4u);
    EXPECT_EQ(s.str()[2], L'Z');
    s.toLower();
    EXPECT_EQ(Text(s), text);
}

TEST(DWStringEdit, MakeUpperUsesTheRunTimeUpperCasing)
{
    std::wstring text = L"abc xyz-09_";
    text.push_back(static_cast<wchar_t>(0xD83D)); // a lone surrogate stays as it is
    DWString s(text.c_str());
    // makeUpper must keep the length: letters turn upper case, while digits, punctuation and the
    // lone surrogate 0xD83D stay.
    s.makeUpper();
    std::wstring expected = L"ABC XYZ-09_";
    expected.push_back(static_cast<wchar_t>(0xD83D));
    EXPECT_EQ(Text(s), expected);
    EXPECT_EQ(s.length(), static_cast<ptrdiff_t>(expected.size()));
}

TEST(DWStringEdit, SwapByteOrderTwiceRestores)
{
    std::wstring text;
    for (unsigned u : {0x0041u, 0x20ACu, 0xD83Du, 0xFF00u})
        text.push_back(static_cast<wchar_t>(u));
    DWString s(text.c_str());
    // Swaps the two bytes of each unit as a 16-bit value: 0x20AC becomes 0xAC20 and 0xFF00 becomes
    // 0x00FF, and a second swap restores them.
    s.swapByteOrder();
    EXPECT_EQ(static_cast<uint32_t>(s.str()[0]), 0x4100u);
    EXPECT_EQ(static_cast<uint32_t>(s.str()[1]), 0xAC20u);
    EXPECT_EQ(static_cast<uint32_t>(s.str()[3]), 0x00FFu);
    s.swapByteOrder();
    EXPECT_EQ(Text(s), text);
}

TEST(DWStringEdit, InsertGrowsWhenNeeded)
{
    DWString s(L"ab");
    const std::wstring text(500, L'm');
    // Inserting 500 units into a 2-unit string forces growth, and the original 'b' ends up at
    // index 501.
    s.insert(text.c_str(), 1);
    EXPECT_EQ(s.length(), 502);
    EXPECT_EQ(s.str()[0], L'a');
    EXPECT_EQ(s.str()[1], L'm');
    EXPECT_EQ(s.str()[501], L'b');
    ExpectInvariants(s);
}

// ---- Access ----

TEST(DWStringAccess, CopyToFillsAndZeroes)
{
    const DWString s(L"abc");
    wchar_t out[6];
    // copyTo fills up to the buffer size; when the text is shorter the rest is zeroed, so out[5]
    // is 0.
    s.copyTo(out, 6);
    EXPECT_EQ(std::wstring(out), L"abc");
    EXPECT_EQ(out[5], 0);
    wchar_t exact[3] = {9, 9, 9};
    // A text as long as the buffer or longer gets no NUL: 3 units hold "abc", 2 units hold only
    // "ab", and a null buffer is ignored.
    s.copyTo(exact, 3);
    EXPECT_EQ(exact[0], L'a');
    EXPECT_EQ(exact[2], L'c'); // no NUL: the text fills the buffer
    wchar_t small[2];
    s.copyTo(small, 2);
    EXPECT_EQ(small[1], L'b');
    s.copyTo(nullptr, 3);
}

TEST(DWStringAccess, HelperFunctions)
{
    EXPECT_EQ(WideTextLength(nullptr), 0);
    EXPECT_EQ(WideTextLength(L"abcd"), 4);
    wchar_t buffer[8] = L"abcdef";
    // CopyUnits copes with overlapping ranges: copying 4 units one place right turns "abcdef" into
    // "aabcdf".
    CopyUnits(buffer + 1, buffer, 4); // overlapping
    EXPECT_EQ(std::wstring(buffer), L"aabcdf");
}

TEST(DWStringUtf8, AssignAsciiAndFallbacks)
{
    DWString s;
    // assignAscii succeeds only for 7-bit text and empties the string on failure, whether from a
    // UTF-8 sequence or a NUL inside the count.
    EXPECT_TRUE(s.assignAscii("plain", -1));
    EXPECT_EQ(Text(s), L"plain");
    EXPECT_FALSE(s.assignAscii("caf\xC3\xA9", -1));
    EXPECT_EQ(Text(s), L"");
    EXPECT_FALSE(s.assignAscii("a\0b", 3));
    EXPECT_EQ(s.length(), 0);
    EXPECT_TRUE(s.assignAscii("abc", 2));
    EXPECT_EQ(Text(s), L"ab");
    // assign from a null char pointer empties; assignUtf8 decodes 'x' plus C3 A9 into 2 units, the
    // second U+00E9.
    s.assign(static_cast<const char*>(nullptr), 4);
    EXPECT_EQ(Text(s), L"");
    s.assignUtf8("x\xC3\xA9", -1);
    EXPECT_EQ(s.length(), 2);
    EXPECT_EQ(static_cast<uint32_t>(s.str()[1]), 0xE9u);
}

TEST(DWStringUtf8, LongTextGrowsOnce)
{
    std::string text;
    // 2000 three-byte UTF-8 sequences (6000 bytes) decode to 2000 units of U+20AC, through both
    // assign and fromUtf8.
    for (int i = 0; i < 2000; ++i)
        text += "\xE2\x82\xAC";
    DWString s;
    s.assign(text.c_str(), -1);
    EXPECT_EQ(s.length(), 2000);
    for (ptrdiff_t i = 0; i < s.length(); ++i)
        ASSERT_EQ(static_cast<uint32_t>(s.str()[i]), 0x20ACu);
    ExpectInvariants(s);
    const DWString fromUtf8 = DWString::fromUtf8(text.c_str());
    EXPECT_EQ(fromUtf8.length(), 2000);
}

TEST(DWStringAccess, LastCharAndAssignFromItself)
{
    DWString s;
    // lastChar is 0 for an empty string and the last unit otherwise; assigning a string to itself
    // keeps its text.
    EXPECT_EQ(s.lastChar(), 0);
    s.assign(L"ab\u00E9");
    EXPECT_EQ(s.lastChar(), L'\u00E9');
    s.assign(s); // the same text: nothing changes
    EXPECT_STREQ(s.str(), L"ab\u00E9");
    DWString other;
    other.assign(s);
    EXPECT_STREQ(other.str(), L"ab\u00E9");
    other.clear();
    EXPECT_EQ(other.lastChar(), 0);
}

} // namespace
