/*
 * Tests the version helpers. VersionInfoEx is checked against records built by MakeVersion and
 * against the running system as ntdll reports it. The process helpers cover elevation, program
 * folder paths, manifests and file times. DFileVersionInfo and ReadVersionString read the version
 * resource of a program that sits beside the tests. The AppVersions parsers read user agents and
 * registry texts. One pair of tests works together: PinnedVersionIsReported writes the Wine
 * Version setting, sets an environment variable and starts this program again, so that only the
 * child run of PinnedWindows10IsSeenPastTheCompatibilityLayer does its checks.
 */
#include "AppVersions.h"
#include "DFileVersionInfo.h"
#include "DRegistryKey.h"
#include "FileSystem.h"
#include "LogCapture.h"
#include "ProcessInfo.h"
#include "VersionInfoEx.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// This program carries a version resource and sits in the same folder as the test program, so
// searches by bare name find it there.
const char* kResourceProgram = "krvversionresource.exe";

// Builds a record that defaults to a workstation with no service pack. wcsncpy copies at most 127
// units, and the value-initialized last unit stays zero, so szCSDVersion is always terminated.
OSVERSIONINFOEXW MakeVersion(DWORD platform, DWORD major, DWORD minor, BYTE productType = VER_NT_WORKSTATION,
                             WORD servicePackMajor = 0, WORD servicePackMinor = 0, DWORD build = 0,
                             const wchar_t* csd = L"")
{
    OSVERSIONINFOEXW info {};
    info.dwOSVersionInfoSize = sizeof(info);
    info.dwPlatformId = platform;
    info.dwMajorVersion = major;
    info.dwMinorVersion = minor;
    info.dwBuildNumber = build;
    info.wProductType = productType;
    info.wServicePackMajor = servicePackMajor;
    info.wServicePackMinor = servicePackMinor;
    wcsncpy(info.szCSDVersion, csd, 127);
    return info;
}

// The version as ntdll reports it, asked here directly.
OSVERSIONINFOEXW TrueVersion()
{
    typedef LONG(WINAPI * RtlGetVersionFunction)(OSVERSIONINFOEXW*);
    OSVERSIONINFOEXW info {};
    info.dwOSVersionInfoSize = sizeof(info);
    auto rtlGetVersion = reinterpret_cast<RtlGetVersionFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    EXPECT_NE(rtlGetVersion, nullptr);
    if (rtlGetVersion)
        rtlGetVersion(&info);
    return info;
}

std::string ResourceProgramPath()
{
    DString path;
    GetProgramFolderFile(kResourceProgram, path);
    return path.str();
}

// Converts a wide CString to a narrow std::string through DString, so results can be compared with
// narrow paths.
std::string Utf8(const CString& text)
{
    return DString(text.GetString()).str();
}

} // namespace

// ---- The Windows version record ----

TEST(VersionInfoEx, ReadsTheTrueVersionOfTheRunningSystem)
{
    // The default VersionInfoEx reads the running system, and every field must match the ntdll
    // answer.
    const OSVERSIONINFOEXW expected = TrueVersion();
    VersionInfoEx version;
    EXPECT_EQ(version.info.dwMajorVersion, expected.dwMajorVersion);
    EXPECT_EQ(version.info.dwMinorVersion, expected.dwMinorVersion);
    EXPECT_EQ(version.info.dwBuildNumber, expected.dwBuildNumber);
    EXPECT_EQ(version.info.dwPlatformId, expected.dwPlatformId);
    EXPECT_EQ(version.info.wProductType, expected.wProductType);
    EXPECT_EQ(version.combinedVersion, CombineVersion(expected.dwMajorVersion, expected.dwMinorVersion));
    EXPECT_TRUE(version.isVistaOrLater());
    // Building from the same numbers gives the same name, so the name depends only on the record.
    const VersionInfoEx sameNumbers(expected);
    EXPECT_STREQ(version.getName(), sameNumbers.getName());
}

// Run in a child process while the test system is pinned to Windows 10; skipped otherwise.
TEST(VersionInfoEx, PinnedWindows10IsSeenPastTheCompatibilityLayer)
{
    // With a null buffer, GetEnvironmentVariableW returns 0 when the variable is not set, so any
    // ordinary run skips this test.
    if (!GetEnvironmentVariableW(L"KRV_PINNED_WINDOWS10", nullptr, 0))
        GTEST_SKIP() << "runs in the child of PinnedVersionIsReported";
    VersionInfoEx version;
    EXPECT_EQ(version.info.dwMajorVersion, 10u);
    EXPECT_EQ(version.info.dwMinorVersion, 0u);
    // 10.0 combines to 10 * 100 + 0 = 1000.
    EXPECT_EQ(version.combinedVersion, 1000);
    EXPECT_STREQ(version.getName(), "Windows 10");
    const std::string text = version.getText();
    // rfind with position 0 returns 0 only when the text starts with the given prefix.
    EXPECT_EQ(text.rfind("[10.00 Build ", 0), 0u) << text;
    // Without a manifest that names Windows 10 the older call answers a lower version.
    OSVERSIONINFOW limited {};
    limited.dwOSVersionInfoSize = sizeof(limited);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ASSERT_TRUE(GetVersionExW(&limited));
#pragma GCC diagnostic pop
    EXPECT_LT(limited.dwMajorVersion, 10u);
}

// Pins the test system's Windows version to 10 (the wine prefix's own setting, put back
// afterwards) and runs the test above in a child process, which reads the setting at its start.
TEST(VersionInfoEx, PinnedVersionIsReported)
{
    const char* kWineKey = "HKEY_CURRENT_USER\\Software\\Wine";
    DRegistryKey key;
    ASSERT_EQ(key.openrw(nullptr, kWineKey), 0);
    DString saved;
    // Any existing value is saved first, so it can be put back after the child has finished.
    const bool hadValue = key.readString("Version", saved) == 0;
    ASSERT_EQ(key.writeString("Version", "win10"), 0);

    DString program;
    GetProgramPath(program);
    // The program path is quoted so that a path with spaces stays one argument.
    DWString commandLine(L"\"");
    commandLine.append(DWString(program.str()).str());
    commandLine.append(L"\" --gtest_filter=VersionInfoEx.PinnedWindows10IsSeenPastTheCompatibilityLayer");
    // CreateProcessW gets a null environment, so the child inherits this variable and runs its
    // checks instead of skipping.
    SetEnvironmentVariableW(L"KRV_PINNED_WINDOWS10", L"1");
    STARTUPINFOW startup {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process {};
    // data() passes a writable buffer, because CreateProcessW may change the command line it is
    // given.
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                        &startup, &process);
    // The variable is cleared right after the start, so later tests in this process still skip the
    // child test.
    SetEnvironmentVariableW(L"KRV_PINNED_WINDOWS10", nullptr);
    // The exit code starts at 1, so a child that never started counts as a failure.
    DWORD exitCode = 1;
    if (started) {
        // The wait is limited to 60 s. A child still running then reports STILL_ACTIVE, which is
        // not 0, so the test fails.
        WaitForSingleObject(process.hProcess, 60000);
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    // The registry value is restored before the assertions, so a failing assertion does not leave
    // the setting pinned.
    if (hadValue)
        key.writeString("Version", saved.str());
    else
        key.deleteValue(L"Version");
    ASSERT_TRUE(started);
    EXPECT_EQ(exitCode, 0u);
}

TEST(VersionInfoEx, CombinedNumberCapsTheMinorVersionAt99)
{
    struct Case {
        unsigned major, minor;
        int combined;
    };
    // The combination is major * 100 + min(minor, 99). For example, 6.100 gives 600 + 99 = 699 and
    // 4.90 gives 490.
    const Case cases[] = {{6, 1, 601}, {10, 0, 1000}, {5, 2, 502}, {6, 99, 699}, {6, 100, 699}, {4, 90, 490}, {0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CombineVersion(c.major, c.minor), c.combined) << c.major << "." << c.minor;
        // The constructor stores the same number that CombineVersion returns.
        EXPECT_EQ(VersionInfoEx(MakeVersion(VER_PLATFORM_WIN32_NT, c.major, c.minor)).combinedVersion, c.combined);
    }
}

TEST(VersionInfoEx, NamesFollowPlatformVersionAndProductType)
{
    const BYTE server = VER_NT_SERVER;
    struct Case {
        OSVERSIONINFOEXW info;
        const char* name;
    };
    // Platform 1 is the 9x line and 2 is NT, and any other platform is named "Windows ?". Product
    // type separates the server names only for 6.0, 6.1 and 6.2. Versions past the known ones get
    // the "8+" or "10+" names, and NT 5.3 gives "Unknown".
    const Case cases[] = {
        {MakeVersion(1, 4, 90), "Windows ME"},
        {MakeVersion(1, 4, 10), "Windows 98"},
        {MakeVersion(1, 4, 0), "Windows 95"},
        {MakeVersion(3, 10, 0), "Windows ?"},
        {MakeVersion(2, 4, 0), "Windows NT"},
        {MakeVersion(2, 11, 0), "Windows 10+"},
        {MakeVersion(2, 10, 0), "Windows 10"},
        {MakeVersion(2, 7, 0), "Windows 8+"},
        {MakeVersion(2, 9, 3), "Windows 8+"},
        {MakeVersion(2, 6, 0), "Windows Vista"},
        {MakeVersion(2, 6, 0, server), "Windows Server 2008"},
        {MakeVersion(2, 6, 1), "Windows 7"},
        {MakeVersion(2, 6, 1, server), "Windows Server 2008 R2"},
        {MakeVersion(2, 6, 2), "Windows 8"},
        {MakeVersion(2, 6, 2, server), "Windows Server 2012"},
        {MakeVersion(2, 6, 3), "Windows 8+"},
        {MakeVersion(2, 5, 0), "Windows 2000"},
        {MakeVersion(2, 5, 1), "Windows XP"},
        {MakeVersion(2, 5, 2), "Windows 2003 Server"},
        {MakeVersion(2, 5, 3), "Unknown"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(VersionInfoEx(c.info).getName(), c.name)
            << c.info.dwPlatformId << " " << c.info.dwMajorVersion << "." << c.info.dwMinorVersion;
    }
}

TEST(VersionInfoEx, TextShowsServicePackBuildAndNumbers)
{
    struct Case {
        OSVERSIONINFOEXW info;
        const char* text;
    };
    // The format is the CSD text, then major and two-digit minor, the build number, and "SP
    // major.minor" with a two-digit minor only when the service-pack major is not zero. A CSD text
    // of only whitespace is left out, and a minor of 123 appears as "12".
    const Case cases[] = {
        {MakeVersion(2, 6, 1, 1, 1, 0, 7601, L"Service Pack 1"), "Service Pack 1 [6.01 Build 7601 SP 1.00]"},
        {MakeVersion(2, 10, 0, 1, 0, 0, 19045), "[10.00 Build 19045]"},
        {MakeVersion(2, 5, 1, 1, 3, 12, 2600, L"  \t"), "[5.01 Build 2600 SP 3.12]"},
        {MakeVersion(2, 6, 123, 1, 0, 0, 1), "[6.12 Build 1]"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(VersionInfoEx(c.info).getText(), c.text);
}

TEST(VersionInfoEx, TextIsBuiltOnceAndAServicePackNameFillingItsFieldStaysInside)
{
    OSVERSIONINFOEXW info = MakeVersion(2, 10, 0, 1, 0, 0, 19045);
    // The whole szCSDVersion field is filled without a terminating NUL.
    for (wchar_t& unit : info.szCSDVersion)
        unit = L'x'; // no NUL in the field
    info.wServicePackMajor = 0;
    VersionInfoEx version(info);
    const std::string text = version.getText();
    // Exactly 128 'x' appear, so the service-pack name is read no further than the end of its
    // field.
    EXPECT_EQ(text, std::string(128, 'x') + " [10.00 Build 19045]");
    // Changing the build after the first getText does not change the text, because the text is
    // built once and kept.
    version.info.dwBuildNumber = 1;
    EXPECT_EQ(std::string(version.getText()), text);
}

TEST(VersionInfoEx, ComparisonsAndVersionTests)
{
    struct Case {
        OSVERSIONINFOEXW info;
        bool xpSp1, xpSp2, xp, w2003, nt4Sp6, w2000, vista;
    };
    // XP needs NT 5.1 or later. SP1 and SP2 also need service pack 1 or 2 when the version is
    // exactly 5.1. NT4 SP6 holds for 4.0 with SP6 and for every later NT, and Windows 2000 means
    // exactly 5.0. A 9x record fails every check.
    const Case cases[] = {
        {MakeVersion(2, 5, 0), false, false, false, false, true, true, false},
        {MakeVersion(2, 5, 1), false, false, true, false, true, false, false},
        {MakeVersion(2, 5, 1, 1, 1), true, false, true, false, true, false, false},
        {MakeVersion(2, 5, 1, 1, 2), true, true, true, false, true, false, false},
        {MakeVersion(2, 5, 2), true, true, true, true, true, false, false},
        {MakeVersion(2, 6, 1), true, true, true, true, true, false, true},
        {MakeVersion(2, 10, 0), true, true, true, true, true, false, true},
        {MakeVersion(2, 4, 0, 1, 6), false, false, false, false, true, false, false},
        {MakeVersion(2, 4, 0, 1, 5), false, false, false, false, false, false, false},
        {MakeVersion(1, 4, 90), false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const VersionInfoEx v(c.info);
        // The trace labels each failure with the platform, the version and the service pack of its
        // case.
        SCOPED_TRACE(std::to_string(c.info.dwPlatformId) + " " + std::to_string(c.info.dwMajorVersion) + "." +
                     std::to_string(c.info.dwMinorVersion) + " SP " + std::to_string(c.info.wServicePackMajor));
        EXPECT_EQ(v.isXpSp1OrLater(), c.xpSp1);
        EXPECT_EQ(v.isXpSp2OrLater(), c.xpSp2);
        EXPECT_EQ(v.isWindowsXpOrLater(), c.xp);
        EXPECT_EQ(v.isWindows2003OrLater(), c.w2003);
        EXPECT_EQ(v.isNT4Sp6OrLater(), c.nt4Sp6);
        EXPECT_EQ(v.isWindows2000(), c.w2000);
        EXPECT_EQ(v.isVistaOrLater(), c.vista);
    }
}

// ---- Process facts ----

TEST(ProcessInfo, ElevationNeedsAnElevatedTokenOfDefaultOrFullType)
{
    // A token counts as elevated only when its flag is nonzero and its type is Default or Full. A
    // Limited type never counts.
    EXPECT_TRUE(IsElevatedToken(1, TokenElevationTypeDefault));
    EXPECT_TRUE(IsElevatedToken(1, TokenElevationTypeFull));
    EXPECT_FALSE(IsElevatedToken(1, TokenElevationTypeLimited));
    EXPECT_FALSE(IsElevatedToken(0, TokenElevationTypeDefault));
    EXPECT_FALSE(IsElevatedToken(0, TokenElevationTypeFull));
    // The test system runs every process elevated.
    EXPECT_TRUE(IsProcessElevated());
    EXPECT_TRUE(IsWindows64Bit());
}

TEST(ProcessInfo, ProgramFolderAndFilesInIt)
{
    DString program;
    GetProgramPath(program);
    DString folder(program);
    // The program folder is the program path without its last component.
    folder.removeLastComponent();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(Utf8(GetModuleFolder()), folder.str());
    CString out;
    GetModuleFolder(out);
    EXPECT_EQ(Utf8(out), folder.str());

    const std::string expected = std::string(folder.str()) + "\\" + kResourceProgram;
    EXPECT_EQ(Utf8(GetProgramFolderFile(L"krvversionresource.exe")), expected);
    // A leading backslash in the name is not doubled.
    EXPECT_EQ(Utf8(GetProgramFolderFile(L"\\krvversionresource.exe")), expected);
    // A name with a forward slash is appended directly, with no backslash added.
    EXPECT_EQ(Utf8(GetProgramFolderFile(L"/x")), std::string(folder.str()) + "/x");
    EXPECT_EQ(ResourceProgramPath(), expected);
}

TEST(ProcessInfo, ManifestHeapSettingIsFoundOnlyWhereTheManifestNamesIt)
{
    // Loading the file as a data file maps its resources, including the manifest, without running
    // its code.
    HMODULE fixture = LoadLibraryExW(DWString(ResourceProgramPath().c_str()).str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(fixture, nullptr);
    EXPECT_TRUE(HasSegmentHeapManifest(fixture));
    FreeLibrary(fixture);
    EXPECT_FALSE(HasSegmentHeapManifest(GetModuleHandleW(L"kernel32.dll")));
}

TEST(ProcessInfo, FileTimesBecomeLocalTimesOrZero)
{
    SYSTEMTIME utc {};
    utc.wYear = 2020;
    utc.wMonth = 6;
    utc.wDay = 15;
    utc.wHour = 12;
    FILETIME fileTime;
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &fileTime));
    // 1592222400 is the Unix time of the UTC moment built above.
    EXPECT_EQ(FileTimeToLocalTime(fileTime).GetTime(), 1592222400);

    FILETIME lowHalfZero = fileTime;
    // Zeroing the low 32 bits moves the time back by less than 2^32 * 100 ns, which is about 429
    // s, so the result stays within the 600 s window.
    lowHalfZero.dwLowDateTime = 0; // a valid moment a few minutes earlier
    const __time64_t earlier = FileTimeToLocalTime(lowHalfZero).GetTime();
    EXPECT_GT(earlier, 1592222400 - 600);
    EXPECT_LE(earlier, 1592222400);

    utc.wYear = 1960;
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &fileTime));
    // A time before 1970 gives 0, and so does the all-zero FILETIME.
    EXPECT_EQ(FileTimeToLocalTime(fileTime).GetTime(), 0);
    EXPECT_EQ(FileTimeToLocalTime(FILETIME {0, 0}).GetTime(), 0);
}

TEST(ProcessInfo, FinderWriteTimeOrTheFallbackTime)
{
    CFileFind finder;
    CTime time;
    // Before any entry is found, the call returns false and sets the fallback time that the next
    // line checks.
    EXPECT_FALSE(GetFindLastWriteTime(finder, time)); // no entry yet
    EXPECT_EQ(time, CTime(1971, 1, 1, 1, 1, 1));

    ASSERT_TRUE(finder.FindFile(DWString(ResourceProgramPath().c_str()).str()));
    // CFileFind exposes an entry's fields only after FindNextFile has been called.
    finder.FindNextFile();
    ASSERT_TRUE(GetFindLastWriteTime(finder, time));
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    ASSERT_TRUE(GetFileAttributesExW(DWString(ResourceProgramPath().c_str()).str(), GetFileExInfoStandard, &attributes));
    EXPECT_EQ(time, CTime(attributes.ftLastWriteTime));
}

// ---- Version resources ----

TEST(DFileVersionInfo, ReadsTheFixedVersionOfTheFileFoundOnTheSearchPath)
{
    DFileVersionInfo info;
    ASSERT_TRUE(info.read(L"krvversionresource.exe"));
    EXPECT_TRUE(info.valid);
    EXPECT_EQ(info.major, 7);
    EXPECT_EQ(info.minor, 2);
    EXPECT_EQ(info.build, 301);
    EXPECT_EQ(info.revision, 40);
    EXPECT_TRUE(info.is64Bit);
    EXPECT_STRCASEEQ(info.fileName.str(), ResourceProgramPath().c_str());

    WIN32_FILE_ATTRIBUTE_DATA attributes;
    ASSERT_TRUE(GetFileAttributesExW(DWString(ResourceProgramPath().c_str()).str(), GetFileExInfoStandard, &attributes));
    DDateTime written;
    written.setFromFileTime(&attributes.ftLastWriteTime);
    // fileDate is the file's last write time, not a date taken from the resource.
    EXPECT_TRUE(info.fileDate == written);
    EXPECT_FALSE(info.fileDate.isEmpty());

    // A second read of a missing file clears everything.
    EXPECT_FALSE(info.read(L"krv_no_such_module.dll"));
    EXPECT_FALSE(info.valid);
    EXPECT_EQ(info.major, 0);
    EXPECT_EQ(info.revision, 0);
    EXPECT_TRUE(info.fileName.isEmpty());
    EXPECT_TRUE(info.fileDate.isEmpty());
    EXPECT_FALSE(info.is64Bit);
}

TEST(DFileVersionInfo, AFileWithoutVersionResourceGivesAnInvalidRecord)
{
    DFileVersionInfo info;
    // krvtestlib.dll has no version resource. An empty name and a null name fail the same way.
    EXPECT_FALSE(info.read(L"krvtestlib.dll"));
    EXPECT_FALSE(info.valid);
    EXPECT_FALSE(info.read(L""));
    EXPECT_FALSE(info.read(nullptr));
}

TEST(DFileVersionInfo, ReadsVersionStringsExactly)
{
    struct Case {
        const wchar_t* name;
        const char* value;
    };
    const Case cases[] = {{L"CompanyName", "Korvane Test Works"},
                          {L"ProductVersion", "5.6.7.8 beta"},
                          {L"FileVersion", "7.2.301.40"},
                          {L"FileDescription", "Version resource fixture"}};
    for (const Case& c : cases) {
        DString value("old");
        // Each string comes back exactly as stored, spaces and suffixes included.
        EXPECT_TRUE(ReadVersionString(L"krvversionresource.exe", c.name, value));
        EXPECT_STREQ(value.str(), c.value);
    }
    DString value("old");
    EXPECT_FALSE(ReadVersionString(L"krvversionresource.exe", L"LegalTrademarks", value));
    // A missing string returns false and empties the output, so the "old" text is gone.
    EXPECT_TRUE(value.isEmpty());
    EXPECT_FALSE(ReadVersionString(L"krvtestlib.dll", L"CompanyName", value));
    EXPECT_FALSE(ReadVersionString(L"krv_no_such_module.dll", L"CompanyName", value));
}

TEST(DFileVersionInfo, ComparesWithDottedVersions)
{
    DFileVersionInfo info;
    info.major = 7;
    info.minor = 2;
    info.build = 301;
    info.revision = 40;
    struct Case {
        const char* version;
        bool atLeast;
    };
    // Parts are compared as numbers from left to right, and parts not given count as met. So "10"
    // is above 7 even though it sorts lower as text, and an empty or null version is always met.
    const Case cases[] = {{"7.2.301.40", true}, {"7.2.301.41", false}, {"7.2.301", true}, {"7.3", false},
                          {"7", true},          {"8", false},          {"6.99.999.999", true},
                          {"7.2.302.0", false}, {"", true},            {nullptr, true}, {"10", false}};
    for (const Case& c : cases)
        EXPECT_EQ(info.isAtLeast(c.version), c.atLeast) << (c.version ? c.version : "(null)");
}

TEST(DFileVersionInfo, VersionTextLeavesOutZeroParts)
{
    struct Case {
        int32 major, minor, build, revision;
        bool valid;
        const char* text;
    };
    const Case cases[] = {{7, 2, 301, 40, true, "7.2.301.40 "},
                          {7, 2, 301, 0, true, "7.2.301"},
                          {7, 2, 0, 5, true, "7.2.0.5 "},
                          {7, 0, 0, 0, true, "7.0"},
                          {7, 2, 301, 40, false, " "}};
    for (const Case& c : cases) {
        DFileVersionInfo info;
        info.major = c.major;
        info.minor = c.minor;
        info.build = c.build;
        info.revision = c.revision;
        info.valid = c.valid;
        DString text;
        info.GetVersionText(text);
        EXPECT_STREQ(text.str(), c.text);
    }
}

TEST(DFileVersionInfo, ShortAndFullVersionTexts)
{
    DFileVersionInfo info;
    info.major = 11;
    info.minor = 0;
    info.build = 23;
    info.revision = 0;
    info.fileDate.year = 2024;
    info.fileDate.month = 5;
    info.fileDate.day = 2;
    info.fileDate.hour = 10;
    info.fileDate.minute = 1;
    info.fileDate.second = 8;
    DString shortText, fullText;
    info.GetShortVersionText(shortText);
    info.GetFullVersionText(fullText);
    // While valid is false, the short text is " " and the full text is "Not found", whatever the
    // numbers hold.
    EXPECT_STREQ(shortText.str(), " ");
    EXPECT_STREQ(fullText.str(), "Not found");
    info.valid = true;
    shortText.clear();
    fullText.clear();
    info.GetShortVersionText(shortText);
    info.GetFullVersionText(fullText);
    EXPECT_STREQ(shortText.str(), "11.0");
    // The short text is major.minor. The full text has all four parts, then the fileDate fields
    // formatted with a trailing Z.
    EXPECT_STREQ(fullText.str(), "11.0.23.0 2024-05-02 10:01:08Z");
}

TEST(DFileVersionInfo, LogLinesOfModulesAndWindows)
{
    TestFolder folder;
    // While the capture object lives, the log lines written are collected in capture.lines. It
    // uses the test folder.
    LogCapture capture(folder);
    LogModuleVersion(L"krvversionresource.exe");
    LogModuleVersion(L"krvtestlib.dll");
    ASSERT_EQ(capture.lines.size(), 2u);
    // A module line is its name, its version text, two spaces and then the full path it was loaded
    // from.
    EXPECT_STRCASEEQ(capture.lines[0].c_str(), ("krvversionresource.exe 7.2.301.40  " + ResourceProgramPath()).c_str());
    // The name is padded with six spaces to fill its column, and three spaces follow for the
    // missing version.
    EXPECT_EQ(capture.lines[1], "krvtestlib.dll" + std::string(6, ' ') + "   "); // name column, empty version

    capture.lines.clear();
    LogWindowsVersionDetails();
    VersionInfoEx version;
    const std::string windowsLine = std::string("Windows ") + version.getName() + " " + version.getText();
    // The expected lines are the Windows line, three module lines and at least 11 lines of the
    // version record.
    ASSERT_GE(capture.lines.size(), 15u);
    EXPECT_EQ(capture.lines[0], windowsLine);
    EXPECT_EQ(capture.lines[1].rfind("shell32.dll", 0), 0u);
    EXPECT_EQ(capture.lines[2].rfind("shdocvw.dll", 0), 0u);
    EXPECT_EQ(capture.lines[3].rfind("mshtml.dll", 0), 0u);
    const std::string major = std::to_string(version.info.dwMajorVersion);
    const std::vector<std::string> details(capture.lines.begin() + 4, capture.lines.end());
    ASSERT_EQ(details.size(), 11u);
    EXPECT_EQ(details[0], "<VersionInfoEx>");
    // Each record field is shown in decimal followed by its hexadecimal value in parentheses.
    EXPECT_EQ(details[1].rfind("    dwMajorVersion:     " + major + " (0x", 0), 0u) << details[1];
    EXPECT_EQ(details[5], "    szCSDVersion:       " + std::string(DString(version.info.szCSDVersion).str()) + " ");
    EXPECT_EQ(details[6].substr(0, 24), "    wServicePackMajor:  ");
    EXPECT_EQ(details[10], "</VersionInfoEx>");
}

// ---- Other software's versions ----

TEST(AppVersions, BrowserVersionFromUserAgent)
{
    struct Case {
        const char* userAgent;
        int version;
    };
    // Trident 5.0 without an rv token gives 0. An rv token gives its number, Trident 9.0 gives 13
    // and Trident 7.0 gives 11 even with "MSIE 0.0". Firefox, empty and null give 0.
    const Case cases[] = {
        {"Mozilla/5.0 (Windows NT 6.1; Trident/5.0) like Gecko", 0},
        {"Mozilla/5.0 (Windows NT 6.1; Trident/6.0; rv:10.0)", 10},
        {"Mozilla/5.0 (Windows NT 6.1; Trident/9.0)", 13},
        {"Mozilla/5.0 (compatible; MSIE 0.0; Trident/7.0)", 11},
        {"Mozilla/5.0 (Windows NT 10.0) Gecko/20100101 Firefox/120.0", 0},
        {"", 0},
        {nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetIEVersionFromUserAgent(c.userAgent), c.version) << (c.userAgent ? c.userAgent : "(null)");

    TestFolder folder;
    LogCapture capture(folder);
    DString errors;
    // The self-check returns 0, reports no errors and logs nine lines. Each line is a user agent
    // followed by the detected version in decimal and hex.
    EXPECT_EQ(TestUserAgentDetection(errors), 0);
    EXPECT_TRUE(errors.isEmpty());
    ASSERT_EQ(capture.lines.size(), 9u);
    EXPECT_EQ(capture.lines[0], "Mozilla/5.0 (Windows NT 6.1; Trident/7.0; rv:11.0) like Gecko 11 (0xb)");
}

TEST(AppVersions, VersionTextsOfTheRegistry)
{
    struct IeCase {
        const char* text;
        int version;
    };
    // A "9.10" prefix gives 10, while "9.11" gives 9, and "8.0.7601" gives 8. Empty text gives 0.
    const IeCase ieCases[] = {{"9.10.9200.16384", 10}, {"9.10", 10}, {"9.11.19041.0", 11 - 2}, {"8.0.7601", 8}, {"", 0}};
    for (const IeCase& c : ieCases)
        EXPECT_EQ(InternetExplorerVersionFromText(c.text), c.version) << c.text;

    struct CurVerCase {
        const char* text;
        int32 version;
    };
    // The version is the number after the last dot. No dot, nothing after the dot, nothing before
    // it, or null all give 0.
    const CurVerCase curVerCases[] = {{"Outlook.Application.16", 16}, {"Outlook.Application.14", 14},
                                      {"OutlookApplication", 0},     {".16", 0},
                                      {"Outlook.Application.", 0},   {nullptr, 0}};
    for (const CurVerCase& c : curVerCases)
        EXPECT_EQ(VersionFromCurVer(c.text), c.version) << (c.text ? c.text : "(null)");

    // Only the exact, case-sensitive name matches, so "outlook" and "Outlook Express" are
    // rejected.
    EXPECT_TRUE(IsOutlookMailClientName("Microsoft Outlook"));
    EXPECT_FALSE(IsOutlookMailClientName("Outlook Express"));
    EXPECT_FALSE(IsOutlookMailClientName("outlook"));
    EXPECT_FALSE(IsOutlookMailClientName(""));
}
