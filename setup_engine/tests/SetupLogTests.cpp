// The setup log file, its listings and names, and the version images.
#include "SetupLog.h"
#include "SetupPaths.h"
#include "SetupState.h"
#include "VersionImages.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A Unicode log starts with the FF FE mark and writes UTF-16LE lines ending in CRLF, with words
// joined by a space. Writing after close reopens the file and appends without a second mark: 2 +
// 10 + 12 makes 24 bytes.
TEST(SetupLog, UnicodeAndUtf8LinesAndReopening)
{
    TestFolder folder;
    const std::string path = folder.file("setup.log");
    {
        CSetupLog log;
        ASSERT_TRUE(log.open(Utf16(path.c_str())));
        log.writeWords(L"A", L"b", nullptr);
        log.close();
        log.writeNumber(L"n", -5); // reopens and appends
    }
    const std::string bytes = TestFolder::ReadBytes(path);
    // The literal is split so that "\0" followed by "5" is not read as the octal escape \05, and
    // \xFE followed by A is not read as one hex escape.
    const std::string expected("\xFF\xFE" "A\0 \0b\0\r\0\n\0n\0 \0-\0" "5\0\r\0\n\0", 24);
    EXPECT_EQ(expected, bytes);

    const std::string utf8Path = folder.file("utf8.log");
    CSetupLog plain;
    // With unicode off, the log is UTF-8 without a mark, so é becomes C3 A9.
    plain.unicode = false;
    ASSERT_TRUE(plain.open(Utf16(utf8Path.c_str())));
    plain.writeLine(L"caf\u00e9");
    plain.close();
    EXPECT_EQ("caf\xc3\xa9\r\n", TestFolder::ReadBytes(utf8Path));

    CSetupLog nowhere;
    // Opening in a folder that does not exist fails; later writes are dropped, and the log stays
    // closed.
    EXPECT_FALSE(nowhere.open(Utf16(folder.file("missing\\x.log").c_str())));
    nowhere.writeLine(L"dropped");
    EXPECT_FALSE(nowhere.isOpen);
}

TEST(SetupLog, HeaderNamesThePlatformFromTheSystemVersionRecord)
{
    TestFolder folder;
    const std::string path = folder.file("header.log");
    {
        CSetupLog log;
        log.unicode = false;
        ASSERT_TRUE(log.open(Utf16(path.c_str())));
        WriteSetupLogHeader(log);
    }
    const std::string text = TestFolder::ReadBytes(path);
    // The platform line is built from the same system record the header uses, and it must be
    // followed by the two flag lines. The file begins with the setup version line.
    const CSetupVersionInfo& system = TheSetupVersionInfo();
    const std::string platform =
        std::string("\r\nPlatform:  ") + Utf8(system.GetOsName()).str() + " " + Utf8(system.GetVersionText()).str() + "\r\n";
    EXPECT_NE(std::string::npos, text.find(platform)) << text;
    EXPECT_NE(std::string::npos, text.find(platform + "Is Unicode OS:  1\r\nIs Windows 2000:  1\r\n")) << text;
    EXPECT_EQ(0u, text.find("Korvane Setup version = "));
}

TEST(SetupLog, ListingsNamesAndTimes)
{
    TestFolder folder;
    TestFolder::WriteBytes(folder.file("data.bin"), std::string(1234, 'x'));
    CreateDirectoryW(Utf16(folder.file("inner").c_str()), nullptr);
    const std::string path = folder.file("tree.log");
    {
        CSetupLog log;
        log.unicode = false;
        ASSERT_TRUE(log.open(Utf16(path.c_str())));
        WriteSetupFolderTree(log, L"Setup folder", Utf16(folder.path()), L"*.*");
    }
    const std::string text = TestFolder::ReadBytes(path);
    // The title sits between two rules of 46 '=' characters at the very start of the text.
    EXPECT_EQ(0u, text.find(std::string(46, '=') + "\r\nSetup folder\r\n" + std::string(46, '=') + "\r\n"));
    // ".", ".." and "inner" are folders: three listings, each with its "." and ".." lines.
    size_t listings = 0;
    // Each search starts one past the last match, so every listing is counted once.
    for (size_t at = text.find("Directory listing: "); at != std::string::npos; at = text.find("Directory listing: ", at + 1))
        ++listings;
    EXPECT_EQ(3u, listings);
    // Sizes and <dir> are right-aligned in 12 columns and followed by two spaces and the name.
    EXPECT_NE(std::string::npos, text.find("        1234  data.bin\r\n"));
    EXPECT_NE(std::string::npos, text.find("       <dir>  inner\r\n"));

    // A listing line is 23 spaces, the first text, the 12-column size or <dir>, two spaces and the
    // name: "x" then 11 spaces and "7".
    const std::wstring pad(23, L' ');
    EXPECT_EQ(CString((pad + L"x       <dir>  name").c_str()), FormatListingLine(L"x", true, 0, L"name"));
    EXPECT_EQ(CString((pad + L"x           7  f").c_str()), FormatListingLine(L"x", false, 7, L"f"));

    CString logPath;
    // With no suffix the name is Korvane_Setup.log in the temporary folder; a suffix goes before
    // ".log".
    GetSetupLogPath(logPath, nullptr);
    wchar_t temp[512];
    GetTempPathW(512, temp);
    EXPECT_EQ(CString(temp) + L"Korvane_Setup.log", logPath);
    GetSetupLogPath(logPath, L"_Repair");
    EXPECT_EQ(CString(temp) + L"Korvane_Setup_Repair.log", logPath);
    EXPECT_EQ(L" /l \"" + logPath + L"\"", SetupLogArgument(L"_Repair"));

    // The separator depends on the formatted time's length: 10 characters get two spaces, 9 get
    // three, and any other length gets one.
    SYSTEMTIME when{};
    when.wYear = 2025;
    when.wMonth = 1;
    when.wDay = 2;
    when.wHour = 3;
    when.wMinute = 4;
    when.wSecond = 5;
    CString date;
    CString time;
    CString both;
    FormatDate(date, when);
    FormatTime(time, when);
    FormatDateTime(both, when);
    const wchar_t* separator = time.GetLength() == 10 ? L"  " : time.GetLength() == 9 ? L"   " : L" ";
    EXPECT_EQ(date + separator + time, both);
    CString error;
    GetSystemErrorText(error, ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(error.IsEmpty());
}

TEST(VersionImages, TextsAndVersionFiles)
{
    struct Case {
        const char* text;
        int32 major;
        int32 minor;
        int32 build;
        int32 revision;
        const char* image;
    };
    // Year form 2025.01 and 7.2501 both parse to major 7, minor 2501, and show as 2025.01. Major 6
    // keeps its numbers, with the minor padded to 05 and the revision appended. A single number
    // leaves minor at -1. An overflowing minor stops at 2147483647.
    const Case cases[] = {
        {"2025.01.8830", 7, 2501, 8830, 0, "2025.01.8830"},
        {"7.2501.8830", 7, 2501, 8830, 0, "2025.01.8830"},
        {"6.5.12.3", 6, 5, 12, 3, "6.05.12.3"},
        {"9", 9, -1, 0, 0, nullptr},
        {"2099.2147483640.1", 7, 2147483647, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        EngineVersionInfo record{};
        ParseVersionText(record, c.text);
        EXPECT_EQ(c.major, record.major) << c.text;
        EXPECT_EQ(c.minor, record.minor) << c.text;
        EXPECT_EQ(c.build, record.build) << c.text;
        EXPECT_EQ(c.revision, record.revision) << c.text;
        if (c.image)
            EXPECT_STREQ(c.image, KorvaneVersionImage(record).str()) << c.text;
    }

    EngineVersionInfo record{};
    // A leading space in the version is accepted. A VersionName becomes the whole image.
    EXPECT_TRUE(ReadVersionXmlText(record, "<KorvaneVersion><Version> 2025.01.8830</Version>"
                                           "<VersionName>Autumn</VersionName></KorvaneVersion>"));
    EXPECT_EQ(2501, record.minor);
    EXPECT_STREQ("Autumn", record.versionName);
    EXPECT_STREQ("Autumn", KorvaneVersionImage(record).str());
    EngineVersionInfo none{};
    EXPECT_FALSE(ReadVersionXmlText(none, "<Other/>"));

    TestFolder folder;
    // A blank version fails. The file reader also accepts a lower-case version element.
    TestFolder::WriteBytes(folder.file("Version.xml"), "<KorvaneVersion><Version> </Version></KorvaneVersion>");
    EngineVersionInfo blank{};
    EXPECT_FALSE(ReadVersionXmlFile(blank, folder.file("Version.xml").c_str()));
    TestFolder::WriteBytes(folder.file("Version.xml"), "<KorvaneVersion><version>7.2502.9</version></KorvaneVersion>");
    EngineVersionInfo read{};
    EXPECT_TRUE(ReadVersionXmlFile(read, folder.file("Version.xml").c_str()));
    EXPECT_EQ(2502, read.minor);

    CString library;
    EngineVersionInfo engine{};
    EXPECT_FALSE(CallEngineVersionEntry("krv_no_such_engine.dll", engine, library));
    // kernel32.dll loads but has no version entry, so the call still fails.
    EXPECT_FALSE(CallEngineVersionEntry("kernel32.dll", engine, library)); // loaded, no version entry
}

// Without a temporary folder there is no log, and msiexec is given none: never one in a root,
// whether the variable names one (C:\ or \) or the system makes one of a drive alone (C:).
TEST(SetupLog, NoLogPathWithoutATemporaryFolder)
{
    TestFolder folder;
    // Candidate TMP values are a missing folder, one too long for the buffers, and the three root
    // forms.
    const std::wstring tooLong = L"C:\\" + std::wstring(600, L'x');
    const CString missing = Utf16(folder.file("missing").c_str());
    wchar_t saved[1024] = {};
    const DWORD savedLength = GetEnvironmentVariableW(L"TMP", saved, 1024);
    for (const wchar_t* temp : {missing.GetString(), tooLong.c_str(), L"C:\\", L"C:", L"\\"}) {
        ASSERT_TRUE(SetEnvironmentVariableW(L"TMP", temp));
        CString logPath(L"old");
        GetSetupLogPath(logPath, L"_Repair");
        EXPECT_TRUE(logPath.IsEmpty()) << Utf8(temp).str() << ": " << Utf8(logPath).str();
        // Without a log path the arguments carry no /l part.
        const CString arguments = BuildInstallArguments(0, L"C:\\p.msi", kMavrithEditionWord, L"");
        EXPECT_EQ(CString(L"/i \"C:\\p.msi\" KRVSETUP=1"), arguments) << Utf8(arguments).str();
    }
    // Restores TMP, or removes it when none was saved.
    SetEnvironmentVariableW(L"TMP", savedLength > 0 && savedLength < 1024 ? saved : nullptr);
}

} // namespace
