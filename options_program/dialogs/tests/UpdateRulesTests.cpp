#include "UpdateRules.h"

#include "PublishedVersionInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(UpdateRules, ReleasedVersionIsNewerByMajorMinorThenBuild)
{
    struct Case {
        const char* installed;
        const char* released;
        bool newer;
    };
    const Case cases[] = {
        {"1.20.1053", "1.20.1060", true},
        {"1.20.1053", "1.20.1053", false},
        {"1.20.1053", "1.20.1052", false},
        {"1.20.1053", "1.20", false},      // a missing build is -1
        {"1.99.9999", "2.0.0", true},      // the major decides
        {"2.0.0", "1.99.9999", false},
        {"1.9.5", "1.10.0", true},         // numbers, not text
        {"", "0.0.0", true},               // nothing installed: any release is newer
        {"", "", false},
        {"1..20. .1060", "1.20.1060", false}, // blank pieces are skipped
        {"1.20.1053", "junk", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNewerRelease(c.installed, c.released), c.newer) << c.installed << " / " << c.released;
}

TEST(UpdateRules, VersionRecordTakesThreePiecesWithMinusOneForMissing)
{
    const ReleaseVersion full = ReleaseVersion::FromText("3.14.159.26");
    EXPECT_EQ(full.major, 3);
    EXPECT_EQ(full.minor, 14);
    EXPECT_EQ(full.build, 159);
    const ReleaseVersion shortOne = ReleaseVersion::FromText("7");
    EXPECT_EQ(shortOne.major, 7);
    EXPECT_EQ(shortOne.minor, -1);
    EXPECT_EQ(shortOne.build, -1);
}

TEST(UpdateRules, OnlyAbsoluteHttpAndHttpsAddressesAreWebAddresses)
{
    struct Case {
        const char* address;
        bool accepted;
    };
    const Case cases[] = {
        {"https://www.example.com/lmvx/notes.html", true},
        {"http://127.0.0.1:8080/files/", true},
        {"HTTPS://Example.com", true},
        {"file:///C:/Windows/System32/calc.exe", false},
        {"\\\\attacker\\share\\setup.exe", false},
        {"//attacker/share", false},
        {"C:\\Windows\\System32\\calc.exe", false},
        {"calc.exe", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/setup.exe", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com\\..\\x", false},
        {"https://exa mple.com/", false},
        {"https://example.com/a\tb", false},
        {"https://example.com/\r\nX: y", false},
        {"https://example.com:99999/", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWebAddress(c.address), c.accepted) << (c.address ? c.address : "(null)");
}

TEST(UpdateRules, OnlyBareNamesAreInstallerFileNames)
{
    struct Case {
        const char* name;
        bool accepted;
    };
    const Case cases[] = {
        {"KorvaneLumivexSetup-1.21.msi", true},
        {"setup.exe", true},
        {"", false},
        {"..", false},
        {"../../evil.exe", false},
        {"sub/setup.exe", false},
        {"sub\\setup.exe", false},
        {"C:setup.exe", false},
        {"setup.exe?x=1", false},
        {"setup.exe#frag", false},
        {"%2e%2e%2fevil.exe", false},
        {"set up.exe", false},
        {"setup..exe", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBareFileName(c.name), c.accepted) << (c.name ? c.name : "(null)");
}

PublishedVersionInfoItem Release(const char* downloadFrom, const char* fileName, const char* notes)
{
    PublishedVersionInfoItem item;
    item.DownloadFrom.appendQuotedTokens(downloadFrom, " ", '"', false);
    item.FileName = fileName;
    item.ReleaseNotesUrl = notes;
    return item;
}

TEST(UpdateRules, DownloadAddressJoinsTheFirstFolderAndTheFileName)
{
    struct Case {
        const char* downloadFrom;
        const char* fileName;
        const char* address; // null: refused
    };
    const Case cases[] = {
        {"https://a.example.com/dl https://b.example.com/dl", "setup.msi", "https://a.example.com/dl/setup.msi"},
        {"https://a.example.com/dl/", "setup.msi", "https://a.example.com/dl/setup.msi"},
        {"", "setup.msi", nullptr},
        {"\\\\attacker\\share", "setup.msi", nullptr},
        {"file:///C:/temp", "setup.msi", nullptr},
        {"https://a.example.com/dl", "..\\..\\setup.msi", nullptr},
        {"https://a.example.com/dl", "", nullptr},
    };
    for (const Case& c : cases) {
        DString address("stale"), problem;
        const bool made = MakeDownloadAddress(Release(c.downloadFrom, c.fileName, ""), address, problem);
        EXPECT_EQ(made, c.address != nullptr) << c.downloadFrom << " + " << c.fileName;
        EXPECT_STREQ(address.str(), c.address ? c.address : "");
        EXPECT_EQ(problem.isEmpty(), made) << problem.str();
    }
}

TEST(UpdateRules, ReleaseNotesAddressMustBeAWebAddress)
{
    DString address, problem;
    EXPECT_TRUE(MakeReleaseNotesAddress(Release("", "", "https://example.com/notes.html"), address, problem));
    EXPECT_STREQ(address.str(), "https://example.com/notes.html");
    EXPECT_FALSE(MakeReleaseNotesAddress(Release("", "", "\\\\attacker\\notes.html"), address, problem));
    EXPECT_STREQ(address.str(), "");
    EXPECT_NE(std::string(problem.str()).find("\\\\attacker\\notes.html"), std::string::npos);
    EXPECT_FALSE(MakeReleaseNotesAddress(Release("", "", ""), address, problem));
}

} // namespace
