/*
 * Case tables for the host-name helpers. SetServerName pulls a lower-cased host out of a URL, UNC
 * path or bare host text. IsSameServer and IsSameDomain compare two such texts, and three
 * predicates judge whether a text is an IP address or a usable host. Each loop runs one case per
 * row and prints the inputs, with "(null)" for a null pointer, when an expectation fails.
 */
#include "HostNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// This holds two host or URL texts and the expected result of comparing them. The server, domain
// and variant tests all share it.
struct PairCase {
    const char* a;
    const char* b;
    bool expected;
};

TEST(HostNames, SetServerName)
{
    // In a URL the host ends at the first '?', '/', ':' port or '\\', after any user info. A bare
    // text holding such a character yields no host at all. Both a drive path like C:/docs and a
    // URL with an empty host give an empty result.
    const struct {
        const char* text;
        const char* server;
    } cases[] = {
        {"Host.Example", "host.example"},
        {"  ..:Host.Example", "host.example"},
        {"http://User@Host.Example:81/x", "host.example"},
        {"http://evil.example?.trusted.com/h.xml", "evil.example"},
        {"\\\\Server\\share/x.xml", "server"},
        {"[FE80::1]", "fe80::1"},
        {"C:/docs/a.pdf", ""},
        // Texts that are no host a request could reach.
        {"evil.example?.trusted.com", ""},
        {"evil.example#.trusted.com", ""},
        {"x%00.trusted.com", ""},
        {"a\\b", ""},
        {"trusted.com@evil.example", ""},
        {"trusted.com evil", ""},
        {"http:///x", ""},
        {"http://evil.example\\@trusted.com/", ""},
        {"", ""},
        {nullptr, ""},
    };
    for (const auto& c : cases) {
        // out starts as "old", so each case also proves SetServerName overwrites it, clearing it
        // when no host is found.
        DString out("old");
        SetServerName(out, c.text);
        EXPECT_STREQ(out.str(), c.server) << (c.text ? c.text : "(null)");
    }
}

TEST(HostNames, IsSameServer)
{
    const PairCase cases[] = {
        {"WWW.Trusted.COM", "http://www.trusted.com/x", true},
        {"http://trusted.com:8080/x", "trusted.com", true},
        {"[fe80::1]", "FE80::1", true},
        {" .trusted.com", "trusted.com", true},
        {"trusted.com", "www.trusted.com", false},
        {"trusted.com", "trusted.com.evil.example", false},
        {"trusted.com.evil.example", "trusted.com", false},
        {"evil.example?.trusted.com", "trusted.com", false},
        {"http://evil.example?.trusted.com/h.xml", "trusted.com", false},
        {"http://evil.example?.trusted.com/h.xml", "evil.example", true},
        {"http://www.trusted.com@evil.example/h.xml", "www.trusted.com", false},
        {"http://evil.example\\@trusted.com/h.xml", "trusted.com", false},
        {"http://evil.example\\@trusted.com/h.xml", "evil.example", false},
        // Only ASCII letters are folded.
        {"\xC3\x89t\xC3\xA9.example", "\xC3\xA9t\xC3\xA9.example", false},
        {"\xC3\xA9t\xC3\xA9.example", "\xC3\xA9T\xC3\xA9.example", true},
        // Refused and empty hosts equal nothing, not even themselves.
        {"x%00.trusted.com", "x%00.trusted.com", false},
        {"x%00.trusted.com", "x", false},
        {"a\\b", "a\\b", false},
        {"", "", false},
        {"http:///x", "http:///x", false},
        {nullptr, nullptr, false},
    };
    for (const PairCase& c : cases) {
        EXPECT_EQ(IsSameServer(c.a, c.b), c.expected) << (c.a ? c.a : "(null)") << " / " << (c.b ? c.b : "(null)");
    }
}

TEST(HostNames, IsSameDomain)
{
    const PairCase cases[] = {
        {"www.trusted.com", "docs.trusted.com", true},
        {"WWW.TRUSTED.COM", "http://docs.trusted.com/h.xml", true},
        {"trusted.com", "trusted.com", true},
        // A two-letter last label is a country domain: three labels must agree.
        {"www.trusted.de", "docs.trusted.de", false},
        {"a.shop.trusted.de", "b.shop.trusted.de", true},
        {"a.shop.trusted.de", "b.other.trusted.de", false},
        // Fewer than three labels.
        {"trusted.com", "www.trusted.com", false},
        {"www.trusted.com", "trusted.com", false},
        // Lookalikes.
        {"www.trusted.com", "trusted.com.evil.example", false},
        {"www.trusted.com", "www.trusted.com.evil.example", false},
        {"evil.example?.trusted.com", "www.trusted.com", false},
        {"http://evil.example?.trusted.com/h.xml", "http://www.trusted.com/", false},
        {"http://www.trusted.com@evil.example/h.xml", "docs.trusted.com", false},
        {"x%00.trusted.com", "www.trusted.com", false},
        {"a\\b.trusted.com", "www.trusted.com", false},
        {"", "", false},
        // IP addresses have no domain.
        {"10.0.0.1", "10.0.0.2", false},
        {"10.1.2.3", "10.1.2.3", true},
        {"1.2.trusted.com", "www.trusted.com", true},
        {"x..trusted.com", "www.trusted.com", true},
    };
    for (const PairCase& c : cases)
        EXPECT_EQ(IsSameDomain(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(HostNames, IsIpAddressText)
{
    // Dotted digits, hexadecimal groups with colons, and a colon form ending in dotted digits all
    // pass. "abc" fails although it is all hexadecimal digits, and so does "::" alone.
    const struct {
        const char* host;
        bool expected;
    } cases[] = {
        {"192.168.0.1", true}, {"fe80::1aB", true}, {"::1", true},  {"1.2.3.a", false},
        {".", false},          {"", false},         {"::", false},  {"abc", false},
        {"1:2:g", false},      {"::ffff:1.2.3.4", true}, {nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsIpAddressText(c.host), c.expected) << (c.host ? c.host : "(null)");
}

TEST(HostNames, IsAcceptableHost)
{
    // Any byte above 0x7f passes. Percent escapes, the separators '\\', '/', '@', '?' and '#',
    // whitespace and 0x7f are refused.
    const struct {
        const char* host;
        bool expected;
    } cases[] = {
        {"www.trusted.com", true}, {"[::1]", true}, {"h\xC3\xA9.example", true},
        {"", false}, {nullptr, false}, {"a%41", false}, {"a\\b", false}, {"a/b", false}, {"a@b", false},
        {"a?b", false}, {"a#b", false}, {"a b", false}, {"a\tb", false}, {"a\x7f", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAcceptableHost(c.host), c.expected) << (c.host ? c.host : "(null)");
}

TEST(HostNames, IsAcceptableUrlHost)
{
    // This is stricter than IsAcceptableHost: a leading dot or colon, or any bracket, is refused,
    // even around an IPv6 address. A trailing dot, an empty middle label and a dotted address
    // still pass.
    const struct {
        const char* host;
        bool expected;
    } cases[] = {
        {"www.trusted.com", true}, {"trusted.com.", true}, {"a..b", true}, {"10.0.0.1", true},
        {".trusted.com", false}, {":trusted.com", false}, {"[trusted.com]", false}, {"[::1]", false},
        {"trusted.com]", false}, {"a[b", false}, {"a b", false}, {"a%41", false}, {"", false}, {nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAcceptableUrlHost(c.host), c.expected) << (c.host ? c.host : "(null)");
}

TEST(HostNames, VariantSpellingsInUrlsNameNoServer)
{
    // A plain host text (an allowed-servers entry) is still read leniently; a URL's host is not.
    const PairCase cases[] = {
        {"http://.trusted.com/h.xml", "trusted.com", false},
        {"http://[trusted.com]/h.xml", "trusted.com", false},
        {"http://.www.trusted.com/h.xml", "docs.trusted.com", false},
        {".trusted.com", "trusted.com", true},
        {"[trusted.com]", "trusted.com", true},
    };
    // Each pair goes through both comparisons with one expected result.
    for (const PairCase& c : cases) {
        EXPECT_EQ(IsSameServer(c.a, c.b), c.expected) << c.a << " / " << c.b;
        EXPECT_EQ(IsSameDomain(c.a, c.b), c.expected) << c.a << " / " << c.b;
    }
}

} // namespace
