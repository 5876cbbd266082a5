/*
 * These tests cover the status record that says whether the viewer plugin is installed and
 * enabled, and the viewer product helpers used beside it. StatusKeys sets up throwaway keys under
 * one name in the 64-bit and 32-bit machine registry views and under the current user. Read
 * consults the 64-bit view first and falls back to the 32-bit one when that view shows no
 * installation. The per-user Enabled value applies only when installed copies are listed.
 * GetStatus compares the record against a viewer version to pick a status code, and GetStatusText
 * and Dump turn the record into text.
 */
#include "PluginRegistryStatus.h"

#include "AdobeProducts.h"
#include "DRegistryKey.h"
#include "TestFolder.h"
#include "ThrowawayKey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The status record's keys in both views of the machine and under the user, all throwaway.
struct StatusKeys {
    // machine32 and user reuse machine64's generated name, so a single key path, set on status,
    // reaches the same relative key in all three places.
    StatusKeys()
        : machine64(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY), machine32(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, machine64.name()),
          user(HKEY_CURRENT_USER, 0, machine64.name())
    {
        status.setKeyPath(machine64.path().c_str());
    }
    static void SetString(const ThrowawayKey& key, const char* name, const std::string& text)
    {
        const std::wstring wide = Wide(text);
        // Adds one extra wide character for the NUL and assumes 2-byte wide characters.
        key.setRaw(name, REG_SZ, std::string(reinterpret_cast<const char*>(wide.c_str()), (wide.size() + 1) * 2));
    }
    static void SetDword(const ThrowawayKey& key, const char* name, DWORD value)
    {
        key.setRaw(name, REG_DWORD, std::string(reinterpret_cast<const char*>(&value), sizeof value));
    }
    static void SetList(const ThrowawayKey& key, const char* name, const std::string& first, const std::string& second)
    {
        // Each item ends in a NUL and a second NUL closes the list, as REG_MULTI_SZ requires.
        const std::wstring wide = Wide(first) + L'\0' + Wide(second) + L'\0' + L'\0';
        key.setRaw(name, REG_MULTI_SZ, std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2));
    }

    ThrowawayKey machine64;
    ThrowawayKey machine32;
    ThrowawayKey user;
    KrvHitlumePluginRegistryStatus status;
};

TEST(PluginStatusRecord, StartsWithItsDefaults)
{
    KrvHitlumePluginRegistryStatus status;
    EXPECT_STREQ(status.pluginFile.str(), "krvhitlume.api");
    EXPECT_STREQ(status.keyPath().str(), "Software\\Korvane Corp.\\Korvane\\PlugIns\\krvhitlume.api");
    // A fresh record assumes viewer version 10 and reports nothing installed or enabled.
    EXPECT_EQ(status.ArVersion, 10u);
    EXPECT_FALSE(status.Is64Bit || status.Enabled || status.installed);
    EXPECT_EQ(status.InstalledPlugins.count(), 0);
    EXPECT_TRUE(status.pluginSourcePath.isEmpty());
}

TEST(PluginStatusRecord, ReleaseValuesEmptiesTheTextsAndListsOnly)
{
    KrvHitlumePluginRegistryStatus status;
    status.InstalledPlugins.append(L"C:\\viewer\\plug_ins\\krvhitlume.api");
    status.WhitelistFiles.append(L"C:\\viewer\\whitelist.txt");
    status.pluginSourcePath.assign(L"C:\\source\\krvhitlume.api");
    status.InstallDir.assign(L"C:\\source");
    status.Version.assign(L"3.1");
    status.ArVersion = 11;
    status.Enabled = true;
    status.installed = true;
    status.statusText = "kept";

    // ReleaseValues empties every string and list, including the plugin file name, but keeps
    // numbers, flags and the status text.
    status.ReleaseValues();
    EXPECT_TRUE(status.pluginFile.isEmpty());
    EXPECT_EQ(status.InstalledPlugins.count(), 0);
    EXPECT_EQ(status.WhitelistFiles.count(), 0);
    EXPECT_TRUE(status.pluginSourcePath.isEmpty());
    EXPECT_TRUE(status.InstallDir.isEmpty());
    EXPECT_TRUE(status.Version.isEmpty());
    EXPECT_EQ(status.ArVersion, 11u);
    EXPECT_TRUE(status.Enabled && status.installed);
    EXPECT_STREQ(status.statusText.str(), "kept");

    // The record stays usable.
    status.pluginFile = "krvhitlume.api";
    // AppendUniqueNoCase returns true when it adds an item and false when the list already holds
    // the same path in another case.
    EXPECT_TRUE(AppendUniqueNoCase(status.InstalledPlugins, L"C:\\A.api"));
    EXPECT_FALSE(AppendUniqueNoCase(status.InstalledPlugins, L"c:\\a.API"));
    EXPECT_EQ(status.InstalledPlugins.count(), 1);
}

TEST(PluginStatusRead, NoKeyInEitherViewShowsNoInstallation)
{
    StatusKeys keys;
    keys.status.setKeyPath(keys.machine64.path("missing").c_str());
    EXPECT_FALSE(keys.status.Read(false));
    EXPECT_FALSE(keys.status.IsInstalled());
    // With nothing installed, Read returns false and viewer version 11 gives kPluginNeeded.
    EXPECT_EQ(keys.status.GetStatus(11), KrvHitlumePluginRegistryStatus::kPluginNeeded);
}

TEST(PluginStatusRead, AnInstallFolderWithoutCopiesIsInstalledButDisabled)
{
    StatusKeys keys;
    StatusKeys::SetString(keys.machine64, "InstallDir", "C:\\Korvane\\Lumivex");
    StatusKeys::SetDword(keys.machine64, "ArVersion", 11);
    StatusKeys::SetDword(keys.machine64, "Is64Bit", 1);
    ASSERT_TRUE(keys.status.Read(false));
    EXPECT_TRUE(keys.status.IsInstalled());
    EXPECT_FALSE(keys.status.IsEnabled());
    EXPECT_TRUE(keys.status.Is64Bit);
    // The source path is InstallDir joined to the plugin file name with one backslash.
    EXPECT_EQ(std::wstring(keys.status.pluginSourcePath.str()), L"C:\\Korvane\\Lumivex\\krvhitlume.api");
    EXPECT_EQ(keys.status.GetStatus(11), KrvHitlumePluginRegistryStatus::kDisabled);
    // The recorded viewer version is 11. Asking about 11 gives kDisabled because no copies are
    // listed, while 12 is above the record and gives kNewerPluginNeeded.
    EXPECT_EQ(keys.status.GetStatus(12), KrvHitlumePluginRegistryStatus::kNewerPluginNeeded);
}

TEST(PluginStatusRead, TheUsersEnabledValueDecidesOnlyWhenCopiesAreRecorded)
{
    const struct {
        bool copies;
        int userValue; // -1: none
        bool enabled;
    } cases[] = {
        {true, -1, true},
        {true, 0, false},
        {true, 1, true},
        {false, 1, false},
    };
    for (const auto& c : cases) {
        StatusKeys keys;
        if (c.copies)
            StatusKeys::SetList(keys.machine64, "InstalledPlugins", "C:\\a\\krvhitlume.api", "C:\\b\\krvhitlume.api");
        else
            StatusKeys::SetString(keys.machine64, "Version", "1.0");
        if (c.userValue >= 0)
            StatusKeys::SetDword(keys.user, "Enabled", static_cast<DWORD>(c.userValue));
        ASSERT_TRUE(keys.status.Read(false));
        EXPECT_EQ(keys.status.IsEnabled(), c.enabled) << c.copies << " " << c.userValue;
        EXPECT_EQ(keys.status.InstalledPlugins.count(), c.copies ? 2 : 0);
    }
}

TEST(PluginStatusRead, AMissingViewerVersionComesFromThePluginVersion)
{
    const struct {
        const char* version;
        uint32 arVersion;
    } cases[] = {{"1.02.5", 11}, {"1.0", 10}, {"", 10}};
    for (const auto& c : cases) {
        StatusKeys keys;
        StatusKeys::SetString(keys.machine64, "Version", c.version);
        ASSERT_TRUE(keys.status.Read64(false));
        EXPECT_EQ(keys.status.ArVersion, c.arVersion) << c.version;
        EXPECT_EQ(std::wstring(keys.status.Version.str()), Wide(c.version));
    }
}

TEST(PluginStatusRead, The32BitViewAnswersWhenThe64BitViewShowsNoInstallation)
{
    StatusKeys keys;
    // The 64-bit view holds a version but no install folder, which does not count as installed, so
    // Read moves on to the 32-bit view.
    StatusKeys::SetString(keys.machine64, "Version", "only 64");
    StatusKeys::SetString(keys.machine32, "InstallDir", "C:\\x86");
    StatusKeys::SetString(keys.machine32, "Version", "1.02.1");
    ASSERT_TRUE(keys.status.Read(false));
    EXPECT_TRUE(keys.status.IsInstalled());
    EXPECT_EQ(std::wstring(keys.status.InstallDir.str()), L"C:\\x86");
    EXPECT_EQ(keys.status.ArVersion, 11u);

    KrvHitlumePluginRegistryStatus only64;
    only64.setKeyPath(keys.machine64.path().c_str());
    EXPECT_TRUE(only64.Read64(false));
    EXPECT_FALSE(only64.IsInstalled());
}

TEST(PluginStatusRead, KeepingExistingCopiesDropsMissingFilesAndDuplicates)
{
    TestFolder folder;
    const std::string present = folder.file("krvhitlume.api");
    TestFolder::WriteBytes(present, "x");
    StatusKeys keys;
    std::string upper = present;
    for (char& c : upper)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    const std::wstring list = Wide(present) + L'\0' + Wide(folder.file("gone.api")) + L'\0' + Wide(upper) + L'\0' + L'\0';
    keys.machine64.setRaw("InstalledPlugins", REG_MULTI_SZ,
                          std::string(reinterpret_cast<const char*>(list.data()), list.size() * 2));
    ASSERT_TRUE(keys.status.Read(true));
    // Read(true) keeps only entries whose files exist, once each. Read(false) below keeps all
    // three as stored.
    ASSERT_EQ(keys.status.InstalledPlugins.count(), 1);
    EXPECT_EQ(std::wstring(keys.status.InstalledPlugins.item(0)), Wide(present));
    KrvHitlumePluginRegistryStatus all;
    all.setKeyPath(keys.machine64.path().c_str());
    all.Read(false);
    EXPECT_EQ(all.InstalledPlugins.count(), 3);
}

TEST(PluginStatusWrite, WritesTheListsAndTheUsersEnabledValueOnly)
{
    StatusKeys keys;
    StatusKeys::SetString(keys.machine64, "InstallDir", "C:\\Korvane");
    keys.status.InstalledPlugins.append("C:\\r\\plug_ins\\krvhitlume.api");
    keys.status.WhitelistFiles.append("C:\\r\\ProtectedModeWhitelistConfig.txt");
    keys.status.SetEnabled(true);
    ASSERT_TRUE(keys.status.Write());

    KrvHitlumePluginRegistryStatus back;
    back.setKeyPath(keys.machine64.path().c_str());
    ASSERT_TRUE(back.Read64(false));
    EXPECT_TRUE(back.IsEnabled());
    // InstallDir was only seeded and not set on the record, so reading it back shows that Write
    // leaves that value alone.
    EXPECT_EQ(std::wstring(back.InstallDir.str()), L"C:\\Korvane");
    ASSERT_EQ(back.WhitelistFiles.count(), 1);
    EXPECT_EQ(std::wstring(back.WhitelistFiles.item(0)), L"C:\\r\\ProtectedModeWhitelistConfig.txt");
    DRegistryKey user;
    ASSERT_EQ(user.open(HKEY_CURRENT_USER, keys.user.path().c_str()), 0);
    uint32 enabled = 0;
    EXPECT_EQ(user.readDword("Enabled", &enabled), 0);
    EXPECT_EQ(enabled, 1u);

    keys.status.SetEnabled(false);
    ASSERT_TRUE(keys.status.Write());
    // Writing with Enabled false deletes the user's Enabled value rather than storing 0, so
    // reading it now fails.
    EXPECT_NE(user.readDword("Enabled", &enabled), 0);
}

TEST(PluginStatusCodes, EveryCodeHasItsText)
{
    KrvHitlumePluginRegistryStatus status;
    // Code 8 appends the reinstall list verbatim to its text and also stores the result in
    // statusText, as the next check shows.
    status.reinstallList = "Acrobat Reader DC , Adobe Acrobat 2017 ";
    EXPECT_STREQ(status.GetStatusText(1), "Disabled (The Korvane Lumivex plug-in is installed but disabled.)");
    EXPECT_STREQ(status.GetStatusText(2), "OK (the Korvane Lumivex plug-in is installed)");
    EXPECT_STREQ(status.GetStatusText(3),
                 "A plug-in is needed to enable hit highlighting in this version of Adobe Reader.");
    EXPECT_STREQ(status.GetStatusText(4), "Korvane cannot highlight hits in PDF files using this program.");
    EXPECT_STREQ(status.GetStatusText(5), "The plug-in to enable hit highlighting is installed, but a newer version is "
                                          "needed to highlight hits in this version of Adobe Reader.");
    EXPECT_STREQ(status.GetStatusText(6),
                 "The installed version of Adobe Reader supports hit highlighting without a plug-in.");
    EXPECT_STREQ(status.GetStatusText(8),
                 "Reinstall needed.  The Korvane plug-in to enable hit highlighting needs to be reinstalled because "
                 "of updates to: Acrobat Reader DC , Adobe Acrobat 2017 ");
    EXPECT_STREQ(status.statusText.str(), status.GetStatusText(8));
    EXPECT_STREQ(status.GetStatusText(7), "Error detecting plug-in status.");
    // Code 7 and the unused code 0 both map to the error text.
    EXPECT_STREQ(status.GetStatusText(0), "Error detecting plug-in status.");
}

TEST(PluginStatusDump, ListsTheRecordAndEachCopy)
{
    KrvHitlumePluginRegistryStatus status;
    status.Is64Bit = true;
    status.Enabled = true;
    status.InstalledPlugins.append("C:\\missing\\a\\krvhitlume.api");
    status.InstalledPlugins.append("C:\\missing\\b\\krvhitlume.api");
    status.WhitelistFiles.append("C:\\w.txt");
    status.Version = L"1.02.3";
    status.ArVersion = 24;
    DString out;
    status.Dump(out);
    // Lines end in CRLF. The record's viewer version is shown as MaxReaderVersion. Each copy then
    // gets a line with a zeroed date and size 0, because neither file exists.
    EXPECT_STREQ(out.str(), "Plugin: krvhitlume.api\r\n"
                            "  64-bit: Yes\r\n"
                            "  Enabled: Yes\r\n"
                            "  Installed locations: C:\\missing\\a\\krvhitlume.api, C:\\missing\\b\\krvhitlume.api\r\n"
                            "  Whitelist files: C:\\w.txt\r\n"
                            "  Version: 1.02.3\r\n"
                            "  MaxReaderVersion: 24\r\n"
                            "    00/00/0000 00:00:00           0  C:\\missing\\a\\krvhitlume.api\r\n"
                            "    00/00/0000 00:00:00           0  C:\\missing\\b\\krvhitlume.api\r\n");
}

TEST(ViewerProductRecord, VersionTestsReadTheLeadingNumberOrDC)
{
    const struct {
        const char* version;
        bool from10;
        bool from11;
        bool dc;
    } cases[] = {
        {"DC", true, true, true},      {"dc", true, true, false},  {"10.0", true, false, false},
        {"11.0", true, true, false},   {"2015", true, true, false}, {"9.0", false, false, false},
        {"XI", false, false, false},   {"", false, false, false},
    };
    for (const auto& c : cases) {
        AdobeProductInfo info;
        info.version = c.version;
        EXPECT_EQ(info.isVersion10OrLater(), c.from10) << c.version;
        EXPECT_EQ(info.isVersion11OrLater(), c.from11) << c.version;
        EXPECT_EQ(info.isDC(), c.dc) << c.version;
    }
}

TEST(ViewerProductRecord, KeyPathsAndTheWhitelistPath)
{
    DString path;
    // With the last argument true, the path runs under the policies branch and ends in the
    // version. With false and a blank version, both the policies branch and the version segment
    // are left out.
    BuildAdobeKeyPath(path, "Acrobat Reader", "DC", true);
    EXPECT_STREQ(path.str(), "HKEY_LOCAL_MACHINE\\Software\\Policies\\Adobe\\Acrobat Reader\\DC");
    path.clear();
    BuildAdobeKeyPath(path, "Adobe Acrobat", " ", false);
    EXPECT_STREQ(path.str(), "HKEY_LOCAL_MACHINE\\Software\\Adobe\\Adobe Acrobat");

    AdobeProductInfo info;
    // Fails while the install path is empty. Otherwise the file name is appended to an install
    // path that already ends in a backslash, with no second separator added.
    EXPECT_FALSE(info.GetWhitelistPath(path));
    info.installPath = "C:\\Reader\\";
    ASSERT_TRUE(info.GetWhitelistPath(path));
    EXPECT_STREQ(path.str(), "C:\\Reader\\ProtectedModeWhitelistConfig.txt");
}

} // namespace
