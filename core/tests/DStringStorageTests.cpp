/*
 * Exercises DString's storage rules with GoogleTest. The tests cover how constructors and appends
 * size the block, when growth goes through the string's own allocator, and how failed or
 * overflowing requests leave the text as it was. They also cover caller-supplied and fixed inline
 * buffers, which are used until outgrown, and the editing, assignment and direct-write calls. Two
 * helpers back most checks: Text compares exactly length() bytes, and ExpectTerminated checks the
 * block invariants. LimitedAllocator counts blocks handed out and given back and can be told to
 * refuse, which separates allocator growth from heap growth. CopyText's truncating,
 * always-terminating copy is tested last.
 */
#include "CopyText.h"
#include "DString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// Refuses every request once armed; counts what it handed out.
class LimitedAllocator : public IAllocator {
public:
    // While refuse is set this returns nullptr without counting, so handedOut counts only blocks
    // really given; the string sees that null as exhausted memory.
    void* allocate(int64 size) override
    {
        if (refuse)
            return nullptr;
        ++handedOut;
        return AllocateHeapBlock(size);
    }
    // Counts every block released, so after a run of grow steps givenBack trails handedOut by
    // exactly the one block still in use.
    void deallocate(void* block) override
    {
        ++givenBack;
        FreeHeapBlock(block);
    }
    bool refuse = false;
    int handedOut = 0;
    int givenBack = 0;
};

// Builds from str() and length() rather than stopping at a NUL, so text with embedded NULs such as
// "a\0b" is compared whole.
std::string Text(const DString& s)
{
    return std::string(s.str(), static_cast<size_t>(s.length()));
}

// Invariants every DString must keep: a NUL right after the text, length within maxLength, and
// maxLength one below capacity so the NUL always has room.
void ExpectTerminated(const DString& s)
{
    EXPECT_EQ(s.str()[s.length()], 0);
    EXPECT_LE(s.length(), s.maxLength());
    EXPECT_EQ(s.maxLength(), s.capacity() - 1);
}

TEST(DStringStorage, ConstructorsSizeTheirBlocks)
{
    struct Case {
        const char* what;
        int64 textBytes;
        int64 capacity;
    } copies[] = {
        {"empty", 0, 128}, {"126 bytes", 126, 128}, {"127 bytes", 127, 256}, {"600 bytes", 600, 1024},
        {"3000 bytes", 3000, 4096},
    };
    // Each size is checked on the string built from text and on its copy, and both must land on
    // the same block: 126 bytes stay in 128, 127 bytes already move to 256, 600 to 1024 and 3000
    // to 4096.
    for (const auto& c : copies) {
        const std::string text(static_cast<size_t>(c.textBytes), 'a');
        const DString original(text.c_str());
        const DString copy(original);
        EXPECT_EQ(copy.capacity(), c.capacity) << c.what;
        EXPECT_EQ(original.capacity(), c.capacity) << c.what;
        EXPECT_EQ(Text(copy), text) << c.what;
        ExpectTerminated(copy);
    }
    // Small size requests round up to the 128-byte block, so DString(127) holds 127 bytes plus NUL
    // and DString(10) still gets 128, unlike the exact 501 for 500.
    EXPECT_EQ(DString().capacity(), 128);
    EXPECT_EQ(DString(127).maxLength(), 127);
    EXPECT_EQ(DString(10).capacity(), 128);
    EXPECT_EQ(DString(500).capacity(), 501); // exact: the growth rule is not applied
    // A null text pointer is accepted and gives an empty string.
    EXPECT_EQ(DString(static_cast<const char*>(nullptr)).length(), 0);
}

TEST(DStringStorage, GrowsByTheSharedRule)
{
    // DString(127) gets capacity 128, so 127 appended bytes fill it exactly; the 128th byte is the
    // first that needs a new block, and the block doubles to 256.
    DString s(127);
    const std::string chunk(127, 'x');
    s.append(chunk.c_str(), 127);
    EXPECT_EQ(s.capacity(), 128); // 127 bytes need no new block
    s.append('y');
    EXPECT_EQ(s.capacity(), 256);

    // A string that only doubles: 128, 256, 512, 2048, 4096.
    DString doubling;
    std::vector<int64> capacities;
    // A capacity is recorded only when it changes, so the vector lists each block size the string
    // passes through on its way to 3000 bytes.
    for (int i = 0; i < 3000; ++i) {
        doubling.append('z');
        if (capacities.empty() || capacities.back() != doubling.capacity())
            capacities.push_back(doubling.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int64>{128, 256, 512, 2048, 4096}));
    ExpectTerminated(doubling);

    // DString(511) gets exactly 512; the expected result of appending 513 bytes to it is 2048.
    DString big(511);
    EXPECT_EQ(big.capacity(), 512);
    big.append(std::string(513, 'b').c_str());
    EXPECT_EQ(big.capacity(), 2048); // 513 text bytes from a block of 512
}

TEST(DStringStorage, TryReserveKeepsTheBlockWhenThereIsRoom)
{
    DString s("abc");
    const char* before = s.str();
    // 127 bytes plus NUL fit the existing 128-byte block, so tryReserve succeeds and the unchanged
    // str() pointer shows the text did not move.
    EXPECT_TRUE(s.tryReserve(127));
    EXPECT_EQ(s.str(), before);
    // After freeStorage the capacity is 0, yet str() still yields an empty C string, so readers
    // need no null check.
    s.freeStorage();
    EXPECT_EQ(s.capacity(), 0);
    EXPECT_STREQ(s.str(), "");
    EXPECT_TRUE(s.tryReserve(10));
    EXPECT_EQ(s.capacity(), 11); // no block yet: exactly what is asked for
    s.append("hello");
    EXPECT_EQ(Text(s), "hello");

    DString emptied;
    emptied.freeStorage();
    emptied.append('q'); // appenders give a string without a block a new one
    EXPECT_EQ(Text(emptied), "q");
}

TEST(DStringStorage, ExhaustedMemoryLeavesTheStringUnchanged)
{
    LimitedAllocator allocator;
    char small[8];
    // Starts on an 8-byte caller buffer behind the limited allocator: "1234567" plus NUL fills it
    // exactly, and handedOut 0 confirms no allocation yet.
    DString s(&allocator, small, sizeof small);
    s.append("1234567");
    EXPECT_EQ(allocator.handedOut, 0);
    // With the allocator refusing, tryReserve and tryAppend report false while append and insert
    // throw std::bad_alloc; in every case text and terminator must stay as they were.
    allocator.refuse = true;
    EXPECT_FALSE(s.tryReserve(100));
    EXPECT_FALSE(s.tryAppend("89", 2));
    EXPECT_THROW(s.append("89"), std::bad_alloc);
    EXPECT_THROW(s.append('8'), std::bad_alloc);
    EXPECT_THROW(s.insert("x", 1), std::bad_alloc);
    EXPECT_EQ(Text(s), "1234567");
    ExpectTerminated(s);

    allocator.refuse = false;
    s.append("89");
    EXPECT_EQ(allocator.handedOut, 1); // growth goes through the string's allocator
    EXPECT_EQ(Text(s), "123456789");
    // After growth the string owns its block, unlike the caller's array it started on.
    EXPECT_TRUE(s.ownsBlock());

    // Large blocks of an allocator never grow in place: each step is a new block from it and
    // the old one given back (only heap blocks go through realloc).
    const int handedOut = allocator.handedOut;
    s.append(std::string(70000, 'x').c_str());
    s.append(std::string(70000, 'y').c_str());
    EXPECT_EQ(allocator.handedOut, handedOut + 2);
    // The first grown block and each later one except the current block have been given back, so
    // givenBack is handedOut minus one.
    EXPECT_EQ(allocator.givenBack, allocator.handedOut - 1);
    EXPECT_EQ(Text(s), "123456789" + std::string(70000, 'x') + std::string(70000, 'y'));
}

TEST(DStringStorage, LengthsThatWouldOverflowAreRefused)
{
    DString s("abc");
    // No reservation of int64 max can be sized once the NUL is added. The try forms must return
    // false, while reserve and the size constructor must throw, and "abc" must survive.
    const int64 huge = std::numeric_limits<int64>::max();
    EXPECT_FALSE(s.tryReserve(huge));
    EXPECT_FALSE(s.tryAppend("x", huge - 1));
    EXPECT_THROW(s.reserve(huge), std::bad_alloc);
    EXPECT_THROW(DString{huge}, allocator_bad_alloc);
    EXPECT_EQ(Text(s), "abc");
}

TEST(DStringStorage, CallerBuffers)
{
    char buffer[16];
    // The string writes straight into the caller's 16 bytes without owning them, which leaves room
    // for 15 bytes of text.
    DString onBuffer(buffer, sizeof buffer);
    EXPECT_EQ(onBuffer.str(), buffer);
    EXPECT_FALSE(onBuffer.ownsBlock());
    onBuffer.append("0123456789abcdef"); // 16 bytes do not fit 15 + NUL
    // Outgrowing the caller's buffer moves the text to a block the string owns; the array is no
    // longer used.
    EXPECT_NE(onBuffer.str(), buffer);
    EXPECT_TRUE(onBuffer.ownsBlock());
    EXPECT_EQ(Text(onBuffer), "0123456789abcdef");

    // Tiny or absent caller buffers are not used as they are: a 1-byte buffer gives capacity 1024
    // and a null buffer of size 0 gives 513.
    char one[1];
    EXPECT_EQ(DString(one, 1).capacity(), 1024);
    EXPECT_EQ(DString(nullptr, 0).capacity(), 513);

    // With flags true, false the array's existing text is adopted only up to its first NUL, so
    // length covers "abc" while maxLength spans the whole 8-byte array minus one.
    char holding[] = "abc\0def";
    DString wrapped(holding, static_cast<int64>(sizeof holding), true, false);
    EXPECT_EQ(Text(wrapped), "abc");
    EXPECT_EQ(wrapped.maxLength(), static_cast<int64>(sizeof holding) - 1);

    char exact[] = "abcdef";
    // Size 6 with both flags true takes all six bytes as text and reports maxLength 6 rather than
    // 5.
    DString exactFill(exact, 6, true, true);
    EXPECT_EQ(exactFill.length(), 6);
    EXPECT_EQ(exactFill.maxLength(), 6);

    char terminated[] = "hello";
    // Size -1 takes the size from the NUL, so "hello" gives maxLength 5; appending '!' then needs
    // a new block, and the caller's array keeps "hello".
    DString byNul(terminated, -1, true, false);
    EXPECT_EQ(Text(byNul), "hello");
    EXPECT_EQ(byNul.maxLength(), 5);
    byNul.append('!');
    EXPECT_EQ(Text(byNul), "hello!");
    EXPECT_STREQ(terminated, "hello"); // the caller's buffer is left alone
}

TEST(DStringStorage, FixedBufferMovesToTheHeapOnlyWhenItOutgrowsItsBuffer)
{
    // DStringFixedBuffer<80> starts on its inline 80 bytes: 79 bytes plus NUL fill them, and the
    // 80th byte moves the text to a heap block of 160.
    DStringFixedBuffer<80> s;
    const std::string text(79, 'f');
    s.append(text.c_str());
    EXPECT_TRUE(s.usesInlineBuffer());
    s.append('g');
    EXPECT_FALSE(s.usesInlineBuffer());
    EXPECT_EQ(s.capacity(), 160);
    EXPECT_EQ(Text(s), text + "g");

    // Copying a fixed-buffer string that has moved to the heap copies the text; assigning a short
    // text from a <256> string to an <80> one keeps it inline.
    DStringFixedBuffer<80> copy(s);
    EXPECT_EQ(Text(copy), Text(s));
    DStringFixedBuffer<256> line("short");
    EXPECT_TRUE(line.usesInlineBuffer());
    DStringFixedBuffer<80> assigned;
    assigned = line;
    EXPECT_TRUE(assigned.usesInlineBuffer());
    EXPECT_EQ(Text(assigned), "short");
}

TEST(DStringStorage, AppendingIgnoresEmptyAndNullInput)
{
    DString s("abc");
    // A zero or negative length, a null pointer with a length, a null C string and an empty string
    // must all leave the text unchanged.
    s.append("zz", 0);
    s.append("zz", -1);
    s.append(nullptr, 5);
    s.append(static_cast<const char*>(nullptr));
    s.append("");
    EXPECT_EQ(Text(s), "abc");
    // The stream operator chains strings, single chars and integers, the integer written in
    // decimal.
    s << "d" << 'e' << 42;
    EXPECT_EQ(Text(s), "abcde42");
}

TEST(DStringStorage, EmbeddedNulsAreKeptWhenAppendedByLength)
{
    DString s;
    // Appending with an explicit length copies the NUL in the middle as text, and the copy
    // constructor keeps all 3 bytes instead of stopping at it.
    s.append("a\0b", 3);
    EXPECT_EQ(s.length(), 3);
    EXPECT_EQ(Text(s), std::string("a\0b", 3));
    DString copy(s);
    EXPECT_EQ(Text(copy), std::string("a\0b", 3));
}

TEST(DStringStorage, AppendingItsOwnTextSurvivesGrowth)
{
    // 101 bytes sit in a 128-byte block, so appending its own 101 bytes needs 203 and hence a new
    // block while str() still points into the old one.
    DString s(std::string(100, 'a').c_str());
    s.append("b");
    s.append(s.str(), s.length()); // forces growth while the source is the old block
    EXPECT_EQ(Text(s), std::string(100, 'a') + "b" + std::string(100, 'a') + "b");
    // Large blocks grow in place where the heap can: the text and the own-text source survive.
    for (const int64 size : {int64{4095}, int64{5000}, int64{70000}}) {
        DString large;
        std::string expected;
        for (int64 i = 0; i < size; ++i) {
            const char c = static_cast<char>('a' + i % 26);
            large.append(c);
            expected.push_back(c);
        }
        EXPECT_EQ(Text(large), expected);
        large.append(large.str(), large.length());
        EXPECT_EQ(Text(large), expected + expected) << size;
        ExpectTerminated(large);
    }
    DString t("abcdef");
    // Inserts its own tail "cdef" at position 1: "a" + "cdef" + "bcdef" gives "acdefbcdef", so the
    // source must be read as it stood before the shift.
    t.insert(t.str() + 2, 1);
    EXPECT_EQ(Text(t), "acdefbcdef");
    // Assigning a pointer into its own text keeps everything from offset 3: "efbcdef".
    t = t.str() + 3;
    EXPECT_EQ(Text(t), "efbcdef");
}

TEST(DStringStorage, EditingOperations)
{
    // Each case builds a fresh string inside a captureless lambda, so edits never affect one
    // another. A negative truncate drops that many bytes from the end and clamps at empty (-3
    // leaves "abc", -10 and int64 min leave ""), while a positive one keeps that many. remove and
    // insert clamp positions past the end, remove ignores a negative position, and truncateAt with
    // NUL or an absent char changes nothing.
    struct Case {
        const char* what;
        std::string (*edit)();
        const char* expected;
    } cases[] = {
        {"truncate -3", [] { DString s("abcdef"); s.truncate(-3); return Text(s); }, "abc"},
        {"truncate -10", [] { DString s("abcdef"); s.truncate(-10); return Text(s); }, ""},
        {"truncate 10", [] { DString s("abcdef"); s.truncate(10); return Text(s); }, "abcdef"},
        {"truncate 2", [] { DString s("abcdef"); s.truncate(2); return Text(s); }, "ab"},
        {"truncate min", [] { DString s("abcdef"); s.truncate(std::numeric_limits<int64>::min()); return Text(s); }, ""},
        {"remove 2,100", [] { DString s("abcdef"); s.remove(2, 100); return Text(s); }, "ab"},
        {"remove 1,2", [] { DString s("abcdef"); s.remove(1, 2); return Text(s); }, "adef"},
        {"remove -1,2", [] { DString s("abcdef"); s.remove(-1, 2); return Text(s); }, "abcdef"},
        {"remove 6,1", [] { DString s("abcdef"); s.remove(6, 1); return Text(s); }, "abcdef"},
        {"remove 2,0", [] { DString s("abcdef"); s.remove(2, 0); return Text(s); }, "abcdef"},
        {"insert 2", [] { DString s("abcd"); s.insert("XY", 2); return Text(s); }, "abXYcd"},
        {"insert 9", [] { DString s("abcd"); s.insert("XY", 9); return Text(s); }, "abcdXY"},
        {"insert 0", [] { DString s("abcd"); s.insert("XY", 0); return Text(s); }, "XYabcd"},
        {"insert empty", [] { DString s("abcd"); s.insert("", 1); s.insert(nullptr, 1); return Text(s); }, "abcd"},
        {"truncateAt c", [] { DString s("a/b/c"); s.truncateAt('/'); return Text(s); }, "a"},
        {"truncateAt NUL", [] { DString s("abc"); s.truncateAt('\0'); return Text(s); }, "abc"},
        {"truncateAt absent", [] { DString s("abc"); s.truncateAt('z'); return Text(s); }, "abc"},
        {"clear", [] { DString s("abc"); s.clear(); return Text(s); }, ""},
        {"setLength", [] { DString s("abcdef"); s.setLength(2); return Text(s); }, "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.edit(), c.expected) << c.what;
}

TEST(DStringStorage, TruncateAtPattern)
{
    DString s("http://host/a#xml=1");
    // truncateAt with a pattern cuts at its first occurrence and returns str(); a missing pattern
    // returns nullptr and leaves the text, while an empty pattern matches at offset 0 and empties
    // it.
    EXPECT_STREQ(s.truncateAt("#xml"), "http://host/a");
    EXPECT_EQ(s.truncateAt("zzz"), nullptr);
    EXPECT_EQ(Text(s), "http://host/a");
    EXPECT_STREQ(s.truncateAt(""), "");
    EXPECT_EQ(s.length(), 0);
}

TEST(DStringStorage, WritingIntoTheBlockDirectly)
{
    DString s;
    // Writing through data() bypasses the stored length; syncLength re-reads it up to the NUL and
    // returns 6.
    std::strcpy(s.data(), "filled");
    EXPECT_EQ(s.syncLength(), 6);
    // setLength clamps to 0..maxLength and returns str(): 1000 becomes maxLength and -4 becomes 0.
    EXPECT_EQ(s.setLength(1000), s.str());
    EXPECT_EQ(s.length(), s.maxLength());
    EXPECT_EQ(s.setLength(-4), s.str());
    EXPECT_EQ(s.length(), 0);
    // lastChar on an empty string gives 0 rather than reading before the text.
    EXPECT_EQ(s.lastChar(), 0);
    s.append("xyz");
    EXPECT_EQ(s.lastChar(), 'z');
}

TEST(DStringStorage, AssignmentCopiesAndSelfAssignmentChangesNothing)
{
    DString a("first");
    DString b("second, longer");
    a = b;
    EXPECT_EQ(Text(a), "second, longer");
    // Copy assignment gives a its own block rather than sharing b's.
    EXPECT_NE(a.str(), b.str());
    // Self-assignment through operator=, assign, and a pointer to its own text must each keep the
    // text.
    a = a;
    a.assign(a);
    a = a.str();
    EXPECT_EQ(Text(a), "second, longer");
    a = static_cast<const char*>(nullptr);
    EXPECT_EQ(Text(a), "");

    // The moved-from string is left empty yet still usable, as reassigning "reused" shows.
    DString moved(std::move(b));
    EXPECT_EQ(Text(moved), "second, longer");
    EXPECT_EQ(b.length(), 0);
    b = "reused";
    EXPECT_EQ(Text(b), "reused");
}

TEST(DStringStorage, AssignTextByLengthAndFromItsOwnText)
{
    DString s("old text");
    // assignText copies at most the given count; -1 means up to the NUL, and a null source empties
    // the string.
    EXPECT_STREQ(s.assignText("abcdef", 3), "abc");
    EXPECT_STREQ(s.assignText("abcdef", -1), "abcdef");
    EXPECT_STREQ(s.assignText(nullptr, 4), "");
    s = "abcdef";
    // With its own text as source, -1 keeps "abcdef", 4 shortens it to "abcd", and a tail pointer
    // with -1 moves "cd" to the front.
    EXPECT_STREQ(s.assignText(s.str(), -1), "abcdef");
    EXPECT_STREQ(s.assignText(s.str(), 4), "abcd");
    EXPECT_STREQ(s.assignText(s.str(), 99), "abcd"); // beyond its own text: nothing
    EXPECT_STREQ(s.assignText(s.str() + 2, -1), "cd");
    s = "abcdef";
    // A middle slice of its own text: 3 bytes from offset 1 give "bcd" with length 3.
    EXPECT_STREQ(s.assignText(s.str() + 1, 3), "bcd");
    EXPECT_EQ(s.length(), 3);
}

TEST(DStringStorage, AssignWideTextAndMaxLength)
{
    DString s("old");
    // Wide text is stored as UTF-8, so U+00E9 becomes the two bytes C3 A9.
    s.assignWideText(L"caf\u00e9");
    EXPECT_STREQ(s.str(), "caf\xc3\xa9");
    s.assignWideText(L"");
    EXPECT_STREQ(s.str(), "");
    s = "x";
    s.assignWideText(nullptr);
    EXPECT_TRUE(s.isEmpty());
    // getMaxLength agrees with maxLength: DString(300) gets exactly 301 bytes.
    DString sized(300);
    EXPECT_EQ(sized.getMaxLength(), 300);
    EXPECT_EQ(sized.getMaxLength(), sized.capacity() - 1);
}

TEST(CopyText, AlwaysTerminates)
{
    char four[4];
    // CopyText copies at most size-1 characters and then a NUL: into 4 bytes "abcdef" becomes
    // "abc", and into 1 byte only the NUL fits.
    CopyText(four, "abcdef", sizeof four);
    EXPECT_STREQ(four, "abc");
    char one[1] = {'x'};
    CopyText(one, "abc", 1);
    EXPECT_EQ(one[0], 0);
    char untouched[2] = {'x', 'y'};
    // Size 0 writes nothing at all; a null source writes an empty string.
    CopyText(untouched, "abc", 0);
    EXPECT_EQ(untouched[0], 'x');
    CopyText(four, nullptr, sizeof four);
    EXPECT_STREQ(four, "");
    CopyText(static_cast<char*>(nullptr), "abc", 4); // nothing happens
    wchar_t wide[3];
    // The wide form counts in wchar_t units: 3 units hold "wx" plus NUL.
    CopyText(wide, L"wxyz", 3);
    EXPECT_EQ(std::wstring(wide), L"wx");
}

} // namespace
