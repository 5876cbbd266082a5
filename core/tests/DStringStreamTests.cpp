/*
 * Tests DString's stream input and output. readStream reads the whole stream or up to a byte limit
 * and grows as needed, while readLine and operator>> read one line into the existing block only.
 * operator<< writes a DString with width and fill applied, or a DWString's units as bytes.
 * RefusingAllocator shows that readStream returns -1 and keeps the old text when it cannot reserve
 * its limit.
 */
#include "DString.h"
#include "DWString.h"
#include "Allocator.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

namespace {

TEST(DStringStreams, ReadStreamTakesEverythingOrTheLimit)
{
    const std::string bytes("first line\nsecond\0third", 23);
    struct Case {
        int maxLength;
        std::string expected;
    } cases[] = {{0, bytes}, {-1, bytes}, {5, "first"}, {100, bytes}};
    for (const Case& c : cases) {
        std::istringstream in(bytes);
        DString text("old");
        EXPECT_EQ(text.readStream(in, c.maxLength), 0);
        EXPECT_EQ(std::string(text.str(), static_cast<size_t>(text.length())), c.expected) << c.maxLength;
    }
}

TEST(DStringStreams, ReadStreamGrowsAndDropsTrailingNuls)
{
    // 5000 bytes followed by 3 NULs: the trailing NULs are dropped, giving length 5000, and the
    // stream ends at eof.
    std::string bytes(5000, 'x');
    bytes.append(3, '\0');
    std::istringstream in(bytes);
    DString text;
    EXPECT_EQ(text.readStream(in, 0), 0);
    EXPECT_EQ(text.length(), 5000);
    EXPECT_TRUE(in.eof());
}

// Gives no memory at all.
class RefusingAllocator : public IAllocator {
public:
    void* allocate(int64) override { return nullptr; }
    void deallocate(void*) override {}
};

TEST(DStringStreams, ReadStreamRefusesALimitItCannotReserve)
{
    RefusingAllocator allocator;
    char small[8];
    DString text(&allocator, small, sizeof small);
    text.append("kept");
    std::istringstream in("abc");
    EXPECT_EQ(text.readStream(in, 100), -1);
    EXPECT_STREQ(text.str(), "kept");
    // A limit of 3 fits the 8-byte caller block, so no allocation is needed and the read succeeds.
    EXPECT_EQ(text.readStream(in, 3), 0); // fits the caller's block
    EXPECT_STREQ(text.str(), "abc");
}

TEST(DStringStreams, ReadLineStaysInTheBlockAndCutsTrailingWhiteSpace)
{
    // Trailing spaces, tabs and the CR before LF are cut, an empty line gives an empty string, and
    // a last line without LF leaves the stream at eof.
    std::istringstream in("one  \t\r\ntwo\n\nthree");
    DString text;
    in >> text;
    EXPECT_STREQ(text.str(), "one");
    in >> text;
    EXPECT_STREQ(text.str(), "two");
    in >> text;
    EXPECT_STREQ(text.str(), "");
    in >> text;
    EXPECT_STREQ(text.str(), "three");
    EXPECT_TRUE(in.eof());
}

TEST(DStringStreams, ALineLongerThanTheBlockFailsTheStream)
{
    DString text;
    const int64 room = text.maxLength();
    const std::string longLine(static_cast<size_t>(room) + 10, 'a');
    std::istringstream in(longLine + "\nnext");
    // A line longer than maxLength stops at maxLength - 1 bytes and sets failbit instead of
    // growing the block.
    text.readLine(in);
    EXPECT_EQ(text.length(), room - 1);
    EXPECT_EQ(text.maxLength(), room); // the block did not grow
    EXPECT_TRUE(in.fail());
}

TEST(DStringStreams, WritingTextsToAStream)
{
    std::ostringstream out;
    out << std::setw(6) << std::setfill('.') << DString("ab") << '|' << DString();
    EXPECT_EQ(out.str(), "....ab|");

    std::ostringstream wide;
    std::wstring units = L"A";
    units.push_back(static_cast<wchar_t>(0x20AC));
    wide << DWString(units.c_str());
    // The expected output is each unit as two bytes, low byte first: 'A' gives 41 00 and U+20AC
    // gives AC 20.
    EXPECT_EQ(wide.str(), std::string("A\0\xAC\x20", 4));
}

} // namespace
