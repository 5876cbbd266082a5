/*
 * Tests reading proxy settings (enable flag, server host and port, bypass list) from registry
 * values, and writing them back, under a scratch key supplied by ThrowawayKey. The first test
 * writes raw values and checks how ReadProxySettings parses them. The second round-trips a
 * CProxySettings through WriteProxySettings and ReadProxySettings. The third checks that a missing
 * key returns -1 and leaves the passed object untouched.
 */
#include "ProxySettings.h"

#include "ThrowawayKey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ProxySettings, ReadFromTheRegistryValues)
{
    ThrowawayKey key;
    ASSERT_TRUE(key.created());
    const DWORD one = 1;
    // A REG_SZ size must count the terminating wide null, hence (size + 1) * sizeof(wchar_t);
    // "proxyhost" has 9 characters, so 20 bytes.
    ASSERT_EQ(RegSetValueExW(key.key(), L"ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one)),
              ERROR_SUCCESS);
    const std::wstring server = L"proxyhost";
    ASSERT_EQ(RegSetValueExW(key.key(), L"ProxyServer", 0, REG_SZ, reinterpret_cast<const BYTE*>(server.c_str()),
                             static_cast<DWORD>((server.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    // Mixes ';', ',' and a blank as separators, so the read must split at all three to give three
    // items.
    const std::wstring bypass = L"<local>;*.example.com, intranet";
    ASSERT_EQ(RegSetValueExW(key.key(), L"ProxyOverride", 0, REG_SZ, reinterpret_cast<const BYTE*>(bypass.c_str()),
                             static_cast<DWORD>((bypass.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);

    CProxySettings settings;
    ASSERT_EQ(ReadProxySettings(settings, HKEY_CURRENT_USER, key.path().c_str()), 0);
    EXPECT_TRUE(settings.enabled);
    EXPECT_STREQ(settings.host.str(), "proxyhost");
    EXPECT_EQ(settings.port, 80); // no ':' in the server text
    ASSERT_EQ(settings.bypassList.count(), 3);
    EXPECT_STREQ(settings.bypassList.item(0), "<local>");
    EXPECT_STREQ(settings.bypassList.item(1), "*.example.com");
    EXPECT_STREQ(settings.bypassList.item(2), "intranet");
}

TEST(ProxySettings, WrittenSettingsReadBack)
{
    ThrowawayKey key;
    CProxySettings written;
    written.enabled = true;
    written.host = "proxy.example.com";
    written.port = 3128;
    written.bypassList.append("<local>");
    written.bypassList.append("10.*");
    ASSERT_EQ(WriteProxySettings(written, HKEY_CURRENT_USER, key.path("Internet Settings").c_str()), 0);

    CProxySettings read;
    ASSERT_EQ(ReadProxySettings(read, HKEY_CURRENT_USER, key.path("Internet Settings").c_str()), 0);
    EXPECT_TRUE(read.enabled);
    EXPECT_STREQ(read.host.str(), "proxy.example.com");
    EXPECT_EQ(read.port, 3128);
    ASSERT_EQ(read.bypassList.count(), 2);
    EXPECT_STREQ(read.bypassList.item(1), "10.*");

    // Rewriting with enabled false, then reading into the same object that already holds true,
    // checks that the flag is overwritten and not only ever set.
    written.enabled = false;
    ASSERT_EQ(WriteProxySettings(written, HKEY_CURRENT_USER, key.path("Internet Settings").c_str()), 0);
    ASSERT_EQ(ReadProxySettings(read, HKEY_CURRENT_USER, key.path("Internet Settings").c_str()), 0);
    EXPECT_FALSE(read.enabled);
}

TEST(ProxySettings, MissingKeyLeavesTheSettingsAlone)
{
    ThrowawayKey key;
    CProxySettings settings;
    settings.host = "kept";
    // Nothing writes this subkey, so the read must fail with -1 before it changes any field,
    // leaving host as "kept".
    EXPECT_EQ(ReadProxySettings(settings, HKEY_CURRENT_USER, key.path("missing").c_str()), -1);
    EXPECT_STREQ(settings.host.str(), "kept");
}

} // namespace
