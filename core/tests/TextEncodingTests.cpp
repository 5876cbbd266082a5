// Text encodings and the UTF-8 helpers: converters, sink, decoding,
// validation, the DString wide members and the small copies.
#include "DString.h"
#include "DWString.h"
#include "TextEncodings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Units are kept as unsigned so that wchar_t values compare as plain numbers whatever the width or
// sign of wchar_t.
typedef std::vector<unsigned> Units;

// Builds a string byte by byte, so 0x00 and high bytes land inside the length instead of ending a
// literal early.
std::string Bytes(std::initializer_list<unsigned> bytes)
{
    std::string s;
    for (unsigned b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

std::wstring Wide(const Units& units)
{
    std::wstring s;
    for (unsigned u : units)
        s.push_back(static_cast<wchar_t>(u));
    return s;
}

// Reads exactly n units, so embedded zeros and a missing terminator show up in the comparison.
Units UnitsOf(const wchar_t* text, int64 n)
{
    Units u;
    for (int64 i = 0; i < n; ++i)
        u.push_back(static_cast<unsigned>(text[i]));
    return u;
}

// Prints each byte as two hex digits and a space, so a failed expectation shows readable bytes;
// piece holds those three characters plus the NUL.
std::string Hex(const std::string& bytes)
{
    std::string out;
    char piece[4];
    for (unsigned char b : bytes) {
        snprintf(piece, sizeof piece, "%02X ", b);
        out += piece;
    }
    return out;
}

// Takes the length from the string rather than the NUL, so bytes after an embedded zero are
// compared too.
std::string Text(const DString& s)
{
    return std::string(s.str(), static_cast<size_t>(s.length()));
}

// ---- UTF-8 -> UTF-16 ----

struct Utf8Case {
    const char* name;
    std::string bytes;
    Units units;
};

// The replacement unit written once for each byte that cannot start or finish a sequence.
const unsigned R = 0xFFFD;

// In the bad forms each offending byte gives its own R, so the overlong C0 80 yields two units
// while a sequence cut by the end of input yields one.
std::vector<Utf8Case> Utf8Cases()
{
    return {
        // Valid text of 1-4 byte sequences.
        {"empty", "", {}},
        {"ascii", "Az~", {0x41, 0x7A, 0x7E}},
        {"two bytes min", Bytes({0xC2, 0x80}), {0x80}},
        {"two bytes e-acute", Bytes({0xC3, 0xA9}), {0xE9}},
        {"two bytes max", Bytes({0xDF, 0xBF}), {0x7FF}},
        {"three bytes min", Bytes({0xE0, 0xA0, 0x80}), {0x800}},
        {"three bytes euro", Bytes({0xE2, 0x82, 0xAC}), {0x20AC}},
        {"three bytes before surrogates", Bytes({0xED, 0x9F, 0xBF}), {0xD7FF}},
        {"three bytes after surrogates", Bytes({0xEE, 0x80, 0x80}), {0xE000}},
        {"three bytes FFFD", Bytes({0xEF, 0xBF, 0xBD}), {0xFFFD}},
        {"three bytes max", Bytes({0xEF, 0xBF, 0xBF}), {0xFFFF}},
        {"four bytes min", Bytes({0xF0, 0x90, 0x80, 0x80}), {0xD800, 0xDC00}},
        {"four bytes emoji", Bytes({0xF0, 0x9F, 0x98, 0x80}), {0xD83D, 0xDE00}},
        {"four bytes 10FFFF", Bytes({0xF4, 0x8F, 0xBF, 0xBF}), {0xDBFF, 0xDFFF}},
        {"mixed", Bytes({0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, 0x7A}),
         {0x61, 0xE9, 0x20AC, 0xD83D, 0xDE00, 0x7A}},
        {"NUL inside the length", Bytes({0x41, 0x00, 0x42}), {0x41, 0x00, 0x42}},
        // Surrogate forms the library writes: each to its own unit.
        {"encoded pair", Bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}), {0xD83D, 0xDE00}},
        {"encoded D800", Bytes({0xED, 0xA0, 0x80}), {0xD800}},
        {"encoded DFFF", Bytes({0xED, 0xBF, 0xBF}), {0xDFFF}},
        {"encoded lone low then text", Bytes({0xED, 0xB0, 0x80, 0x41}), {0xDC00, 0x41}},
        // Truncated by the end of the input: one U+FFFD.
        {"cut three bytes", Bytes({0x41, 0xE2, 0x82}), {0x41, R}},
        {"cut lone two-byte lead", Bytes({0xC3}), {R}},
        {"cut four bytes after 3", Bytes({0xF0, 0x9F, 0x98}), {R}},
        {"cut four bytes after 2", Bytes({0x61, 0xF0, 0x9F}), {0x61, R}},
        {"cut four bytes after 1", Bytes({0xF0}), {R}},
        {"cut encoded surrogate", Bytes({0xED, 0xA0}), {R}},
        // Missing continuation bytes: U+FFFD, go on at the next byte.
        {"C3 41", Bytes({0xC3, 0x41}), {R, 0x41}},
        {"C3 C3 A9", Bytes({0xC3, 0xC3, 0xA9}), {R, 0xE9}},
        {"E2 82 41", Bytes({0xE2, 0x82, 0x41}), {R, R, 0x41}},
        {"E2 41 82 AC", Bytes({0xE2, 0x41, 0x82, 0xAC}), {R, 0x41, R, R}},
        {"F0 9F 98 41", Bytes({0xF0, 0x9F, 0x98, 0x41}), {R, R, R, 0x41}},
        {"lead before NUL", Bytes({0xC3, 0x00, 0x41}), {R, 0x00, 0x41}},
        {"lead before a lead", Bytes({0xE2, 0xF0, 0x9F, 0x98, 0x80}), {R, 0xD83D, 0xDE00}},
        // Bad lead bytes.
        {"stray 80", Bytes({0x80}), {R}},
        {"stray BF", Bytes({0xBF}), {R}},
        {"stray run", Bytes({0x80, 0x80, 0x41}), {R, R, 0x41}},
        {"FE", Bytes({0xFE}), {R}},
        {"FF then text", Bytes({0xFF, 0x41}), {R, 0x41}},
        // Overlong forms.
        {"overlong NUL C0 80", Bytes({0xC0, 0x80}), {R, R}},
        {"overlong slash C0 AF", Bytes({0xC0, 0xAF}), {R, R}},
        {"overlong C1 BF", Bytes({0xC1, 0xBF}), {R, R}},
        {"overlong three bytes", Bytes({0xE0, 0x80, 0x80}), {R, R, R}},
        {"overlong three bytes max", Bytes({0xE0, 0x9F, 0xBF}), {R, R, R}},
        {"overlong four bytes", Bytes({0xF0, 0x8F, 0xBF, 0xBF}), {R, R, R, R}},
        // Above 10FFFF, 5- and 6-byte forms.
        {"110000", Bytes({0xF4, 0x90, 0x80, 0x80}), {R, R, R, R}},
        {"F5 lead", Bytes({0xF5, 0x80, 0x80, 0x80}), {R, R, R, R}},
        {"F7 lead", Bytes({0xF7, 0xBF, 0xBF, 0xBF}), {R, R, R, R}},
        {"five bytes", Bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), {R, R, R, R, R}},
        {"six bytes", Bytes({0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF}), {R, R, R, R, R, R}},
    };
}

TEST(ConvertUtf8ToUtf16, DecodesTheCaseTable)
{
    for (const Utf8Case& c : Utf8Cases()) {
        SCOPED_TRACE(c.name);
        // Filling with 0x7777 shows any unit the converter wrote but did not count.
        std::vector<wchar_t> out(64, 0x7777);
        // -5 is a sentinel: the table's inputs all fit in 64 units, and the converter must leave
        // needed untouched when they fit.
        int64 needed = -5;
        const int64 written = ConvertUtf8ToUtf16(out.data(), 64, c.bytes.data(),
                                                 static_cast<int64>(c.bytes.size()), &needed);
        EXPECT_EQ(UnitsOf(out.data(), written), c.units);
        // The converter writes a terminator just after the last counted unit.
        EXPECT_EQ(out[static_cast<size_t>(written)], 0);
        EXPECT_EQ(needed, -5); // it all fitted: needed left as it was
    }
}

TEST(ConvertUtf8ToUtf16, DWStringAssignDecodesTheCaseTable)
{
    for (const Utf8Case& c : Utf8Cases()) {
        SCOPED_TRACE(c.name);
        DWString w;
        // assign takes an explicit length, so rows with embedded NULs go through this path in
        // full.
        w.assign(c.bytes.data(), static_cast<ptrdiff_t>(c.bytes.size()));
        EXPECT_EQ(UnitsOf(w.str(), w.length()), c.units);
        EXPECT_EQ(w.str()[w.length()], 0);
        // fromUtf8 and the constructor read to the first NUL, so rows containing 0x00 are skipped
        // there; they would stop early.
        if (c.bytes.find('\0') == std::string::npos) {
            EXPECT_EQ(UnitsOf(DWString::fromUtf8(c.bytes.c_str()).str(),
                              DWString::fromUtf8(c.bytes.c_str()).length()),
                      c.units);
            const DWString constructed(c.bytes.c_str());
            EXPECT_EQ(UnitsOf(constructed.str(), constructed.length()), c.units);
        }
    }
}

TEST(ConvertUtf8ToUtf16, NulTerminatedInputStopsAtTheNul)
{
    wchar_t out[8];
    // A length of -1 stops at the embedded NUL, so only "ab" is converted and 2 is returned.
    EXPECT_EQ(ConvertUtf8ToUtf16(out, 8, "ab\0cd", -1, nullptr), 2);
    EXPECT_EQ(out[2], 0);
    // Null input with a positive length yields empty, terminated output.
    EXPECT_EQ(ConvertUtf8ToUtf16(out, 8, nullptr, 5, nullptr), 0);
    EXPECT_EQ(out[0], 0);
}

// ---- UTF-16 -> UTF-8 ----

struct Utf16Case {
    const char* name;
    Units units;
    std::string bytes;
};

// Each surrogate unit is encoded on its own as three bytes, so the pair D83D DE00 becomes six
// bytes rather than the four-byte form.
std::vector<Utf16Case> Utf16Cases()
{
    return {
        {"empty", {}, ""},
        {"ascii", {0x41, 0x7F}, "A\x7F"},
        {"e-acute", {0xE9}, Bytes({0xC3, 0xA9})},
        {"7FF", {0x7FF}, Bytes({0xDF, 0xBF})},
        {"800", {0x800}, Bytes({0xE0, 0xA0, 0x80})},
        {"euro", {0x20AC}, Bytes({0xE2, 0x82, 0xAC})},
        {"FFFF", {0xFFFF}, Bytes({0xEF, 0xBF, 0xBF})},
        {"pair, each unit on its own", {0xD83D, 0xDE00}, Bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80})},
        {"lone low surrogate", {0xDC00}, Bytes({0xED, 0xB0, 0x80})},
        {"mixed", {0x61, 0xE9, 0x20AC, 0x7A}, Bytes({0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0x7A})},
    };
}

TEST(ConvertUtf16ToUtf8, EncodesTheCaseTable)
{
    for (const Utf16Case& c : Utf16Cases()) {
        SCOPED_TRACE(c.name);
        const std::wstring in = Wide(c.units);
        char out[64];
        // 0x55 marks bytes the converter did not touch, so a missing terminator would show.
        std::memset(out, 0x55, sizeof out);
        int64 needed = -1;
        const int64 written =
            ConvertUtf16ToUtf8(out, 64, in.c_str(), static_cast<int64>(in.size()), &needed);
        EXPECT_EQ(Hex(std::string(out, static_cast<size_t>(written))), Hex(c.bytes));
        EXPECT_EQ(out[written], 0);
        // This direction reports needed as the byte count plus one for the NUL even when
        // everything fits, unlike the UTF-8 to UTF-16 converter.
        EXPECT_EQ(needed, static_cast<int64>(c.bytes.size()) + 1); // always stored

        DString s;
        s.assignWide(in.c_str(), static_cast<int64>(in.size()));
        EXPECT_EQ(Hex(Text(s)), Hex(c.bytes));
        const DString constructed(in.c_str());
        EXPECT_EQ(Hex(Text(constructed)), Hex(c.bytes));
        // appendWide with -1 reads to the NUL, which works here because no case table row contains
        // a zero unit.
        DString appended("x");
        appended.appendWide(in.c_str(), -1);
        EXPECT_EQ(Hex(Text(appended)), Hex("x" + c.bytes));
    }
}

// ---- Round trips ----

TEST(TextRoundTrip, EveryUtf16UnitSurvivesUtf8)
{
    // All 65535 non-zero units in one text, lone surrogates included, then real pairs.
    std::wstring all;
    // Unit 0 is left out because a NUL inside the length makes IsValidUtf8 fail, as the validation
    // table shows.
    for (unsigned u = 1; u <= 0xFFFF; ++u)
        all.push_back(static_cast<wchar_t>(u));
    // Besides real pairs the tail holds a low unit followed by a high one, which must also pass
    // through as two separate units.
    const Units pairs = {0xD83D, 0xDE00, 0xD800, 0xDC00, 0xDBFF, 0xDFFF, 0xDC00, 0xD800};
    all += Wide(pairs);

    DString utf8;
    utf8.assignWide(all.c_str(), static_cast<int64>(all.size()));
    // Strict mode accepts the three-byte surrogate forms the encoder writes, so the whole text
    // validates.
    EXPECT_TRUE(IsValidUtf8(utf8.str(), utf8.length(), false));
    DWString back;
    // The length comes from the UTF-8 string, so each of the 65535 units must come back in place
    // for the lengths to agree.
    back.assign(utf8.str(), static_cast<ptrdiff_t>(utf8.length()));
    ASSERT_EQ(back.length(), static_cast<ptrdiff_t>(all.size()));
    EXPECT_TRUE(back.str() == all);
}

TEST(TextRoundTrip, EmojiPairThroughTheSurrogateForms)
{
    const std::wstring pair = Wide({0xD83D, 0xDE00});
    DString utf8(pair.c_str());
    // The pair is written as two three-byte surrogate forms, and decoding them gives back the same
    // two units.
    EXPECT_EQ(Hex(Text(utf8)), Hex(Bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80})));
    const DWString back(utf8.str());
    EXPECT_EQ(UnitsOf(back.str(), back.length()), (Units{0xD83D, 0xDE00}));
}

TEST(TextRoundTrip, ValidBmpUtf8SurvivesUtf16)
{
    std::string all;
    char piece[4];
    // EncodeUtf8 returns how many bytes it wrote into piece; below 0x10000 that is at most three,
    // including D800 to DFFF, which are encoded as ED sequences.
    for (uint32 c = 1; c <= 0xFFFF; ++c)
        all.append(piece, static_cast<size_t>(EncodeUtf8(c, piece)));
    const DWString wide(all.c_str());
    // One unit for each of the 0xFFFF code points shows that no sequence was merged or split.
    EXPECT_EQ(wide.length(), 0xFFFF);
    DString back(wide.str());
    EXPECT_EQ(Text(back), all);
}

TEST(TextRoundTrip, SupplementaryUtf8ComesBackAsSurrogateForms)
{
    // F0 9F 98 80 -> D83D DE00 -> ED A0 BD ED B8 80 (the library's form), and DString32 pairs it.
    const DWString wide(Bytes({0xF0, 0x9F, 0x98, 0x80}).c_str());
    // The four-byte input decodes to a pair but comes back as six bytes, so above the BMP the byte
    // round trip differs from the input.
    DString utf8(wide.str());
    EXPECT_EQ(Hex(Text(utf8)), Hex(Bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80})));
}

// ---- The sink's bounding ----

TEST(BoundedTextSink, KeepsOnePlaceForTheNul)
{
    char out[4] = {'x', 'x', 'x', 'x'};
    // The sink writes a NUL at out[0] when constructed, so the buffer is a valid empty string
    // before any put.
    BoundedTextSink<char> sink(out, 4);
    EXPECT_EQ(out[0], 0);
    for (char c : std::string("abcdef"))
        sink.put(c);
    // Of six characters only three are stored, leaving the fourth slot for the NUL; needed counts
    // all six plus the NUL, giving 7.
    EXPECT_EQ(sink.written(), 3);
    EXPECT_TRUE(sink.overflowed());
    EXPECT_EQ(sink.needed(), 7);
    // terminate returns the start of the buffer it was given.
    EXPECT_EQ(sink.terminate(), out);
    EXPECT_STREQ(out, "abc");
    // reset empties the buffer again and clears the overflow flag, so needed falls back to 1 for
    // the NUL alone.
    sink.reset();
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(sink.written(), 0);
    EXPECT_FALSE(sink.overflowed());
    EXPECT_EQ(sink.needed(), 1);
}

TEST(BoundedTextSink, SizeZeroAndNullOutStoreNothing)
{
    char sentinel = 'z';
    // With size 0 nothing is written, not even the NUL, yet needed still counts one character plus
    // the NUL, giving 2.
    BoundedTextSink<char> empty(&sentinel, 0);
    empty.put('a');
    empty.terminate();
    EXPECT_EQ(sentinel, 'z');
    EXPECT_EQ(empty.needed(), 2);

    // A null buffer stores nothing and terminate returns null, but needed still counts the three
    // decoded units plus the NUL.
    BoundedTextSink<wchar_t> none(nullptr, 10);
    none.putUtf8("abc", -1);
    EXPECT_EQ(none.terminate(), nullptr);
    EXPECT_EQ(none.written(), 0);
    EXPECT_EQ(none.needed(), 4);

    // A negative size is handled like zero: the sentinel stays and needed counts two bytes plus
    // the NUL, giving 3.
    BoundedTextSink<char> negative(&sentinel, -3);
    negative.putUtf16(L"ab");
    EXPECT_EQ(sentinel, 'z');
    EXPECT_EQ(negative.needed(), 3);
}

TEST(ConvertUtf16ToUtf8, ShortOutputReportsNeededAndStaysTerminated)
{
    // 3 units needing 6 bytes into 4: 3 bytes (a partial sequence), needed 7, NUL.
    const std::wstring in = Wide({0xE9, 0xE9, 0xE9});
    char out[4];
    int64 needed = 0;
    // The return value counts bytes stored, not units consumed: 3 bytes from one and a half of the
    // three units.
    EXPECT_EQ(ConvertUtf16ToUtf8(out, 4, in.c_str(), 3, &needed), 3);
    EXPECT_EQ(needed, 7);
    EXPECT_EQ(Hex(std::string(out, 3)), Hex(Bytes({0xC3, 0xA9, 0xC3})));
    EXPECT_EQ(out[3], 0);
}

TEST(ConvertUtf16ToUtf8, EveryOutputSizeIsBoundedAndTerminated)
{
    const std::wstring in = Wide({0x41, 0xE9, 0x20AC, 0xD83D, 0xDE00, 0x42});
    const std::string full = Bytes({0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xED, 0xA0, 0xBD, 0xED,
                                    0xB8, 0x80, 0x42});
    for (int64 size = 0; size <= 20; ++size) {
        SCOPED_TRACE(size);
        std::vector<char> out(22, 'q');
        int64 needed = 0;
        const int64 written = ConvertUtf16ToUtf8(out.data(), size, in.c_str(), -1, &needed);
        // Size 0 writes nothing; otherwise size - 1 bytes are stored up to the 13 needed, so size
        // 5 stores 41 C3 A9 E2, a cut three-byte sequence.
        const int64 expect = size == 0 ? 0 : std::min<int64>(size - 1, 13);
        EXPECT_EQ(written, expect);
        EXPECT_EQ(needed, 14);
        EXPECT_EQ(std::string(out.data(), static_cast<size_t>(written)),
                  full.substr(0, static_cast<size_t>(written)));
        if (size > 0)
            EXPECT_EQ(out[static_cast<size_t>(written)], 0);
        else
            EXPECT_EQ(out[0], 'q');
        // Every byte from index size on must keep its 'q', so the converter never writes past the
        // size it was given.
        for (size_t i = static_cast<size_t>(size); i < out.size(); ++i)
            EXPECT_EQ(out[i], 'q') << "written past the buffer at " << i;
    }
}

TEST(ConvertUtf8ToUtf16, EveryOutputSizeIsBoundedAndTerminated)
{
    const std::string in = Bytes({0x41, 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80, 0x42});
    const Units full = {0x41, 0xE9, 0xD83D, 0xDE00, 0x42};
    for (int64 size = 0; size <= 8; ++size) {
        SCOPED_TRACE(size);
        std::vector<wchar_t> out(10, 0x7777);
        int64 needed = 0;
        const int64 written = ConvertUtf8ToUtf16(out.data(), size, in.c_str(), -1, &needed);
        // Up to five units fit; size 4 stores 41 E9 D83D, so the cut can keep a high surrogate
        // without its low one.
        const int64 expect = size == 0 ? 0 : std::min<int64>(size - 1, 5);
        EXPECT_EQ(written, expect);
        // needed only when something did not fit
        EXPECT_EQ(needed, size >= 6 ? 0 : 6);
        EXPECT_EQ(UnitsOf(out.data(), written),
                  Units(full.begin(), full.begin() + static_cast<ptrdiff_t>(written)));
        if (size > 0) {
            EXPECT_EQ(out[static_cast<size_t>(written)], 0);
        }
        // The 0x7777 fill beyond size must survive every size, so no unit is written past the
        // buffer.
        for (size_t i = static_cast<size_t>(size); i < out.size(); ++i)
            EXPECT_EQ(out[i], 0x7777) << "written past the buffer at " << i;
    }
}

TEST(ConvertUtf16ToUtf8, EmptyAndNullText)
{
    char out[4] = {'x', 'x', 'x', 'x'};
    int64 needed = 0;
    // Null text with a length counts as empty: nothing is converted, needed is 1 for the NUL and
    // the output is terminated.
    EXPECT_EQ(ConvertUtf16ToUtf8(out, 4, nullptr, 5, &needed), 0);
    EXPECT_EQ(needed, 1);
    EXPECT_EQ(out[0], 0);
    out[0] = 'x';
    EXPECT_EQ(ConvertUtf16ToUtf8(out, 4, L"", -1, nullptr), 0);
    EXPECT_EQ(out[0], 0);
}

// ---- Single sequences, validation, code points ----

TEST(DecodeUtf8Sequence, TableOfSequences)
{
    struct Case {
        const char* name;
        std::string bytes;
        ptrdiff_t available;
        bool ok;
        uint32 codePoint;
        int length;
    };
    const std::vector<Case> cases = {
        {"ascii", "A", 1, true, 0x41, 1},
        {"two", Bytes({0xC3, 0xA9}), 2, true, 0xE9, 2},
        {"three", Bytes({0xE2, 0x82, 0xAC}), 3, true, 0x20AC, 3},
        {"four", Bytes({0xF0, 0x9F, 0x98, 0x80}), 4, true, 0x1F600, 4},
        {"surrogate form", Bytes({0xED, 0xA0, 0xBD}), 3, true, 0xD83D, 3},
        {"stray continuation", Bytes({0x80}), 1, false, 0, 1},
        {"too few available", Bytes({0xE2, 0x82, 0xAC}), 2, false, 0, 3},
        {"missing continuation", Bytes({0xC3, 0x41}), 2, false, 0, 2},
        {"NUL in sequence", Bytes({0xC3, 0x00}), 2, false, 0, 2},
        {"overlong", Bytes({0xC0, 0x80}), 2, false, 0, 2},
        {"above 10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80}), 4, false, 0, 4},
        {"five bytes", Bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), 5, false, 0, 5},
        {"five bytes FC", Bytes({0xFC, 0x84, 0x80, 0x80, 0x80}), 5, false, 0, 5},
        {"six bytes", Bytes({0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF}), 6, false, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // cp starts at a sentinel because it is compared only for rows that decode.
        uint32 cp = 0xABCDEF;
        int length = -1;
        const bool ok = DecodeUtf8Sequence(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                           c.available, &cp, &length);
        EXPECT_EQ(ok, c.ok);
        // length is set even on failure: the count the lead byte announces, so three bytes with
        // two available report 3 and a stray continuation reports 1.
        EXPECT_EQ(length, c.length);
        if (c.ok) {
            EXPECT_EQ(cp, c.codePoint);
        }
    }
    int length = -1;
    // A null input fails and reports length 0; the code point pointer may be null here.
    EXPECT_FALSE(DecodeUtf8Sequence(nullptr, 3, nullptr, &length));
    EXPECT_EQ(length, 0);
}

// The second mode accepts text whose last sequence is cut by the end, while broken bytes in the
// middle fail in both modes.
TEST(IsValidUtf8, TableOfTexts)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool strict;
        bool allowingTruncatedEnd;
    };
    const std::vector<Case> cases = {
        {"empty", "", true, true},
        {"ascii", "plain", true, true},
        {"all lengths", Bytes({0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}), true, true},
        {"surrogate forms", Bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}), true, true},
        {"truncated four bytes", Bytes({0xF0, 0x9F, 0x98}), false, true},
        {"truncated after text", Bytes({0x41, 0xC3}), false, true},
        {"byte-order mark ends the check", Bytes({0xEF, 0xBB, 0xBF, 0xFF}), true, true},
        {"stray continuation", Bytes({0x41, 0x80}), false, false},
        {"missing continuation", Bytes({0xC3, 0x41}), false, false},
        {"overlong", Bytes({0xC0, 0xAF}), false, false},
        {"above 10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80}), false, false},
        {"five bytes", Bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), false, false},
        {"FF", Bytes({0xFF}), false, false},
        {"NUL inside the length", Bytes({0x41, 0x00, 0x42}), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsValidUtf8(c.bytes.data(), static_cast<int64>(c.bytes.size()), false), c.strict);
        EXPECT_EQ(IsValidUtf8(c.bytes.data(), static_cast<int64>(c.bytes.size()), true),
                  c.allowingTruncatedEnd);
    }
    // Null text fails even when a truncated end is allowed.
    EXPECT_FALSE(IsValidUtf8(nullptr, -1, true));
    // A length of -1 validates up to the NUL, covering the two-byte é.
    EXPECT_TRUE(IsValidUtf8("abc\xC3\xA9", -1, false));
}

TEST(SplitToSurrogates, PairsAboveTheBmp)
{
    wchar_t high = 1;
    wchar_t low = 1;
    // 0x1F600 - 0x10000 = 0xF600; the top ten bits 0x3D give high 0xD800 + 0x3D = 0xD83D and the
    // low ten bits 0x200 give low 0xDC00 + 0x200 = 0xDE00.
    EXPECT_TRUE(SplitToSurrogates(0x1F600, &high, &low));
    EXPECT_EQ(static_cast<unsigned>(high), 0xD83Du);
    EXPECT_EQ(static_cast<unsigned>(low), 0xDE00u);
    EXPECT_TRUE(SplitToSurrogates(0x10FFFF, &high, &low));
    EXPECT_EQ(static_cast<unsigned>(high), 0xDBFFu);
    EXPECT_EQ(static_cast<unsigned>(low), 0xDFFFu);
    // A BMP value is not split: false is returned, high holds the value itself and low is 0.
    EXPECT_FALSE(SplitToSurrogates(0xE9, &high, &low));
    EXPECT_EQ(static_cast<unsigned>(high), 0xE9u);
    EXPECT_EQ(static_cast<unsigned>(low), 0u);
    // A value above 10FFFF also returns false, with high set to U+FFFD.
    EXPECT_FALSE(SplitToSurrogates(0x110000, &high, &low));
    EXPECT_EQ(static_cast<unsigned>(high), 0xFFFDu);
}

TEST(Utf8LeadInfo, CountsAndOffsets)
{
    const struct {
        unsigned lead;
        int count;
        unsigned offset;
    } cases[] = {{0x41, 0, 0},         {0x80, 0, 0},          {0xC3, 1, 0x3080},
                 {0xE2, 2, 0xE2080},   {0xF0, 3, 0x3C82080},  {0xF8, 4, 0xFA082080},
                 {0xFD, 5, 0x82082080}, {0xFF, 5, 0x82082080}};
    // 0x41 and the stray 0x80 both give count 0 and offset 0, and 0xFF is treated like the
    // six-byte lead 0xFD.
    for (const auto& c : cases) {
        int offset = -1;
        EXPECT_EQ(Utf8LeadInfo(static_cast<unsigned char>(c.lead), &offset), c.count) << c.lead;
        EXPECT_EQ(static_cast<unsigned>(offset), c.offset) << c.lead;
    }
}

TEST(DStringAppendCodePoints, EncodesOneToFourBytesAndSkipsTheRest)
{
    const int points[] = {0x41, 0xE9, 0x20AC, 0x1F600, 0xD83D, 0x110000, -1, 0x10FFFF, 0x7A};
    DString s;
    // 0xD83D is encoded as the surrogate form ED A0 BD, while 0x110000 and -1 add no bytes at all.
    s.appendCodePoints(points, sizeof points / sizeof points[0]);
    EXPECT_EQ(Hex(Text(s)),
              Hex(Bytes({0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, 0xED, 0xA0,
                         0xBD, 0xF4, 0x8F, 0xBF, 0xBF, 0x7A})));
    const int zero = 0;
    DString z("a");
    // Code point 0 is appended as a NUL byte inside the length, so the length grows from 1 to 2.
    z.appendCodePoints(&zero, 1);
    EXPECT_EQ(z.length(), 2);
    // A null array or a count of 0 appends nothing.
    z.appendCodePoints(nullptr, 4);
    z.appendCodePoints(points, 0);
    EXPECT_EQ(z.length(), 2);
}

TEST(DStringAppendCodePoints, LongInputCrossesTheChunks)
{
    std::vector<int> points(1000, 0x20AC);
    DString s;
    s.appendCodePoints(points.data(), static_cast<ptrdiff_t>(points.size()));
    // 1000 euro signs at three bytes each make 3000 bytes.
    EXPECT_EQ(s.length(), 3000);
    EXPECT_TRUE(IsValidUtf8(s.str(), s.length(), false));
}

// ---- DString wide members ----

TEST(DStringWide, DocumentedConversionCases)
{
    DString s;
    s.assignWide(Wide({0xE9}).c_str());
    EXPECT_EQ(Hex(Text(s)), Hex(Bytes({0xC3, 0xA9})));
    s.assignWide(Wide({0x20AC}).c_str());
    EXPECT_EQ(Hex(Text(s)), Hex(Bytes({0xE2, 0x82, 0xAC})));

    DString keep("keep");
    // A length of 0 and a null pointer both leave the existing text as it was.
    keep.appendWide(L"abc", 0);
    keep.appendWide(nullptr, 5);
    EXPECT_EQ(Text(keep), "keep");
    // assignWide with null empties the string and keeps it NUL-terminated.
    keep.assignWide(nullptr, 5);
    EXPECT_EQ(Text(keep), "");
    EXPECT_EQ(keep.str()[0], 0);
}

TEST(DStringWide, AssignmentAndStreaming)
{
    DString s("old");
    s = L"new";
    EXPECT_EQ(Text(s), "new");
    // Assigning a null wide pointer empties the string, and streaming a null pointer below adds
    // nothing.
    s = static_cast<const wchar_t*>(nullptr);
    EXPECT_EQ(Text(s), "");
    s << L"a" << Wide({0xE9}).c_str() << static_cast<const wchar_t*>(nullptr) << L"b";
    EXPECT_EQ(Hex(Text(s)), Hex(Bytes({0x61, 0xC3, 0xA9, 0x62})));
    // An explicit length of 2 appends only "xy".
    s.appendWide(L"xyz", 2);
    EXPECT_EQ(Hex(Text(s)), Hex(Bytes({0x61, 0xC3, 0xA9, 0x62, 0x78, 0x79})));
    // assignWide returns the string's characters, so the first three units give "pla".
    EXPECT_STREQ(s.assignWide(L"plain", 3), "pla");
}

TEST(DStringWide, ConstructorSizesFromFiveTimesUnitsPlusTwelve)
{
    const DString empty(static_cast<const wchar_t*>(nullptr));
    // Zero units estimate 12 bytes yet the capacity is 128, so 128 is the smallest block here.
    EXPECT_EQ(empty.capacity(), 128);
    EXPECT_EQ(Text(empty), "");
    const std::wstring thirty(30, L'a'); // 162 bytes estimated
    EXPECT_EQ(DString(thirty.c_str()).capacity(), 256);
    // An estimate of 512 yields 1024, so an estimate equal to a power of two still moves up to the
    // next one.
    const std::wstring hundred(100, L'a'); // 512 bytes estimated -> 1024
    EXPECT_EQ(DString(hundred.c_str()).capacity(), 1024);
}

TEST(DStringWide, GeneralPathsGrowToTheExactNeed)
{
    // Far more non-ASCII text than the first block holds, into empty and non-empty strings.
    std::wstring text;
    for (int i = 0; i < 3000; ++i)
        text.push_back(static_cast<wchar_t>(0x20AC));
    DString s(127);
    s.assignWide(text.c_str());
    // 3000 euro signs need 9000 bytes, far beyond the block the string starts with, so the
    // converter must grow it.
    EXPECT_EQ(s.length(), 9000);
    EXPECT_TRUE(IsValidUtf8(s.str(), s.length(), false));
    DString t("head");
    t.appendWide(text.c_str(), -1);
    EXPECT_EQ(t.length(), 9004);
    EXPECT_EQ(std::string(t.str(), 4), "head");
    // The terminator sits just after the 9004 counted bytes.
    EXPECT_EQ(t.str()[9004], 0);
    DString u("head");
    // Only three units are taken, so 4 bytes of "head" plus 9 bytes make 13.
    u.appendWideAsUtf8(text.c_str(), 3);
    EXPECT_EQ(u.length(), 13);
    DString v;
    EXPECT_EQ(v.assignWideAsUtf8(L"ab", -1), std::string("ab"));
}

TEST(DStringWide, AsciiPathAppendsLowBytes)
{
    DString s("a");
    // ASCII units are appended as single bytes: 1 + 3 = 4, then 500 more make 504.
    s.appendWide(L"bcd", -1);
    EXPECT_EQ(Text(s), "abcd");
    std::wstring longText(500, L'z');
    s.appendWide(longText.c_str(), -1);
    EXPECT_EQ(s.length(), 504);
    EXPECT_EQ(s.str()[504], 0);
}

TEST(DStringWide, WorksOnAStringWithoutABlock)
{
    DString s("abc");
    s.freeStorage();
    // After freeStorage the string has no block, and assignWide must still produce the bytes E2 82
    // AC 41.
    s.assignWide(Wide({0x20AC, 0x41}).c_str());
    EXPECT_EQ(Hex(Text(s)), Hex(Bytes({0xE2, 0x82, 0xAC, 0x41})));
    DString t("abc");
    t.freeStorage();
    t.assignWide(L"xyz");
    EXPECT_EQ(Text(t), "xyz");
}

// ---- Small copies, buffers, UI strings ----

TEST(CopyNarrowToWide, WidensBytesWithoutDecoding)
{
    wchar_t out[4] = {9, 9, 9, 9};
    // Each byte is widened by value, so E9 becomes U+00E9; a size of 4 stores three units and the
    // NUL.
    EXPECT_EQ(CopyNarrowToWide(out, "\xE9\x41\x42\x43", 4), 3);
    EXPECT_EQ(static_cast<unsigned>(out[0]), 0xE9u);
    EXPECT_EQ(out[2], L'B');
    EXPECT_EQ(out[3], 0);
    // Null input writes only the terminator and returns 0.
    EXPECT_EQ(CopyNarrowToWide(out, nullptr, 4), 0);
    EXPECT_EQ(out[0], 0);
    out[0] = 9;
    // Size 1 leaves room only for the NUL, while size 0 below writes nothing.
    EXPECT_EQ(CopyNarrowToWide(out, "abc", 1), 0);
    EXPECT_EQ(out[0], 0);
    out[0] = 9;
    EXPECT_EQ(CopyNarrowToWide(out, "abc", 0), 0);
    EXPECT_EQ(out[0], 9);
}

TEST(CopyWideToNarrow, QuestionMarksForNonAscii)
{
    char out[2] = {'x', 'x'};
    // Any unit above 0x7F becomes '?', and a size of 2 holds that one character plus the NUL.
    EXPECT_EQ(CopyWideToNarrow(out, Wide({0xE9}).c_str(), 2), 1);
    EXPECT_EQ(out[0], '?');
    EXPECT_EQ(out[1], 0);
    char longer[8];
    // Each surrogate unit gets its own '?', and 0x7F is kept as ASCII.
    EXPECT_EQ(CopyWideToNarrow(longer, Wide({0x41, 0xD83D, 0xDE00, 0x7F}).c_str(), 8), 4);
    EXPECT_STREQ(longer, "A??\x7F");
}

TEST(DWideTextBuffer, ZeroFilledWith4094UsableUnits)
{
    DWideTextBuffer buffer;
    // The buffer is zero-filled across all kUnits elements and capacity reports 4094 usable units.
    EXPECT_EQ(buffer.capacity(), 4094);
    for (int i = 0; i < DWideTextBuffer::kUnits; ++i)
        ASSERT_EQ(buffer.data()[i], 0);
    // Filling the 4094 usable units keeps a zero after them, so assignWide reading to the NUL
    // stops at 4094.
    for (int i = 0; i < buffer.capacity(); ++i)
        buffer.data()[i] = L'a';
    DString s;
    s.assignWide(buffer.data());
    EXPECT_EQ(s.length(), 4094);
}

TEST(DUtf8StringFromUiString, FromUtf16AndFromAnsi)
{
    const DUtf8StringFromUiString fromWide(Wide({0x41, 0xE9}).c_str());
    // Wide input is converted from UTF-16, so é becomes C3 A9, and the result keeps a 128-byte
    // block.
    EXPECT_EQ(Hex(Text(fromWide)), Hex(Bytes({0x41, 0xC3, 0xA9})));
    EXPECT_EQ(fromWide.capacity(), 128);
    const DUtf8StringFromUiString none(static_cast<const wchar_t*>(nullptr));
    EXPECT_EQ(Text(none), "");
    // Narrow input with only ASCII characters comes through byte for byte; a null pointer of
    // either width gives empty text.
    const DUtf8StringFromUiString ansi("plain ansi");
    EXPECT_EQ(Text(ansi), "plain ansi");
    const DUtf8StringFromUiString nullAnsi(static_cast<const char*>(nullptr));
    EXPECT_EQ(Text(nullAnsi), "");
}

} // namespace
