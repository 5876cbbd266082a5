#include "UrlForLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UrlForLog, UserInformationIsMasked)
{
    const struct {
        const char* url;
        const char* logged;
    } cases[] = {
        {"http://user:pw@host/path", "http://********@host/path"},
        {"ftp://u@h", "ftp://********@h"},
        {"https://u:p@h:81?q=1", "https://********@h:81?q=1"},
        // Malformed authorities are masked up to their last '@' as well.
        {"http://a@b@c/x", "http://********@c/x"},
        {"http://u:p\\@evil/x", "http://********@evil/x"},
        // A line break does not end the authority: the URL splitter reads on to its '@'.
        {"http://u:\np@h/", "http://********@h/"},
        {"http://u:p\r\n@h/", "http://********@h/"},
        // An '@' after the authority is no user information.
        {"http://host/path", "http://host/path"},
        {"http://host/p?a@b", "http://host/p?a@b"},
        {"http://host#a@b", "http://host#a@b"},
        {"C:\\docs\\a@b.pdf", "C:\\docs\\a@b.pdf"},
        // Every URL of a text: a document URL that carries a hit-file URL, a hand-off table line.
        {"http://doc/a.pdf#xml=http://user:secret@h/x.xml", "http://doc/a.pdf#xml=http://********@h/x.xml"},
        {"http://u:p@doc/a.pdf?xml=https://v:q@h/x", "http://********@doc/a.pdf?xml=https://********@h/x"},
        {"00001234 0000000065000000 e970#xml=http://user:secret@h/x#data=a%20b\r\n"
         "00001234 0000000065000000 e970#xml=ftp://w@h2/y\r\n",
         "00001234 0000000065000000 e970#xml=http://********@h/x#data=a%20b\r\n"
         "00001234 0000000065000000 e970#xml=ftp://********@h2/y\r\n"},
        // Backslashes stand for slashes, and "%40" decodes to '@' when the URL is parsed.
        {"http:\\\\user:secret@h\\x", "http:\\\\********@h\\x"},
        {"http://user:secret%40h/x", "http://********%40h/x"},
        {"http://h/x%40y", "http://h/x%40y"},
        {"mailto:a@b", "mailto:a@b"},
        // Anything before the scheme, also a "://" whose authority would run into the URL.
        {"x\n http://user:pw@h/", "x\n http://********@h/"},
        {"x:// http://user:pw@h/", "x:// http://********@h/"},
        {"a://b http://u:p@h/", "a://b http://********@h/"},
        {"a://u@b http://v:p@h/", "a://********@b http://********@h/"},
        {"", ""},
    };
    for (const auto& c : cases) {
        DString out("URL: ");
        AppendUrlForLog(out, c.url);
        EXPECT_STREQ(out.str(), (std::string("URL: ") + c.logged).c_str()) << c.url;
    }
}

TEST(UrlForLog, NullAppendsNothing)
{
    DString out("URL: ");
    AppendUrlForLog(out, nullptr);
    EXPECT_STREQ(out.str(), "URL: ");
}

TEST(UrlForLog, SecretHeaderValuesAreMasked)
{
    struct Case {
        const char* headers;
        const char* expected;
    } cases[] = {
        {"Cookie: a=1; b=2\r\nAccept: */*\r\n", "Cookie: ********\r\nAccept: */*\r\n"},
        {"set-cookie: id=9\nAUTHORIZATION: Basic dXNlcjpwdw==", "set-cookie: ********\nAUTHORIZATION: ********"},
        {"Proxy-Authorization : Negotiate x\r\n", "Proxy-Authorization : ********\r\n"},
        {"Cookies: kept\r\nX-Cookie: kept", "Cookies: kept\r\nX-Cookie: kept"},
        {"no colon line\r\n", "no colon line\r\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        DString out;
        AppendHeadersForLog(out, c.headers);
        EXPECT_STREQ(out.str(), c.expected) << c.headers;
    }
    DString none("x");
    AppendHeadersForLog(none, nullptr);
    EXPECT_STREQ(none.str(), "x");
}

} // namespace
