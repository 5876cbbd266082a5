/*
 * Tests the text helpers behind the proxy settings. ParseProxyServer splits "host:port" at the
 * last colon and uses 80 when there is no colon. AppendProxyServer builds that same text. The
 * bypass-list pair splits entries and joins them back.
 */
#include "ProxySettingsText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ProxySettingsText, ServerTextSplitsAtTheLastColon)
{
    struct Case {
        const char* text;
        const char* host;
        int32 port;
    };
    // Host and port start as "old" and -5, so each case proves that both outputs are overwritten.
    // "[::1]:3128" splits only at the last colon and keeps the bracketed host; "host:" and
    // "host:abc" give port 0, not the default 80.
    const Case cases[] = {
        {"proxy.example.com:8080", "proxy.example.com", 8080},
        {"proxyhost", "proxyhost", 80},
        {"", "", 80},
        {"[::1]:3128", "[::1]", 3128},
        {"host:", "host", 0},
        {"host:abc", "host", 0},
    };
    for (const Case& c : cases) {
        DString host("old");
        int32 port = -5;
        ParseProxyServer(c.text, host, port);
        EXPECT_STREQ(host.str(), c.host) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }
    DString host;
    int32 port = 0;
    ParseProxyServer(nullptr, host, port);
    EXPECT_STREQ(host.str(), "");
    EXPECT_EQ(port, 80);
}

TEST(ProxySettingsText, ServerTextRoundTrip)
{
    DString text;
    AppendProxyServer(text, "proxy.example.com", 3128);
    EXPECT_STREQ(text.str(), "proxy.example.com:3128");
    DString host;
    int32 port = 0;
    ParseProxyServer(text.str(), host, port);
    EXPECT_STREQ(host.str(), "proxy.example.com");
    EXPECT_EQ(port, 3128);
}

std::vector<std::string> Items(const DStringList& list)
{
    std::vector<std::string> items;
    for (int i = 0; i < list.count(); ++i)
        items.push_back(list.item(i));
    return items;
}

TEST(ProxySettingsText, BypassListSplitsAtSemicolonsCommasAndBlanks)
{
    DStringList list;
    // Runs of separators and the trailing ";;" yield no empty items. Joining uses ';' only, and
    // splitting the joined text must give the same four items again.
    SplitProxyBypassList("<local>;*.example.com, intranet  10.*;;", list);
    EXPECT_EQ(Items(list), (std::vector<std::string> {"<local>", "*.example.com", "intranet", "10.*"}));

    DStringList joined;
    DString text;
    JoinProxyBypassList(list, text);
    EXPECT_STREQ(text.str(), "<local>;*.example.com;intranet;10.*");
    SplitProxyBypassList(text.str(), joined);
    EXPECT_EQ(Items(joined), Items(list));
}

} // namespace
