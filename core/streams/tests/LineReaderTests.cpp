/*
 * Runs CLineReader over in-memory bytes and checks the lines it yields. The encoding comes from a
 * leading mark or from the bytes themselves, and UTF-16 input is returned as UTF-8. CR, LF, CR LF
 * and LF CR each end one line. LinesOf drains a reader into strings and Utf16 builds UTF-16 input.
 * One test feeds a long line through a CInputStreamBuffer whose window boundary falls inside a CR
 * LF pair.
 */
#include "LineReader.h"

#include "InputStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects every line without its end bytes. The copy uses length(), so bytes such as 0x01 inside
// a line survive.
std::vector<std::string> LinesOf(const std::string& bytes)
{
    CReader reader(bytes.data(), static_cast<int64>(bytes.size()));
    CLineReader lines(&reader);
    std::vector<std::string> out;
    DString line;
    while (lines.readLine(line))
        out.emplace_back(line.str(), static_cast<size_t>(line.length()));
    return out;
}

std::string Utf16(const std::u16string& text, bool bigEndian)
{
    std::string bytes;
    for (char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// The cases fix the line-end rules: LF CR counts as one end, LF LF and CR CR LF contain empty
// lines, a lone CR LF yields a single empty line, and a last line without an end is still
// returned.
TEST(LineReader, EncodingsAndLineEnds)
{
    using Lines = std::vector<std::string>;
    struct Case {
        const char* what;
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBFone\ntwo", {"one", "two"}},
        {"UTF-8 without mark", "gr\xC3\xBC\xC3\x9F\r\nx\r\n", {"gr\xC3\xBC\xC3\x9F", "x"}},
        {"CR only", "a\rb\rc", {"a", "b", "c"}},
        {"LF CR pair", "a\n\rb", {"a", "b"}},
        {"LF LF", "\n\n", {"", ""}},
        {"CR LF", "\r\n", {""}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"last line without end", "one\ntwo", {"one", "two"}},
        {"FF 41 is 8-bit", "\xFF" "A", {"\xFF" "A"}},
        {"single byte", "x", {"x"}},
        {"small bytes that are no line end", "tab\tfield\x01\x0B\x0C\x0Evalue\xFF\x80 more\r\nnext",
         {"tab\tfield\x01\x0B\x0C\x0Evalue\xFF\x80 more", "next"}},
        {"line ends at every offset of a word", "1234567\n12345678\r123456789\n\r1",
         {"1234567", "12345678", "123456789", "1"}},
        {"UTF-16LE with mark", "\xFF\xFE" + Utf16(u"one\r\ntwo\n", false), {"one", "two"}},
        {"UTF-16BE with mark", "\xFE\xFF" + Utf16(u"one\ntwo\r\n", true), {"one", "two"}},
        {"UTF-16LE without mark", Utf16(u"\u00e9t\u00e9\nhiver", false), {"\xC3\xA9t\xC3\xA9", "hiver"}},
        {"UTF-16LE last line one character", Utf16(u"ab\nc", false), {"ab", "c"}},
        {"UTF-16LE LF LF keeps the empty line", "\xFF\xFE" + Utf16(u"a\n\nb", false), {"a", "", "b"}},
        {"UTF-16BE LF LF keeps the empty line", "\xFE\xFF" + Utf16(u"a\n\nb\n", true), {"a", "", "b"}},
        {"UTF-16LE surrogate pair", "\xFF\xFE" + Utf16(u"\U0001F600!", false), {"\xF0\x9F\x98\x80!"}},
    };
    // The case label is printed with any failure.
    for (const Case& c : cases)
        EXPECT_EQ(LinesOf(c.bytes), c.lines) << c.what;
}

TEST(LineReader, LineLongerThanTheStreamWindow)
{
    std::string longLine(10000, 'w');
    const std::string bytes = longLine + "\r\n" + "tail";
    struct Source {
        const std::string* data;
        int64 position;
    } source{&bytes, 0};
    krvInputStream record;
    record.init();
    record.userData = &source;
    record.readCallback = [](void* user, void* buffer, int32 n) -> int32 {
        Source* s = static_cast<Source*>(user);
        const int64 k = std::min<int64>(n, static_cast<int64>(s->data->size()) - s->position);
        std::memcpy(buffer, s->data->data() + s->position, static_cast<size_t>(k));
        return static_cast<int32>(k);
    };
    record.seekCallback = [](void* user, int32 p) { static_cast<Source*>(user)->position = p; };
    record.setSize(static_cast<int64>(bytes.size()));
    // A window that ends between CR and LF.
    CInputStreamBuffer buffer(&record, 10001);
    CLineReader lines(&buffer);
    DString line;
    ASSERT_TRUE(lines.readLine(line));
    EXPECT_EQ(std::string(line.str()), longLine);
    ASSERT_TRUE(lines.readLine(line));
    EXPECT_STREQ(line.str(), "tail");
    EXPECT_FALSE(lines.readLine(line));
}

TEST(LineReader, SelfCheckPasses)
{
    EXPECT_TRUE(CLineReader::selfCheck());
}

} // namespace
