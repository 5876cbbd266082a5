/*
 * Unit tests for the helpers of the setup program that need no package installed. CMsiProductInfo
 * is checked against a product code and an upgrade code that the tests expect to be unknown, and
 * its Dump and labelled-line text are checked on fields set by hand. The name and error tables are
 * checked entry by entry. CSetupVersionInfo is checked on the running system, and again with its
 * versionInfo fields overwritten to walk the OS-name table. CLockedText is checked with two
 * threads appending at the same time.
 */
#include "LockedText.h"
#include "MsiProductInfo.h"
#include "SetupVersionInfo.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <thread>

namespace {

// The tests expect both GUIDs to be unknown: one as a product code, the other as an upgrade code.
const wchar_t kUnknownProduct[] = L"{6A1F3D52-0B7C-4E55-9A0E-2D5C1B7E9F01}";
const wchar_t kUnusedUpgradeCode[] = L"{0C9E4B1A-7D2F-4F68-8B3A-5E6D7C8B9A02}";

std::string Narrow(const CString& text)
{
    return DString(text.GetString()).str();
}

} // namespace

// A failed query must also clear what an earlier use left in the record, so a stale name is
// planted first. Only ProductCode keeps the value that was asked for.
TEST(MsiProductInfo, UnknownProductIsNotInstalledAndKeepsItsFieldsEmpty)
{
    CMsiProductInfo record;
    record.InstalledProductName = L"left over";
    EXPECT_FALSE(record.QueryProduct(kUnknownProduct));
    EXPECT_LT(record.installState, 0);
    EXPECT_FALSE(record.installed);
    EXPECT_EQ(Narrow(record.ProductCode), Narrow(kUnknownProduct));
    EXPECT_TRUE(record.InstalledProductName.IsEmpty());
    EXPECT_TRUE(record.VersionString.IsEmpty());
    EXPECT_TRUE(record.InstallLocation.IsEmpty());
}

// The text for code 234 (more data) belongs to the buffer-sizing step of a query, so an unknown
// product must be reported with some other error.
TEST(MsiProductInfo, PropertyOfUnknownProductGivesAnErrorText)
{
    CString error(L"old");
    EXPECT_TRUE(CMsiProductInfo::GetProperty(kUnknownProduct, L"VersionString", &error).IsEmpty());
    EXPECT_EQ(Narrow(error).rfind("MSI Error: ", 0), 0u) << Narrow(error);
    EXPECT_NE(Narrow(error), "MSI Error: More data");
}

// Having no related products still counts as a successful enumeration, and FindByUpgradeCode
// leaves UpgradeCode empty when it finds none.
TEST(MsiProductInfo, UpgradeCodeWithoutProductsFindsNothing)
{
    DWStringList codes;
    EXPECT_TRUE(EnumRelatedProducts(codes, kUnusedUpgradeCode));
    EXPECT_EQ(codes.count(), 0);
    CMsiProductInfo record;
    EXPECT_FALSE(record.FindByUpgradeCode(kUnusedUpgradeCode));
    EXPECT_TRUE(record.UpgradeCode.IsEmpty());
}

// Only the state line and the installed line are always written. A field holding only blanks, such
// as errorText "  ", is skipped just like an empty one.
TEST(MsiProductInfo, DumpOfFreshRecordHasStateAndInstalledLinesOnly)
{
    CMsiProductInfo record;
    EXPECT_EQ(Narrow(record.Dump()), "Install State: 0=UNRECOGNIZED\r\nIs Installed:  No\r\n");
    record.installState = 3;
    record.installed = true;
    record.ProductCode = L"{P}";
    record.VersionString = L"1.20.1053";
    record.errorText = L"  ";
    EXPECT_EQ(Narrow(record.Dump()),
              "Install State: 3=LOCAL\r\nProduct Code:  {P}\r\nIs Installed:  Yes\r\nVersion:  1.20.1053\r\n");
}

// States 1 to 5 have names. Anything else (0, -1, 6) falls back to UNRECOGNIZED, and an error code
// missing from the table, here 5, gets the generic text.
TEST(MsiProductInfo, StateNamesAndErrorTexts)
{
    const struct {
        int state;
        const char* name;
    } states[] = {{1, "ADVERTISED"}, {2, "ABSENT"}, {3, "LOCAL"},         {4, "SOURCE"},
                  {5, "DEFAULT"},    {0, "UNRECOGNIZED"}, {-1, "UNRECOGNIZED"}, {6, "UNRECOGNIZED"}};
    for (const auto& c : states)
        EXPECT_EQ(Narrow(GetInstallStateName(c.state)), c.name) << c.state;
    const struct {
        unsigned int code;
        const char* text;
    } errors[] = {{87, "MSI Error: Invalid Configuration"}, {234, "MSI Error: More data"},
                  {1605, "MSI Error: Unknown Product"},     {1608, "MSI Error: Unknown Property"},
                  {1610, "MSI Error: Bad Configuration"},   {5, "MSI Error: Unknown error code"}};
    for (const auto& c : errors)
        EXPECT_EQ(Narrow(GetMsiErrorText(c.code)), c.text) << c.code;
}

// Each kept line has the form label, colon, two spaces, value, CRLF. Values made of spaces or tabs
// are left out, just like empty ones.
TEST(MsiProductInfo, LabelledLinesSkipBlankValues)
{
    CString text;
    AppendLabelledLine(text, L"A", L"1");
    AppendLabelledLine(text, L"B", L" \t");
    AppendLabelledLine(text, L"C", L"");
    EXPECT_EQ(Narrow(text), "A:  1\r\n");
}

// The combined value is major * 100 plus the minor capped at 99. For example, 6.1 gives 601, and
// 4.105 gives 400 + 99 = 499 rather than overflowing into 505.
TEST(SetupVersionInfo, CombinedVersionsCapTheMinorAt99)
{
    const struct {
        int major, minor, combined;
    } cases[] = {{6, 1, 601}, {4, 105, 499}, {5, 99, 599}, {10, 0, 1000}};
    for (const auto& c : cases)
        EXPECT_EQ(CombineVersionNumbers(c.major, c.minor), c.combined);
}

TEST(SetupVersionInfo, RecordsTheSystemAndInstallerVersions)
{
    CSetupVersionInfo info;
    EXPECT_EQ(info.windowsVersion, CombineVersionNumbers(static_cast<int>(info.versionInfo.dwMajorVersion),
                                                         static_cast<int>(info.versionInfo.dwMinorVersion)));
    EXPECT_TRUE(info.IsUnicodeOs());
    EXPECT_TRUE(info.IsWindows2000OrLater());
    EXPECT_GE(info.msiVersion, 100);
    CString text;
    EXPECT_EQ(GetMsiVersion(&text), info.msiVersion);
    // The text format is checked only above 100. The minor must have at least two digits, as in
    // "5.00 (Build 3790) for WinNT".
    if (info.msiVersion > 100) {
        EXPECT_TRUE(std::regex_match(Narrow(text), std::regex(R"(\d+\.\d\d+ \(Build \d+\) for Win(NT|9x))")))
            << Narrow(text);
    }
    const std::string version = Narrow(info.GetVersionText());
    EXPECT_EQ(version.rfind(std::to_string(info.versionInfo.dwMajorVersion) + ".", 0), 0u) << version;
    EXPECT_NE(version.find(" (Build "), std::string::npos) << version;
}

TEST(SetupVersionInfo, OsNamesByPlatformAndVersion)
{
    const struct {
        DWORD platform, major, minor;
        const char* name;
    } cases[] = {
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, "Windows 98"}, {VER_PLATFORM_WIN32_WINDOWS, 4, 0, "Windows 95"},
        {VER_PLATFORM_WIN32_NT, 3, 51, "Windows NT"},      {VER_PLATFORM_WIN32_NT, 5, 0, "Windows 2000"},
        {VER_PLATFORM_WIN32_NT, 5, 1, "Windows XP"},       {VER_PLATFORM_WIN32_NT, 6, 1, "Windows Vista"},
        {VER_PLATFORM_WIN32_NT, 10, 0, ""},                {VER_PLATFORM_WIN32s, 3, 1, "Windows"},
    };
    // A single object is reused, with its platform and version fields overwritten for each row, so
    // GetOsName depends only on these three fields.
    CSetupVersionInfo info;
    for (const auto& c : cases) {
        info.versionInfo.dwPlatformId = c.platform;
        info.versionInfo.dwMajorVersion = c.major;
        info.versionInfo.dwMinorVersion = c.minor;
        EXPECT_EQ(Narrow(info.GetOsName()), c.name) << c.platform << " " << c.major << "." << c.minor;
    }
}

// Each appended line counts as 4 characters: "ab" plus a two-character line end. The 1000 lines
// from both threads must therefore total 4000 characters, and a lost or torn append would change
// the length.
TEST(LockedText, LinesFromTwoThreadsAllArrive)
{
    CLockedText text;
    text.set("x");
    text.clear();
    auto writer = [&text] {
        for (int i = 0; i < 500; ++i)
            text.appendLine("ab");
    };
    std::thread other(writer);
    writer();
    other.join();
    const DString all = text.get();
    EXPECT_EQ(all.length(), 1000 * 4);
    // set replaces the whole text, and clear before the threads start leaves the "x" out of the
    // count.
    text.set("one");
    EXPECT_STREQ(text.get().str(), "one");
}
