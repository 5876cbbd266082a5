/*
 * Checks DString's escaping and encoding: HTML character references and attributes, two URL
 * encoders, URL decoding with its length and NUL rules, and the repair of decoded URL text into
 * UTF-8. Each encoder is run on the same table both as an appender and as an in-place method. A
 * round-trip test then decodes the output of both encoders back to the original bytes, including
 * every byte value from 1 to 255.
 */
#include "DString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Reads by length after checking the terminator, so any NUL byte produced by decoding would show
// up in the comparison.
std::string Text(const DString& s)
{
    EXPECT_EQ(s.str()[s.length()], 0);
    return std::string(s.str(), static_cast<size_t>(s.length()));
}

// Every byte from 1 to 255 once.
std::string AllBytes()
{
    std::string bytes;
    for (int c = 1; c < 256; ++c)
        bytes += static_cast<char>(c);
    return bytes;
}

// <, >, &, the double quote and the apostrophe become references, and so do the tab and other
// bytes below 0x20, which become &#n;. 0x7F and UTF-8 bytes pass through. CR LF counts as one line
// break, written as <BR> only when newlineAsBreak is set.
TEST(DStringEscaping, HtmlReferences)
{
    struct Case {
        const char* text;
        bool newlineAsBreak;
        const char* expected;
    } cases[] = {
        {"a<b &\"\t\n", true, "a&lt;b &amp;&quot;&#9;<BR>"},
        {"a\nb", false, "a\nb"},
        {"line\r\nnext", true, "line<BR>next"},
        {"it's >", false, "it&#39;s &gt;"},
        {"\x01\x1F\x7F", false, "&#1;&#31;\x7F"},
        {"\xC3\xA9", false, "\xC3\xA9"},
        {"", true, ""},
    };
    for (const Case& c : cases) {
        DString s("pre:");
        s.appendHtmlEscaped(c.text, c.newlineAsBreak);
        EXPECT_EQ(Text(s), std::string("pre:") + c.expected) << c.text;
    }
    DString s("x\ny<z");
    // htmlEscape applies the same rules in place and writes newlines as <BR>.
    s.htmlEscape();
    EXPECT_EQ(Text(s), "x<BR>y&lt;z");
    DString none("keep");
    // A null text appends nothing.
    none.appendHtmlEscaped(nullptr, true);
    EXPECT_EQ(Text(none), "keep");
}

// Each attribute is appended as a space, the name, = and a double-quoted value. String values are
// HTML-escaped but keep a newline as it is. The int64 overload prints 2147483648 without wrapping.
// A null value writes an empty pair of quotes.
TEST(DStringEscaping, Attributes)
{
    DString s("<a");
    s.appendAttribute("type", "span");
    s.appendAttribute("n", static_cast<int64>(-12));
    s.appendAttribute("big", static_cast<int64>(2147483648LL));
    s.appendAttribute("q", "say \"hi\" & <go>\n");
    s.appendAttribute("empty", "");
    s.appendAttribute("null", nullptr);
    EXPECT_EQ(Text(s), "<a type=\"span\" n=\"-12\" big=\"2147483648\""
                       " q=\"say &quot;hi&quot; &amp; &lt;go&gt;\n\" empty=\"\" null=\"\"");
}

// appendUrlEncoded keeps letters, digits, path and query punctuation and bytes from 0x80 up. It
// escapes spaces, control bytes, 0x7F, %, + and #. appendPercentEncoded keeps only letters and
// digits. Both write lower-case hex.
TEST(DStringEscaping, UrlAndPercentEncoders)
{
    struct Case {
        const char* text;
        const char* url;
        const char* percent;
    } cases[] = {
        {"a b/c?d=e", "a%20b/c?d=e", "a%20b%2fc%3fd%3de"},
        {"\t", "%09", "%09"},
        {"\xC3\xA9", "\xC3\xA9", "%c3%a9"},
        {"/\\:.-_?&=", "/\\:.-_?&=", "%2f%5c%3a%2e%2d%5f%3f%26%3d"},
        {"50%+x#", "50%25%2bx%23", "50%25%2bx%23"},
        {"AZaz09", "AZaz09", "AZaz09"},
        {"\x7F", "%7f", "%7f"},
    };
    for (const Case& c : cases) {
        DString url, percent;
        url.appendUrlEncoded(c.text);
        percent.appendPercentEncoded(c.text);
        EXPECT_EQ(Text(url), c.url) << c.text;
        EXPECT_EQ(Text(percent), c.percent) << c.text;

        DString inPlace(c.text);
        inPlace.urlEncode();
        EXPECT_EQ(Text(inPlace), c.url) << c.text;
        inPlace = c.text;
        inPlace.percentEncode();
        EXPECT_EQ(Text(inPlace), c.percent) << c.text;
    }
}

// A % decodes only when two hex digits of either case follow it. Otherwise the % stays and
// scanning goes on at the next byte, so "%%41" gives "%A". + becomes a space. An escape that would
// decode to NUL stays as three characters, which keeps length() equal to strlen.
TEST(DStringEscaping, UrlDecoding)
{
    struct Case {
        const char* text;
        const char* decoded;
    } cases[] = {
        {"a%20b+c", "a b c"},
        {"100%", "100%"},
        {"%zz1", "%zz1"},
        {"%4", "%4"},
        {"%41%42", "AB"},
        {"%4g%41", "%4gA"},
        {"%%41", "%A"},
        {"%c3%A9", "\xC3\xA9"},
        {"%ff", "\xFF"},
        {"%2541", "%41"}, // decoded once only
        // A decoded NUL would hide the rest from readers that stop at it.
        {"%00", "%00"},
        {"x%00.trusted.com", "x%00.trusted.com"},
        {"%000", "%000"},
        {"", ""},
    };
    for (const Case& c : cases) {
        DString s("old");
        s.assignUrlDecoded(c.text, -1);
        EXPECT_EQ(Text(s), c.decoded) << c.text;
        EXPECT_EQ(static_cast<int64>(std::strlen(s.str())), s.length()) << c.text;
    }

    DString s("old");
    // A length of 6 covers "%41%42" only, so the third escape is never read.
    s.assignUrlDecoded("%41%42%43", 6); // only the given bytes
    EXPECT_EQ(Text(s), "AB");
    s.assignUrlDecoded("ab%4", 4); // the escape runs past the given length
    EXPECT_EQ(Text(s), "ab%4");
    // With length 2 the text is "%4", a lone digit, so it stays as it is.
    s.assignUrlDecoded("%414", 2);
    EXPECT_EQ(Text(s), "%4");
    s.assignUrlDecoded(nullptr, -1);
    EXPECT_EQ(Text(s), "");

    DString own("x%2Fy+z");
    // The source points into the text being replaced, so "%2Fy+z" must be read in full before it
    // is overwritten.
    own.assignUrlDecoded(own.str() + 1, -1); // a tail of the own text
    EXPECT_EQ(Text(own), "/y z");
    DString plain("no escapes here");
    plain.urlDecode();
    EXPECT_EQ(Text(plain), "no escapes here");
    DString escaped("a%2fb+c");
    escaped.urlDecode();
    EXPECT_EQ(Text(escaped), "a/b c");
}

// The inputs include every byte from 1 to 255 and 3000 percent signs, each of which triples when
// encoded. The last check requires percent-encoding to produce a % for every input except the
// letters-only "plain".
TEST(DStringEscaping, EncodeThenDecodeGivesTheInputBack)
{
    const std::string inputs[] = {AllBytes(), "plain", "a+b%c d", "\xC3\xA9t\xC3\xA9 %00", std::string(3000, '%')};
    for (const std::string& input : inputs) {
        DString url, percent, decoded;
        url.appendUrlEncoded(input.c_str());
        decoded.assignUrlDecoded(url.str(), url.length());
        EXPECT_EQ(Text(decoded), input);
        percent.appendPercentEncoded(input.c_str());
        decoded.assignUrlDecoded(percent.str(), -1);
        EXPECT_EQ(Text(decoded), input);
        EXPECT_EQ(percent.find('%') >= 0, input != "plain");
    }
}

TEST(DStringEscaping, DecodeUrlTextKeepsUtf8AndReadsOtherBytesAsAnsi)
{
    struct Case {
        const char* text;
        const char* decoded;
    } cases[] = {
        {"caf%C3%A9", "caf\xC3\xA9"},         // valid UTF-8: kept as it is
        {"%E2%82%AC+5", "\xE2\x82\xAC 5"},
        {"caf%E9", "caf\xC3\xA9"},            // not UTF-8: the ANSI byte E9 is é
        {"caf%C3", "caf\xC3\x83"},            // a cut-off sequence is no UTF-8 either
        {"%1B%41", "\x1B" "A"},
        {"caf\xC3\xA9%20x", "caf\xC3\xA9 x"}, // UTF-8 before decoding: never re-read
        {"\xE9%20x", "\xE9 x"},
        {"no escapes", "no escapes"},
    };
    // Only bytes produced by %XX escapes are judged. A valid UTF-8 result stays, while an invalid
    // or cut-off sequence is re-read as ANSI. Raw bytes already in the text, valid or not, are
    // never changed.
    for (const Case& c : cases) {
        DString s(c.text);
        s.decodeUrlText();
        EXPECT_EQ(Text(s), c.decoded) << c.text;
    }
}

} // namespace
