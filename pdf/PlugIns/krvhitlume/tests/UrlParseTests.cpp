/*
 * Checks how Utilities::Url splits and rewrites a text. Most tests build a Url from each row of a
 * ParseCase table, and ExpectParsed compares every public part with the row. Rows are grouped by
 * theme: web schemes, local hosts, paths and file URLs, user information, hit-data markers,
 * refused hosts, the long-path prefix, and texts whose parts are all refused. Further tests cover
 * the javascript flag, non-ASCII bytes, a second parse after decoding, reset, and
 * copyTextWithSlashes.
 */
#include "Url.h"

#include <gtest/gtest.h>

#include <string>

using Utilities::Url;

namespace {

// Takes length() bytes from str() rather than reading to a terminating zero, so EXPECT_EQ compares
// content instead of pointers.
std::string Text(const DString& s)
{
    return std::string(s.str(), static_cast<size_t>(s.length()));
}

// Short names for the two flags that many rows expect, alone or combined with '|'.
const uint32 kBadHost = Utilities::UrlFlagBadHost;
const uint32 kUserInfo = Utilities::UrlFlagUserInfo;

// One expected parse: every field is compared by ExpectParsed, and empty strings stand for parts
// the parser leaves empty.
struct ParseCase {
    const char* text;
    // The rows use 1 for http, 2 for https, 3 for ftp, 4 for paths and file URLs, 5 for mailto and
    // 6 for any other scheme.
    int32 kind;
    uint32 flags;
    const char* host;
    // 0 when the text names no port.
    int32 port;
    const char* userInfo;
    const char* path;     // path of a network URL, filePath of the file kind
    const char* extension;
    // Expected result of isLocal().
    bool local;
    const char* parsedText; // null: the text is unchanged
};

// Uses EXPECT rather than ASSERT, so one failing row still reports every mismatching part, each
// tagged with its input text.
void ExpectParsed(const ParseCase& c)
{
    const Url url(c.text);
    EXPECT_EQ(url.kind, c.kind) << c.text;
    EXPECT_EQ(url.flags, c.flags) << c.text;
    EXPECT_EQ(Text(url.host), c.host) << c.text;
    EXPECT_EQ(url.port, c.port) << c.text;
    EXPECT_EQ(Text(url.userInfo), c.userInfo) << c.text;
    // For the file kind the parser fills filePath rather than path, so the row's path column is
    // checked against whichever part that kind uses.
    EXPECT_EQ(Text(url.kind == Utilities::UrlKindFile ? url.filePath : url.path), c.path) << c.text;
    EXPECT_EQ(Text(url.extension), c.extension) << c.text;
    EXPECT_EQ(url.isLocal(), c.local) << c.text;
    EXPECT_EQ(Text(url), c.parsedText ? c.parsedText : c.text) << c.text;
    // Constructing a Url parses it and decodes it, so every row expects decoded to be set
    // afterwards.
    EXPECT_TRUE(url.decoded) << c.text;
}

TEST(UrlParse, WebUrlKindsAndParts)
{
    const ParseCase cases[] = {
        {"http://www.example.com/docs/a.pdf", 1, 0, "www.example.com", 0, "", "/docs/a.pdf", "pdf", false, nullptr},
        {"https://Host.Example:8443/x/HITS.XML", 2, 0, "Host.Example", 8443, "", "/x/HITS.XML", "xml", false, nullptr},
        {"https://h/x/hits.xml?x=1#top", 2, 0, "h", 0, "", "/x/hits.xml?x=1#top", "", false, nullptr},
        // The kind test is case-sensitive, the web test is not.
        {"HTTP://h/a.pdf", 6, 0, "h", 0, "", "/a.pdf", "pdf", false, nullptr},
        {"ftp://files.example/hits.xml", 3, 0, "files.example", 0, "", "/hits.xml", "xml", false, nullptr},
        {"mailto://someone", 5, Utilities::UrlFlagNotWeb, "someone", 0, "", "", "", false, nullptr},
        {"gopher://h/x", 6, Utilities::UrlFlagNotWeb, "h", 0, "", "/x", "", false, nullptr},
        {"http://192.168.1.10:81/x", 1, 0, "192.168.1.10", 81, "", "/x", "", false, nullptr},
        {"http://h/dir\\a.pdf", 1, 0, "h", 0, "", "/dir/a.pdf", "pdf", false, "http://h/dir/a.pdf"},
    };
    for (const ParseCase& c : cases)
        ExpectParsed(c);
}

TEST(UrlParse, LocalHosts)
{
    const ParseCase cases[] = {
        {"http://localhost:8080/hits.xml", 1, 0, "localhost", 8080, "", "/hits.xml", "xml", true, nullptr},
        {"https://LocalHost/x", 2, 0, "LocalHost", 0, "", "/x", "", true, nullptr},
        {"http://127.0.0.1/x", 1, 0, "127.0.0.1", 0, "", "/x", "", true, nullptr},
        {"http://127.0.0.2/x", 1, 0, "127.0.0.2", 0, "", "/x", "", false, nullptr},
        {"ftp://localhost/x", 3, 0, "localhost", 0, "", "/x", "", false, nullptr},
        {"http://localhost.evil.example/x", 1, 0, "localhost.evil.example", 0, "", "/x", "", false, nullptr},
    };
    for (const ParseCase& c : cases)
        ExpectParsed(c);
}

TEST(UrlParse, FilePathsAndFileUrls)
{
    // The file scheme and the "\\?\" and "\\?\UNC\" prefixes are removed from the text. A path
    // with two leading slashes or backslashes names a server, which becomes the host and makes the
    // path non-local. Drive and relative paths have no host and are local.
    const ParseCase cases[] = {
        {"C:\\docs\\a.pdf", 4, 0, "", 0, "", "C:\\docs\\a.pdf", "pdf", true, nullptr},
        {"file:///C:/docs/Hits.XML", 4, 0, "", 0, "", "C:/docs/Hits.XML", "xml", true, "C:/docs/Hits.XML"},
        {"file://C:/docs/a.pdf", 4, 0, "", 0, "", "C:/docs/a.pdf", "pdf", true, "C:/docs/a.pdf"},
        {"\\\\server\\share\\hits.xml", 4, 0, "server", 0, "", "\\\\server\\share\\hits.xml", "xml", false, nullptr},
        {"\\\\?\\UNC\\server\\share\\x.xml", 4, 0, "server", 0, "", "\\\\server\\share\\x.xml", "xml", false,
         "\\\\server\\share\\x.xml"},
        {"\\\\?\\C:\\docs\\x.xml", 4, 0, "", 0, "", "C:\\docs\\x.xml", "xml", true, "C:\\docs\\x.xml"},
        // The system opens a path with two leading slashes on the server too.
        {"//server/share/x.xml", 4, 0, "server", 0, "", "//server/share/x.xml", "xml", false, nullptr},
        {"file://///server/share/x.xml", 4, 0, "server", 0, "", "//server/share/x.xml", "xml", false,
         "//server/share/x.xml"},
        {"docs\\a.pdf", 4, 0, "", 0, "", "docs\\a.pdf", "pdf", true, nullptr},
    };
    for (const ParseCase& c : cases)
        ExpectParsed(c);
}

TEST(UrlParse, UserInformation)
{
    // For http, any '@' in the text raises UrlFlagUserInfo, even in a query where it splits
    // nothing. Only an '@' inside the authority moves text into userInfo. The ftp row keeps its
    // userInfo without the flag.
    const ParseCase cases[] = {
        {"http://user:pw@www.example.com/x", 1, kUserInfo, "www.example.com", 0, "user:pw", "/x", "", false, nullptr},
        {"ftp://user:pw@files.example/h.xml", 3, 0, "files.example", 0, "user:pw", "/h.xml", "xml", false, nullptr},
        // An '@' after the authority raises the flag but names no host.
        {"http://www.example.com/x?who=a@b", 1, kUserInfo, "www.example.com", 0, "", "/x?who=a@b", "", false, nullptr},
        {"http://evil.example/?@trusted.com/x", 1, kUserInfo, "evil.example", 0, "", "/?@trusted.com/x", "", false,
         nullptr},
        {"http://www.trusted.com@evil.example/h.xml", 1, kUserInfo, "evil.example", 0, "www.trusted.com", "/h.xml",
         "xml", false, nullptr},
    };
    for (const ParseCase& c : cases)
        ExpectParsed(c);
}

TEST(UrlParse, HitDataMarkers)
{
    // The extension comes from the end of the whole path, so a "#xml=" or "?xml=" marker pointing
    // at an XML file gives "xml". Percent escapes and '+' are decoded into both the path and the
    // text.
    const ParseCase cases[] = {
        {"http://docs.example/a.pdf#xml=http://trusted.com/hits.xml", 1, 0, "docs.example", 0, "",
         "/a.pdf#xml=http://trusted.com/hits.xml", "xml", false, nullptr},
        {"https://docs.example/a.pdf?xml=http://trusted.com/h.xml", 2, 0, "docs.example", 0, "",
         "/a.pdf?xml=http://trusted.com/h.xml", "xml", false, nullptr},
        {"http://docs.example/a.pdf#data=%3Chits%20n%3D1%3E", 1, 0, "docs.example", 0, "", "/a.pdf#data=<hits n=1>", "",
         false, "http://docs.example/a.pdf#data=<hits n=1>"},
        {"http://docs.example/a+b.pdf", 1, 0, "docs.example", 0, "", "/a b.pdf", "pdf", false,
         "http://docs.example/a b.pdf"},
    };
    for (const ParseCase& c : cases)
        ExpectParsed(c);
}

TEST(UrlParse, HostileHostsAreRefused)
{
    // A host that decoding would change (an escape or '+'), that holds a space or a control byte,
    // or that is empty is refused. Its host part is left empty and UrlFlagBadHost is set, while
    // the path is still filled. "%00" stays escaped in the text, whereas "%41" becomes 'A'. UNC
    // hosts follow the same rule.
    const ParseCase cases[] = {
        {"http://x%00.trusted.com/h.xml", 1, kBadHost, "", 0, "", "/h.xml", "xml", false, "http://x%00.trusted.com/h.xml"},
        {"http://x%41.trusted.com/h.xml", 1, kBadHost, "", 0, "", "/h.xml", "xml", false, "http://xA.trusted.com/h.xml"},
        {"http://a+b.com/", 1, kBadHost, "", 0, "", "/", "", false, "http://a b.com/"},
        {"http://trusted.com /x", 1, kBadHost, "", 0, "", "/x", "", false, nullptr},
        {"http://tru\x01sted.com/x", 1, kBadHost, "", 0, "", "/x", "", false, nullptr},
        {"http:///h.xml", 1, kBadHost, "", 0, "", "/h.xml", "xml", false, nullptr},
        {"http://@/h.xml", 1, kBadHost | kUserInfo, "", 0, "", "/h.xml", "xml", false, nullptr},
        {"http://localhost%00.evil/x", 1, kBadHost, "", 0, "", "/x", "", false, nullptr},
        {"\\\\a%62\\share\\x.xml", 4, kBadHost, "", 0, "", "\\\\a%62\\share\\x.xml", "xml", false, "\\\\ab\\share\\x.xml"},
        {"\\\\ \\share\\x.xml", 4, kBadHost, "", 0, "", "\\\\ \\share\\x.xml", "xml", false, nullptr},
    };
    for (const ParseCase& c : cases)
        ExpectParsed(c);
}

TEST(UrlParse, VariantHostSpellingsAreRefused)
{
    // Server names drop a leading '.' and brackets when they are compared, so a URL's host must
    // not carry them: the request would go to the host as written.
    const ParseCase cases[] = {
        {"http://.trusted.com/h.xml", 1, kBadHost, "", 0, "", "/h.xml", "xml", false, nullptr},
        {"http://..trusted.com/h.xml", 1, kBadHost, "", 0, "", "/h.xml", "xml", false, nullptr},
        {"http://[trusted.com]/h.xml", 1, kBadHost, "", 0, "", "/h.xml", "xml", false, nullptr},
        {"http://trusted.com]/h.xml", 1, kBadHost, "", 0, "", "/h.xml", "xml", false, nullptr},
        {"https://%2Etrusted.com/h.xml", 2, kBadHost, "", 0, "", "/h.xml", "xml", false, "https://.trusted.com/h.xml"},
        {"\\\\.server\\share\\x.xml", 4, kBadHost, "", 0, "", "\\\\.server\\share\\x.xml", "xml", false, nullptr},
        {"\\\\[server]\\share\\x.xml", 4, kBadHost, "", 0, "", "\\\\[server]\\share\\x.xml", "xml", false, nullptr},
        // A dot inside the name or at its end is part of the name as written.
        {"http://hits..trusted.com./h.xml", 1, 0, "hits..trusted.com.", 0, "", "/h.xml", "xml", false, nullptr},
    };
    for (const ParseCase& c : cases)
        ExpectParsed(c);
}

TEST(UrlParse, LongPathPrefixBeforeAUrlIsFlagged)
{
    // The URL is classified without the prefix, but a request would be sent the text as written.
    const uint32 kLongPath = Utilities::UrlFlagLongPathPrefix;
    // The prefix is removed from the text and the kind comes from what follows it. After the
    // prefix, localhost is still local.
    const ParseCase cases[] = {
        {"\\\\?\\http://www.example.com/h.xml", 1, kLongPath, "www.example.com", 0, "", "/h.xml", "xml", false,
         "http://www.example.com/h.xml"},
        {"\\\\?\\https://localhost/h.xml", 2, kLongPath, "localhost", 0, "", "/h.xml", "xml", true,
         "https://localhost/h.xml"},
        {"\\\\?\\ftp://files.example/h.xml", 3, kLongPath, "files.example", 0, "", "/h.xml", "xml", false,
         "ftp://files.example/h.xml"},
        // Paths keep the prefix rule without the flag: the file read uses the path as classified.
        {"\\\\?\\C:\\hits\\h.xml", 4, 0, "", 0, "", "C:\\hits\\h.xml", "xml", true, "C:\\hits\\h.xml"},
    };
    for (const ParseCase& c : cases)
        ExpectParsed(c);
}

TEST(UrlParse, TextsTheCoreSplitRefusesAreNoUrls)
{
    // No parts at all: parsers disagree on where the host of such a text lies.
    const ParseCase cases[] = {
        {"http://evil.example\\@trusted.com/h.xml", 1, kBadHost | kUserInfo, "", 0, "", "", "", false,
         "http://evil.example/@trusted.com/h.xml"},
        {"http://evil.example\\.trusted.com/h.xml", 1, kBadHost, "", 0, "", "", "", false,
         "http://evil.example/.trusted.com/h.xml"},
        {"http://a@b@evil.example/", 1, kBadHost | kUserInfo, "", 0, "", "", "", false, nullptr},
        {"http://h:80x/", 1, kBadHost, "", 0, "", "", "", false, nullptr},
        {"http://h:99999/", 1, kBadHost, "", 0, "", "", "", false, nullptr},
        {"http://h:/a", 1, kBadHost, "", 0, "", "", "", false, nullptr},
        {"http://[::1]/x", 1, kBadHost, "", 0, "", "", "", false, nullptr},
        {"http://h\\dir\\a.pdf", 1, kBadHost, "", 0, "", "", "", false, "http://h/dir/a.pdf"},
    };
    for (const ParseCase& c : cases)
        ExpectParsed(c);
}

TEST(UrlParse, JavascriptFlag)
{
    // Rows show the flag is raised when "javascript" in any case is followed by a ':', with spaces
    // or tabs allowed between them and escapes decoded first. A following '/', the end of the
    // text, or any other character before the ':' leaves it clear.
    const struct {
        const char* text;
        bool flagged;
    } cases[] = {
        {"javascript:alert(1)", true},
        {"http://h/x?JavaScript \t:go", true},
        {"http://h/x?javascript%3Ago", true},
        {"http://h/javascript/x", false},
        {"http://h/javascript", false},
        {"http://h/x?javascript-:", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ((Url(c.text).flags & Utilities::UrlFlagJavascript) != 0, c.flagged) << c.text;
}

TEST(UrlParse, TextOutsideAscii)
{
    // Valid UTF-8 comes back unchanged; bytes that are no UTF-8 become U+FFFD.
    const Url utf8("http://h/caf\xC3\xA9.pdf");
    // Non-ASCII bytes raise no flag, and the host is split as for plain ASCII.
    EXPECT_EQ(utf8.flags, 0u);
    EXPECT_EQ(Text(utf8), "http://h/caf\xC3\xA9.pdf");
    EXPECT_EQ(Text(utf8.host), "h");

    const Url invalid("http://h/a\x80.pdf");
    EXPECT_EQ(invalid.flags, 0u);
    // The invalid byte becomes the three-byte UTF-8 form of U+FFFD, so the text grows by two
    // bytes.
    EXPECT_EQ(Text(invalid), "http://h/a\xEF\xBF\xBD.pdf");
}

TEST(UrlParse, ResetAndParseAgain)
{
    // "%2541" decodes once, to "%41", and parse() on already decoded text must not decode it
    // again.
    Url url("https://u@h:81/a%2541.pdf");
    EXPECT_EQ(Text(url), "https://u@h:81/a%41.pdf");
    // The text is decoded once: a second parse keeps "%41".
    url.parse();
    EXPECT_EQ(Text(url), "https://u@h:81/a%41.pdf");
    EXPECT_EQ(Text(url.host), "h");
    EXPECT_EQ(url.port, 81);

    // reset() clears the text, every part, the flags, the kind, the port and decoded.
    url.reset();
    EXPECT_EQ(Text(url), "");
    EXPECT_EQ(Text(url.scheme), "");
    EXPECT_EQ(Text(url.path), "");
    EXPECT_EQ(Text(url.userInfo), "");
    EXPECT_EQ(Text(url.host), "");
    EXPECT_EQ(url.flags, 0u);
    // After reset the kind is 0, a value no parsed row produces.
    EXPECT_EQ(url.kind, 0);
    EXPECT_EQ(url.port, 0);
    EXPECT_FALSE(url.decoded);
}

TEST(UrlParse, CopyTextWithSlashes)
{
    DString out("old");
    // The output's old content is replaced, not appended to, and each backslash becomes '/'.
    Url("C:\\a/b\\c.pdf").copyTextWithSlashes(out);
    EXPECT_EQ(Text(out), "C:/a/b/c.pdf");
}

} // namespace
