/*
 * Tests DNarrowText growth and refusal, the 10-byte extended value conversion ExtendedToDouble,
 * CReader over a byte range, and CCharWriteBuffer. CReader is checked for single bytes, seek
 * limits and progress in permille. Further cases cover lines, tokens, marker searches and fixed
 * strings. Others cover little-endian integers, 16-bit wide strings, in-place removal, replaced
 * data and array counts larger than the data. Copying into a DStreamBase is tested last.
 * StringStream is a write-only DStreamBase that appends whatever it receives, so the copy tests
 * can compare its text with the source.
 */
#include "Reader.h"

#include "DNarrowText.h"
#include "MemoryExceptions.h"

#include "DStreamBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace {

// The size is passed explicitly, so NUL bytes inside the string belong to the range.
CReader ReaderOf(const std::string& bytes)
{
    return CReader(bytes.data(), static_cast<int64>(bytes.size()));
}

// maxLength is logged each time it changes. Up to 511 each limit is twice the previous plus one,
// such as 7 to 15; after that the steps are 1024 and 4095. The text must survive every regrowth.
TEST(NarrowText, GrowsByTheStringRuleAndKeepsItsText)
{
    DNarrowText text;
    EXPECT_STREQ(text.str(), "");
    std::vector<int64> limits;
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        const char c = static_cast<char>('a' + i % 26);
        text.append(c);
        expected += c;
        if (limits.empty() || limits.back() != text.maxLength())
            limits.push_back(text.maxLength());
        // After every append maxLength stays below capacity, leaving room beyond the longest text.
        ASSERT_LT(text.maxLength(), text.capacity());
    }
    EXPECT_EQ(limits, (std::vector<int64>{1, 3, 7, 15, 31, 63, 127, 255, 511, 1024, 4095}));
    EXPECT_EQ(std::string(text.str()), expected);
    text.clear();
    EXPECT_EQ(text.length(), 0);
    EXPECT_STREQ(text.str(), "");
}

// Refuses every request.
class NoMemory : public IAllocator {
public:
    void* allocate(int64) override { return nullptr; }
    void deallocate(void*) override {}
};

// A refused allocation throws allocator_bad_alloc and leaves the text empty.
TEST(NarrowText, RefusedStorageThrowsAndReadersFillIt)
{
    NoMemory none;
    DNarrowText refused(&none);
    EXPECT_THROW(refused.append('x'), allocator_bad_alloc);
    EXPECT_EQ(refused.length(), 0);

    // readThroughChar keeps the stop character. readUntil appends to the text already in out and
    // includes the marker, giving key=value;rest<END>.
    CReader reader("key=value;rest<END>tail", 23);
    DNarrowText out;
    EXPECT_EQ(reader.readThroughChar(';', 100, out), 0);
    EXPECT_STREQ(out.str(), "key=value;");
    EXPECT_EQ(reader.readUntil("<END>", out, 0), 0);
    EXPECT_STREQ(out.str(), "key=value;rest<END>");
    DNarrowText cut;
    // With a limit of 2 and no '#', readThroughChar stops after ta and returns -1. The following
    // readUntil finds no marker, returns -1 and appends the remaining il.
    EXPECT_EQ(reader.readThroughChar('#', 2, cut), -1);
    EXPECT_STREQ(cut.str(), "ta");
    EXPECT_EQ(reader.readUntil("<END>", cut, 0), -1);
    EXPECT_STREQ(cut.str(), "tail");
}

// Each case stores the 8 mantissa bytes lowest first, then the 16-bit sign and exponent lowest
// first. It expects ExtendedToDouble to report whether the value fits a double. out starts at 99,
// so every case, refused ones included, proves out is written, with 0.0 on refusal.
TEST(ExtendedFormat, ConvertsToTheNearestDoubleOrRefusesTooLargeValues)
{
    const struct {
        uint64 mantissa;
        int signAndExponent;
        bool ok;
        double value;
    } cases[] = {
        {0x8000000000000000ULL, 0x3FFF, true, 1.0},
        {0xA000000000000000ULL, 0xC000, true, -2.5},
        {0xC000000000000000ULL, 0x3FFE, true, 0.75},
        {0x8000000000000000ULL, 0x0000, true, 0.0},                      // zero exponent
        {0xFFFFFFFFFFFFF800ULL, 0x43FE, true, std::numeric_limits<double>::max()},
        {0x8000000000000000ULL, 0x3C01, true, std::numeric_limits<double>::min()},
        {0x8000000000000000ULL, 0x3BCD, true, std::numeric_limits<double>::denorm_min()},
        {0x8000000000000000ULL, 0x3000, true, 0.0},                      // below every double
        {0xFFFFFFFFFFFFFFFFULL, 0x43FE, false, 0.0},                     // rounds past the largest
        {0x8000000000000000ULL, 0x43FF, false, 0.0},
        {0x8000000000000000ULL, 0x7FFF, false, 0.0},                     // infinity
        {0xC000000000000000ULL, 0xFFFF, false, 0.0},                     // NaN
    };
    for (const auto& c : cases) {
        unsigned char bytes[10];
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<unsigned char>(c.mantissa >> (8 * i));
        bytes[8] = static_cast<unsigned char>(c.signAndExponent);
        bytes[9] = static_cast<unsigned char>(c.signAndExponent >> 8);
        double out = 99;
        EXPECT_EQ(ExtendedToDouble(bytes, out), c.ok) << std::hex << c.signAndExponent;
        EXPECT_EQ(out, c.value) << std::hex << c.signAndExponent;
    }
}

// readByte returns the byte value, and 0 once the data is used up. seek accepts positions from 0
// up to the size, here 3.
TEST(Reader, BytesThenEndAndSeekBounds)
{
    CReader r = ReaderOf("abc");
    EXPECT_EQ(r.readByte(), 97);
    EXPECT_EQ(r.readByte(), 98);
    EXPECT_EQ(r.readByte(), 99);
    EXPECT_EQ(r.readByte(), 0);
    EXPECT_TRUE(r.isAtEnd());
    EXPECT_TRUE(r.seek(3));
    EXPECT_FALSE(r.seek(4));
    EXPECT_FALSE(r.seek(-1));
}

// 100 of 200 bytes gives 500, and the end gives 1000. An empty reader counts as finished and also
// reports 1000.
TEST(Reader, Permille)
{
    const std::string bytes(200, 'x');
    CReader r = ReaderOf(bytes);
    EXPECT_EQ(r.getPermille(), 0);
    r.seek(100);
    EXPECT_EQ(r.getPermille(), 500);
    r.seek(200);
    EXPECT_EQ(r.getPermille(), 1000);
    CReader empty;
    EXPECT_EQ(empty.getPermille(), 1000);
}

// readLine returns 1 for the lines a and b and 0 for the empty line between them, so CR LF
// followed by LF is two ends, not one.
TEST(Reader, LinesTokensAndMarkers)
{
    DString out;
    CReader lines = ReaderOf("a\r\n\nb");
    EXPECT_EQ(lines.readLine(out, 100), 1);
    EXPECT_STREQ(out.str(), "a");
    EXPECT_EQ(lines.readLine(out, 100), 0);
    EXPECT_EQ(lines.readLine(out, 100), 1);
    EXPECT_STREQ(out.str(), "b");

    // Two equal line ends hold an empty line.
    CReader twoEnds = ReaderOf("a\n\nb");
    EXPECT_EQ(twoEnds.readLine(out, 100), 1);
    EXPECT_EQ(twoEnds.readLine(out, 100), 0);
    EXPECT_STREQ(out.str(), "");
    EXPECT_EQ(twoEnds.readLine(out, 100), 1);
    EXPECT_STREQ(out.str(), "b");

    // A NUL byte is never one of the set: skipping stops at it, and it stays in a token.
    CReader blanks = ReaderOf(std::string("  \0 x", 5));
    blanks.skipChars(" ");
    EXPECT_EQ(blanks.getPosition(), 2);
    CReader nul = ReaderOf(std::string("ab\0c d", 6));
    // The token runs up to the space and keeps the NUL, so it is 4 bytes long.
    EXPECT_EQ(nul.readToken(out, " ", true, false), 4);
    EXPECT_EQ(std::string(out.str(), 4), std::string("ab\0c", 4));

    CReader tokens = ReaderOf("  ab, cd");
    // Leading blanks are skipped, and the comma that ends the token is left unread.
    EXPECT_EQ(tokens.readToken(out, " ,", true, false), 2);
    EXPECT_STREQ(out.str(), "ab");
    EXPECT_EQ(tokens.readByte(), ',');

    CReader marker = ReaderOf("x-->y");
    out.clear();
    // readUntil copies through the marker and leaves the reader just after it.
    EXPECT_EQ(marker.readUntil("-->", out, 0), 0);
    EXPECT_STREQ(out.str(), "x-->");
    EXPECT_EQ(marker.readByte(), 'y');

    CReader noCase = ReaderOf("abcEND!");
    out.clear();
    // The marker end matches END regardless of case, and a marker that never appears gives -1.
    EXPECT_EQ(noCase.readUntilNoCase("end", out, 0), 0);
    out.clear();
    EXPECT_EQ(noCase.readUntil("zz", out, 0), -1);

    CReader until = ReaderOf("key=value");
    out.clear();
    // The stop character is consumed but not copied, so after key= the reader sits at 4.
    EXPECT_EQ(until.readUntilChar('=', &out), 0);
    EXPECT_STREQ(out.str(), "key");
    out.clear();
    EXPECT_EQ(until.readUntilChar(';', &out), -1);
    EXPECT_EQ(until.position(), 4); // set back to where it started

    CReader past = ReaderOf(std::string(5000, 'a') + "MARK" + "z");
    // The marker lies 5000 bytes in. With -1 as the limit it is still found, and the reader stops
    // right after it.
    EXPECT_EQ(past.skipPast("MARK", -1), 0);
    EXPECT_EQ(past.readByte(), 'z');
}

TEST(Reader, FixedStringsNumbersAndWideTexts)
{
    DString out;
    CReader fixed = ReaderOf(std::string("ab\0\0", 4));
    EXPECT_EQ(fixed.readFixedString(out, 4), 3);

    CReader numbers = ReaderOf(std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9));
    // Integers are read little-endian, so bytes 01 02 03 04 give 0x04030201.
    EXPECT_EQ(numbers.readInt32(), 0x04030201);
    EXPECT_EQ(numbers.readInt32(), 0x08070605);
    EXPECT_EQ(numbers.readInt32(), 0); // fewer than 4 bytes left
    CReader wide = ReaderOf(std::string("h\0i\0\0\0x\0", 8));
    DWString w;
    // Two-byte little-endian units are read up to the zero unit, giving the 2 characters h and i.
    EXPECT_EQ(wide.readWideCString(w), 2);
    EXPECT_EQ(w.str()[0], L'h');
}

TEST(Reader, RemoveAndSetData)
{
    CReader r = ReaderOf("abcde");
    r.readByte();
    // One byte was read first; remove(1, 2) then deletes bc, leaving ade, and resets the position
    // to 0.
    r.remove(1, 2);
    EXPECT_EQ(r.size(), 3);
    EXPECT_EQ(r.position(), 0);
    EXPECT_EQ(std::string(r.data(), 3), "ade");
    // setData with null data returns 0 and leaves an empty reader, while a size of 0x70000001
    // throws std::bad_alloc.
    EXPECT_EQ(r.setData(nullptr, 5), 0);
    EXPECT_EQ(r.size(), 0);
    EXPECT_THROW(r.setData("x", 0x70000001), std::bad_alloc);
}

TEST(Reader, HostileArrayCountReadsOnlyWhatIsThere)
{
    // The count field asks for 0xFFFFFFFF values, but only one 4-byte value follows, and only that
    // value is read.
    CReader r = ReaderOf(std::string("\xFF\xFF\xFF\xFF\x01\x00\x00\x00", 8));
    DArray<int> values;
    r.readInt32Array(values);
    ASSERT_EQ(values.count(), 1);
    EXPECT_EQ(values[0], 1);
}

class StringStream : public DStreamBase {
public:
    int64 getLength() override { return static_cast<int64>(text.size()); }
    int64 getPosition() override { return 0; }
    int64 read(void*, int64) override { return -1; }
    int64 write(const void* data, int64 size) override
    {
        text.append(static_cast<const char*>(data), static_cast<size_t>(size));
        return size;
    }
    int32 seek(int64) override { return 0; }
    int32 setLength(int64) override { return -1; }
    bool canWrite() override { return true; }
    bool canRead() override { return false; }
    bool canSeek() override { return false; }
    std::string text;
};

TEST(Reader, CopiesToStreams)
{
    const std::string bytes(10000, 'q');
    CReader r = ReaderOf(bytes);
    StringStream all;
    // copyAllTo copies all 10000 bytes and copyPrefixTo copies exactly the 4097 requested. A
    // prefix longer than the data is refused with false.
    EXPECT_TRUE(r.copyAllTo(all));
    EXPECT_EQ(all.text, bytes);
    StringStream prefix;
    EXPECT_TRUE(r.copyPrefixTo(prefix, 4097));
    EXPECT_EQ(prefix.text.size(), 4097u);
    StringStream tooMuch;
    EXPECT_FALSE(r.copyPrefixTo(tooMuch, 10001));
}

TEST(CharWriteBuffer, GrowsFromNothingAndWritesNumbers)
{
    // Starting from capacity 0, ten bytes grow the buffer to at least 28. writeInt32 adds four
    // little-endian bytes and writeCString adds hi with its NUL, so the length goes 10 + 4 + 3 =
    // 17.
    CCharWriteBuffer b(0);
    EXPECT_TRUE(b.write("0123456789", 10));
    EXPECT_GE(b.capacity(), 28);
    EXPECT_EQ(b.getLength(), 10);
    b.writeInt32(0x01020304);
    b.writeCString("hi");
    EXPECT_EQ(b.getLength(), 17);
    EXPECT_EQ(std::memcmp(b.data() + 10, "\x04\x03\x02\x01hi\0", 7), 0);
    // Seeking back to 10 reads the integer just written. The 3 MiB write then grows the buffer far
    // beyond its earlier size.
    b.seek(10);
    EXPECT_EQ(b.readInt32(), 0x01020304);
    const std::string big(3 << 20, 'z');
    EXPECT_TRUE(b.write(big.data(), static_cast<int64>(big.size())));
    EXPECT_EQ(b.getLength(), 17 + static_cast<int64>(big.size()));
}

} // namespace
