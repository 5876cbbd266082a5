// CTextHider: the hidden form of values and its reversal.
#include "DString.h"
#include "TextHider.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Copies by the stored length, not up to the first NUL, so values with embedded zero bytes compare
// in full.
std::string Str(const DString& s)
{
    return std::string(s.str(), static_cast<size_t>(s.length()));
}

// Appends with an explicit byte count, so NUL bytes inside the input stay in the DString.
DString Make(const std::string& bytes)
{
    DString s;
    s.append(bytes.data(), static_cast<int64>(bytes.size()));
    return s;
}

// Runs the library hider in place over a copy and returns the bytes; Revealed below does the
// reverse through unhide.
std::string Hidden(const std::string& value)
{
    DString s = Make(value);
    LibraryTextHider()->hide(s);
    return Str(s);
}

std::string Revealed(const std::string& hidden)
{
    DString s = Make(hidden);
    LibraryTextHider()->unhide(s);
    return Str(s);
}

// The hidden form is '?' then two lowercase hex digits per byte, with CRLF after each 64 digits.
// So 31 bytes give 62 digits and no break, 32 bytes give 64 digits and a closing CRLF, and 33
// bytes give 64 digits, CRLF, then 2 digits. An empty value hides to "?" alone.
TEST(TextHiderForm, LayoutByLength)
{
    EXPECT_EQ(Hidden(""), "?");
    const struct {
        size_t bytes;
        size_t digitsBeforeBreak;
        size_t digitsAfterBreak;
        bool breakAtEnd;
    } cases[] = {{1, 2, 0, false}, {31, 62, 0, false}, {32, 64, 0, true}, {33, 64, 2, false}};
    for (const auto& c : cases) {
        const std::string h = Hidden(std::string(c.bytes, 'a'));
        ASSERT_EQ(h[0], '?') << c.bytes;
        const std::string digits = h.substr(1);
        const size_t crlf = digits.find("\r\n");
        // Only a value that fits on one line with nothing after it has no CRLF; otherwise the
        // break must sit right after the first digitsBeforeBreak digits.
        if (c.digitsAfterBreak == 0 && !c.breakAtEnd) {
            EXPECT_EQ(crlf, std::string::npos) << c.bytes;
            EXPECT_EQ(digits.size(), c.digitsBeforeBreak) << c.bytes;
        } else {
            EXPECT_EQ(crlf, c.digitsBeforeBreak) << c.bytes;
            EXPECT_EQ(digits.size(), c.digitsBeforeBreak + 2 + c.digitsAfterBreak) << c.bytes;
        }
        EXPECT_EQ(digits.find_first_not_of("0123456789abcdef\r\n"), std::string::npos) << h;
    }
}

// Hiding must be more than a hex dump: neither the value nor its plain hex form may appear in the
// output.
TEST(TextHiderForm, ValueIsNotReadableInHiddenForm)
{
    const std::string value = "secret-password";
    const std::string h = Hidden(value);
    DString plainHex;
    plainHex.appendHexDump(value.data(), static_cast<int64>(value.size()));
    EXPECT_EQ(h.find(value), std::string::npos);
    EXPECT_EQ(h.find(plainHex.str()), std::string::npos);
}

// Covers empty values, lone and embedded NULs, every byte value once and twice, multi-byte UTF-8
// and a value spanning several 32-byte lines.
TEST(TextHiderRoundTrip, EveryByteValueAndLength)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    for (const std::string& value :
         {std::string(), std::string(1, '\0'), std::string("a\0b", 3), all, all + all,
          std::string("Caf\xC3\xA9 \xF0\x9F\x98\x80"), std::string(100, 'K')}) {
        EXPECT_EQ(Revealed(Hidden(value)), value) << value.size();
    }
}

// Unhide skips white space. First each CRLF becomes two blanks. Then the breaks are dropped and a
// blank goes after every digit pair: spaced reaches size 3 after "?" and two digits, so the output
// reads "?xx xx xx ...".
TEST(TextHiderReveal, WhiteSpaceBetweenPairsIsSkipped)
{
    const std::string value(40, 'x');
    std::string h = Hidden(value);
    std::string blanks = h;
    for (size_t i = blanks.find("\r\n"); i != std::string::npos; i = blanks.find("\r\n"))
        blanks.replace(i, 2, "  ");
    EXPECT_EQ(Revealed(blanks), value);

    std::string spaced = "?";
    for (size_t i = 1; i < h.size(); ++i) {
        if (h[i] == '\r' || h[i] == '\n')
            continue;
        spaced.push_back(h[i]);
        if (spaced.size() % 3 == 0)
            spaced.push_back(' ');
    }
    EXPECT_EQ(Revealed(spaced), value);
}

// Text that does not start with '?' comes back unchanged, even with a later '?' or a '?' after a
// leading blank. "?" alone reveals to the empty value whose hidden form it is.
TEST(TextHiderReveal, PlainValuesPassThrough)
{
    for (const char* plain : {"", "plain text", "a?b", " ?leading blank"})
        EXPECT_EQ(Revealed(plain), plain);
    EXPECT_EQ(Revealed("?"), "");
}

// scramble is its own inverse. One pass keeps the length (10 bytes here, one of them NUL) but
// changes the bytes, and a second pass restores the input.
TEST(TextHiderScramble, TwiceRestoresTheInput)
{
    const DString input = Make(std::string("key\0stream", 10));
    DString once;
    CTextHider::scramble(input, once);
    EXPECT_EQ(once.length(), input.length());
    EXPECT_NE(Str(once), Str(input));
    DString twice;
    CTextHider::scramble(once, twice);
    EXPECT_EQ(Str(twice), Str(input));
}

} // namespace
