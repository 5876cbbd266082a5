/*
 * Tests the URL helpers: IsHttpUrl in narrow and wide form, and DUrl::split over the shared case
 * table. It also tests whether a split host can pass a *.trusted.com wildcard check, plus
 * splitWithQuery, getPath, makeAbsolute, BuildUrl, FindCharOrEnd, the DString slash and query
 * helpers, and DStringList query parsing and writing. Results are compared as std::string built by
 * length through Text, and Wide turns the ASCII fixtures into wide text so both overloads run the
 * same cases. Each test builds its own objects; nothing is shared between tests.
 */
#include "DStringList.h"
#include "DUrl.h"
#include "PathFunctions.h"
#include "Wildcard.h"

#include "UrlSplitCases.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const DString& s)
{
    return std::string(s.str(), static_cast<size_t>(s.length()));
}

// Widens each byte through unsigned char, so bytes 0x80 to 0xFF become the same code unit values
// instead of negative ones.
std::wstring Wide(const char* ascii)
{
    std::wstring out;
    for (const char* p = ascii; *p; ++p)
        out += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return out;
}

// The scheme is matched without case, a leading blank fails, and the char and wchar_t overloads
// must agree on every row; null input of either type is false.
TEST(Url, IsHttpUrl)
{
    struct Case {
        const char* text;
        bool expected;
    } cases[] = {
        {"http://x", true}, {"HTTPS://x", true}, {"https://", true}, {"hTtP://a/b", true},
        {"http://", false}, {"ftp://x", false}, {"http:/x", false}, {"http", false},
        {"", false},        {" http://x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsHttpUrl(c.text), c.expected) << c.text;
        EXPECT_EQ(IsHttpUrl(Wide(c.text).c_str()), c.expected) << c.text;
    }
    EXPECT_FALSE(IsHttpUrl(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(IsHttpUrl(static_cast<const wchar_t*>(nullptr)));
}

// Every output starts as "old", so each row also checks that split overwrites all four, with empty
// strings on the rows that return -1.
TEST(Url, SplitTable)
{
    for (const UrlSplitCase& c : kUrlSplitCases) {
        const DUrl url(c.url);
        DString scheme("old"), host("old"), path("old"), port("old");
        EXPECT_EQ(url.split(scheme, host, path, port), c.result) << c.url;
        EXPECT_EQ(Text(scheme), c.scheme) << c.url;
        EXPECT_EQ(Text(host), c.host) << c.url;
        EXPECT_EQ(Text(port), c.port) << c.url;
        EXPECT_EQ(Text(path), c.path) << c.url;
    }
}

TEST(Url, HostOfSplitPassesTrustCheckOnlyForTrustedServers)
{
    const char* untrusted[] = {
        "http://evil.example?.trusted.com/h.xml", "http://evil.example#.trusted.com/h.xml",
        "http://evil.example\\.trusted.com/h.xml", "http://www.trusted.com@evil.example/h.xml",
        "http://evil.example/.trusted.com",
    };
    DString scheme, host, path, port;
    for (const char* text : untrusted) {
        const bool valid = DUrl(text).split(scheme, host, path, port) == 0;
        EXPECT_FALSE(valid && WildcardMatchNoCase(host.str(), "*.trusted.com")) << text;
    }
    ASSERT_EQ(DUrl("https://www.trusted.com:443/h.xml?x=1").split(scheme, host, path, port), 0);
    EXPECT_TRUE(WildcardMatchNoCase(host.str(), "*.trusted.com"));
}

// The URL object itself receives the path, so split must have read the whole URL before writing
// that output; host still comes out as "h".
TEST(Url, SplitIntoItself)
{
    DUrl url("http://h:81/a");
    DString scheme, host, port;
    EXPECT_EQ(url.split(scheme, host, url, port), 0);
    EXPECT_EQ(Text(url), "/a");
    EXPECT_EQ(Text(host), "h");
}

TEST(Url, SplitWithQueryAndGetPath)
{
    DString scheme, host, path, query("old"), port;
    EXPECT_EQ(DUrl("http://h/a?q=1").splitWithQuery(scheme, host, path, query, port), 0);
    EXPECT_EQ(Text(path), "/a");
    EXPECT_EQ(Text(query), "?q=1");
    EXPECT_EQ(DUrl("http://h?q=1/x").splitWithQuery(scheme, host, path, query, port), 0);
    EXPECT_EQ(Text(host), "h");
    EXPECT_EQ(Text(path), "");
    EXPECT_EQ(Text(query), "?q=1/x");
    EXPECT_EQ(DUrl("nothing").splitWithQuery(scheme, host, path, query, port), -1);
    EXPECT_EQ(Text(query), "");

    DString p("old");
    EXPECT_EQ(DUrl("http://h:81/a/b?q").getPath(p), &p);
    EXPECT_EQ(Text(p), "/a/b?q");
    EXPECT_EQ(DUrl("http://h?x/y").getPath(p), &p);
    EXPECT_EQ(Text(p), "?x/y");
    EXPECT_EQ(DUrl("http://h").getPath(p), &p);
    EXPECT_EQ(Text(p), "");
    EXPECT_EQ(DUrl("h/a").getPath(p), nullptr);
    EXPECT_EQ(Text(p), "");
}

TEST(Url, MakeAbsolute)
{
    struct Case {
        const char* base;
        const char* reference;
        const char* expected;
    } cases[] = {
        {"http://h:81/a/b?q", "c", "http://h:81/a/c"},
        {"http://h:81/a/b?q", "../c", "http://h:81/c"},
        {"http://h:81/a/b?q", "../../../c", "http://h:81/c"},
        {"http://h:81/a/b?q", "/c", "http://h:81/c"},
        {"http://h:81/a/b?q", "//g/c", "http://g/c"},
        {"http://h:81/a/b?q", "./c/./d/", "http://h:81/a/c/d/"},
        {"http://h:81/a/b?q", "https://other/x", "https://other/x"},
        {"http://h/a/b", "?x", "http://h/a/?x"},
        {"http://h", "c", "http://h/c"},
        {"http://h/a/b#frag/x", "c", "http://h/a/c"},
        {"http:\\\\h\\a\\b", "c\\d", "http://h/a/c/d"},
        // A path that begins with "//" is an ordinary path, no share root: ".." climbs to the host.
        {"http://h//d1/d2/doc", "../../../x", "http://h/x"},
        {"http://h//d1/d2/doc", "../x", "http://h/d1/x"},
        {"http://h//d1/d2/doc", "x", "http://h/d1/d2/x"},
        {"http://h", "\\\\srv\\share\\..\\..\\x", "http://h/x"},
        {"http://h", "?x", "http://h/?x"},
        // The reference's query stays as given.
        {"http://h/a/b", "c?u=x/../y", "http://h/a/c?u=x/../y"},
        // User information of the base is dropped with it.
        {"http://u:p@h/a/b", "/c", "http://h/c"},
        // Bases that cannot be split change nothing.
        {"h/a/b", "c", "c"},
        {"http://h:x/a", "c", "c"},
        {"", "c", "c"},
    };
    for (const Case& c : cases) {
        DUrl url(c.reference);
        url.makeAbsolute(c.base);
        EXPECT_EQ(Text(url), c.expected) << c.base << " + " << c.reference;
    }
    DUrl url("c");
    url.makeAbsolute(nullptr);
    EXPECT_EQ(Text(url), "c");
}

TEST(Url, BuildUrlAndFindCharOrEnd)
{
    DString out("old");
    BuildUrl(out, " ", "h", "a b", false);
    EXPECT_EQ(Text(out), "http://h/a%20b");
    BuildUrl(out, "https://", "h:81", "/x%20y", true);
    EXPECT_EQ(Text(out), "https://h:81/x%20y");
    BuildUrl(out, nullptr, nullptr, "p", true);
    EXPECT_EQ(Text(out), "http://p");

    const char* text = "a?b";
    EXPECT_EQ(FindCharOrEnd(text, '?'), text + 1);
    EXPECT_EQ(FindCharOrEnd(text, '#'), text + 3);
    EXPECT_EQ(FindCharOrEnd(text, 0), text + 3);
    EXPECT_EQ(FindCharOrEnd(nullptr, '?'), nullptr);
}

// cutAtQuery cuts at the first '?', so a second call finds none and changes nothing; a null source
// gives an empty string.
TEST(Url, ForwardSlashesAndQueryCut)
{
    DString s("old");
    s.assignWithForwardSlashes("a\\b/c\\");
    EXPECT_EQ(Text(s), "a/b/c/");
    s.assignWithForwardSlashes(nullptr);
    EXPECT_EQ(Text(s), "");
    s = "/a?b?c";
    s.cutAtQuery();
    EXPECT_EQ(Text(s), "/a");
    s.cutAtQuery();
    EXPECT_EQ(Text(s), "/a");
}

// Brackets each item so that empty, blank and missing items can be told apart in the expected
// strings.
std::string Items(const DStringList& list)
{
    std::string out;
    for (int i = 0; i < list.count(); ++i)
        out += std::string("[") + list.item(i) + "]";
    return out;
}

// Items alternate names and values, and an empty name or value is stored as a single blank ("b="
// gives [b][ ]). A '+' becomes a space, a second '=' stays in the value, and "%4" decodes its one
// digit. Parsing blank or null text leaves the list as it was. toQuery writes name=value pairs
// joined by '&' and encodes spaces. An odd last item gets an empty value, which parses back as a
// blank.
TEST(UrlQuery, ParsesPairsAndWritesThemBack)
{
    struct Case {
        const char* query;
        const char* items;
    } cases[] = {
        {"a=1&b=&c&=d", "[a][1][b][ ][c][ ][ ][d]"},
        {"x=%41%2", "[x][A\x02]"},
        {"q=hello+world&t=a=b", "[q][hello world][t][a=b]"},
        {"n=%00x", "[n][%00x]"},   // a decoded NUL would cut the item short
        {"n=%", "[n][%]"},         // a lone '%' at the end never reads past it
        {"n=%4", "[n][\x04]"},
        {"k=v  \xff\xff", "[k][v]"}, // trailing white space and 0xFF bytes are ignored
    };
    for (const Case& c : cases) {
        DStringList list;
        list.parseQuery(c.query);
        EXPECT_EQ(Items(list), c.items) << c.query;
    }
    DStringList untouched;
    untouched.append("keep", -1);
    untouched.parseQuery("   ");
    untouched.parseQuery(nullptr);
    EXPECT_EQ(Items(untouched), "[keep]");

    DStringList pairs;
    pairs.append("a b", -1);
    pairs.append("c", -1);
    DString query;
    pairs.toQuery(query);
    EXPECT_STREQ(query.str(), "a%20b=c");
    pairs.append("odd", -1);
    query.clear();
    pairs.toQuery(query);
    EXPECT_STREQ(query.str(), "a%20b=c&odd=");
    DStringList back;
    back.parseQuery(query.str());
    EXPECT_EQ(Items(back), "[a b][c][odd][ ]");
}

} // namespace
