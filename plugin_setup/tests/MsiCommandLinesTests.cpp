/*
 * Tests the pure helpers behind the installer: parsing and ordering versions, choosing the package
 * file, naming log files, building the exact msiexec argument texts, quoting, and classifying and
 * wording exit codes. None of these tests runs msiexec or touches the registry.
 */
#include "MsiCommandLines.h"
#include "VersionNumber.h"

#include <gtest/gtest.h>

#include <string>

TEST(VersionNumber, ParsesDottedTexts)
{
    struct Case {
        const char* text;
        int major, minor, build;
    };
    // The cases cover a fourth piece being ignored, a missing piece, empty and null text, blank
    // pieces being skipped, padding being trimmed and a non-numeric piece giving 0.
    const Case cases[] = {
        {"1.20.1053", 1, 20, 1053}, {"1.20", 1, 20, 0},       {"1.21.0.7", 1, 21, 0}, {"", 0, 0, 0},
        {"2..5", 2, 5, 0},          {" 3 . 4 ", 3, 4, 0},      {nullptr, 0, 0, 0},     {"x.1", 0, 1, 0},
    };
    for (const Case& c : cases) {
        const DVersionNumber v = DVersionNumber::parse(c.text);
        EXPECT_EQ(v.major, c.major) << (c.text ? c.text : "null");
        EXPECT_EQ(v.minor, c.minor) << (c.text ? c.text : "null");
        EXPECT_EQ(v.build, c.build) << (c.text ? c.text : "null");
    }
}

TEST(VersionNumber, ComparesMajorThenMinorThenBuild)
{
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"1.20", "1.20.0", 0},       {"1.20.1053", "1.21.0", -1}, {"1.21.0", "1.20.1053", 1},
        {"2.0", "1.99.9999", 1},     {"1.20.9", "1.20.10", -1},   {"1.20.1053", "1.20.1053", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DVersionNumber::parse(c.a).compare(DVersionNumber::parse(c.b)), c.order) << c.a << " " << c.b;
    // This pins the package's own version below 1.21.0, which the upgrade job test relies on.
    EXPECT_TRUE(DVersionNumber::parse("1.21.0") > DVersionNumber::parse(kOwnPackageVersion));
}

TEST(MsiPackageChoice, OnlyPresentPackageElseByViewerBitness)
{
    struct Case {
        bool has32, has64;
        int bits;
        const char* expected;
    };
    // A single present package wins whatever the bitness. With both or neither present, 64 picks
    // the 64-bit name, while 32 or 0 picks the other.
    const Case cases[] = {
        {true, false, 64, "KorvaneLumivex.msi"},   {false, true, 32, "KorvaneLumivex64.msi"},
        {true, true, 0, "KorvaneLumivex.msi"},     {true, true, 64, "KorvaneLumivex64.msi"},
        {true, true, 32, "KorvaneLumivex.msi"},    {false, false, 64, "KorvaneLumivex64.msi"},
        {false, false, 0, "KorvaneLumivex.msi"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ChooseMsiPackage(c.has32, c.has64, c.bits), c.expected) << c.has32 << c.has64 << c.bits;
}

TEST(MsiCommandLine, LogNamesCarryTheUtcTimeAsAFileName)
{
    DString name;
    // Colons in the time become underscores, because Windows file names cannot hold them. A blank
    // suffix adds nothing; otherwise "_" and the suffix come before ".log".
    MakeMsiLogFileName(name, kMsiUninstallLogPrefix, "2026-12-14 23:01:05Z", " ");
    EXPECT_STREQ(name.str(), "Korvane_krvhitlume_Uninstall_2026-12-14 23_01_05Z.log");
    MakeMsiLogFileName(name, kMsiInstallLogPrefix, "2026-12-14 23:01:05Z", "0A1B2C3D4E5F6071");
    EXPECT_STREQ(name.str(), "Korvane_krvhitlume_Install_2026-12-14 23_01_05Z_0A1B2C3D4E5F6071.log");
}

TEST(MsiCommandLine, UninstallArgumentsAreExact)
{
    struct Case {
        const char* log;
        const char* extra;
        const char* expected;
    };
    const char* code = "{A236CB67-1ADC-4684-A4AC-6ED3FC96F5FB}";
    // The log path is quoted unless it already is. Blank or null extra text adds nothing;
    // otherwise it follows "/qb" after one space.
    const Case cases[] = {
        {"C:\\T\\u.log", "", " /x {A236CB67-1ADC-4684-A4AC-6ED3FC96F5FB} /l*v \"C:\\T\\u.log\" /qb"},
        {"\"C:\\T\\u.log\"", "   ", " /x {A236CB67-1ADC-4684-A4AC-6ED3FC96F5FB} /l*v \"C:\\T\\u.log\" /qb"},
        {"C:\\T\\u.log", "ADOBE_READER_PLUGINS_9=c:\\Korvane_Temp",
         " /x {A236CB67-1ADC-4684-A4AC-6ED3FC96F5FB} /l*v \"C:\\T\\u.log\" /qb ADOBE_READER_PLUGINS_9=c:\\Korvane_Temp"},
        {"C:\\T\\u.log", nullptr, " /x {A236CB67-1ADC-4684-A4AC-6ED3FC96F5FB} /l*v \"C:\\T\\u.log\" /qb"},
    };
    for (const Case& c : cases) {
        DString arguments;
        BuildMsiUninstallArguments(arguments, code, c.log, c.extra);
        EXPECT_STREQ(arguments.str(), c.expected);
    }
}

TEST(MsiCommandLine, InstallArgumentsAreExact)
{
    struct Case {
        const char* extra;
        const char* expected;
    };
    // Install arguments carry no "/qb" of their own, and the "V" in "/l*V" differs in case from
    // the uninstall's "/l*v"; both texts are compared exactly.
    const Case cases[] = {
        {"", " /i \"C:\\P F\\KorvaneLumivex64.msi\" /l*V \"C:\\T\\i.log\""},
        {" \t", " /i \"C:\\P F\\KorvaneLumivex64.msi\" /l*V \"C:\\T\\i.log\""},
        {"/qb", " /i \"C:\\P F\\KorvaneLumivex64.msi\" /l*V \"C:\\T\\i.log\" /qb"},
    };
    for (const Case& c : cases) {
        DString arguments;
        BuildMsiInstallArguments(arguments, "C:\\P F\\KorvaneLumivex64.msi", "C:\\T\\i.log", c.extra);
        EXPECT_STREQ(arguments.str(), c.expected);
    }
}

TEST(MsiCommandLine, QuoteIfNeededQuotesOnlyUnquotedTexts)
{
    DString out;
    QuoteIfNeeded(out, "C:\\a b\\c.log");
    EXPECT_STREQ(out.str(), "\"C:\\a b\\c.log\"");
    QuoteIfNeeded(out, "\"already\"");
    EXPECT_STREQ(out.str(), "\"already\"");
    // Empty text still gets quoted, giving two quote marks.
    QuoteIfNeeded(out, "");
    EXPECT_STREQ(out.str(), "\"\"");
}

TEST(MsiExitCodes, RestartCodesAreSuccessWithARestartNeeded)
{
    struct Case {
        uint32 code;
        MsiExitKind kind;
        const char* install;
        const char* uninstall;
    };
    // 3010 and 1641 are the restart-required success codes; any other nonzero code fails.
    // 0xFFFFFFFF shows as -1 in the install text and as 4294967295 in the uninstall text, and the
    // uninstall error line starts with three spaces.
    const Case cases[] = {
        {0, MsiExitKind::Success, "Installation complete.", "OK"},
        {3010, MsiExitKind::SuccessRestartNeeded, "Installation complete. A restart of Windows is needed to finish.",
         "OK. A restart of Windows is needed to finish."},
        {1641, MsiExitKind::SuccessRestartNeeded, "Installation complete. A restart of Windows is needed to finish.",
         "OK. A restart of Windows is needed to finish."},
        {1603, MsiExitKind::Failure, "Installation error: 1603", "   Uninstall error: 1603"},
        {1602, MsiExitKind::Failure, "Installation error: 1602", "   Uninstall error: 1602"},
        {0xFFFFFFFF, MsiExitKind::Failure, "Installation error: -1", "   Uninstall error: 4294967295"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyMsiExitCode(c.code), c.kind) << c.code;
        DString text;
        FormatInstallResult(text, c.code);
        EXPECT_STREQ(text.str(), c.install);
        FormatUninstallResult(text, c.code);
        EXPECT_STREQ(text.str(), c.uninstall);
    }
}
