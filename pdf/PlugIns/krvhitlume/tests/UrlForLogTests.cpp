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

} // namespace
