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
        // An '@' after the authority is no user information.
        {"http://host/path", "http://host/path"},
        {"http://host/p?a@b", "http://host/p?a@b"},
        {"http://host#a@b", "http://host#a@b"},
        {"C:\\docs\\a@b.pdf", "C:\\docs\\a@b.pdf"},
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
