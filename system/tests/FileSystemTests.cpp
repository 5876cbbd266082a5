/*
 * Tests the file-system helpers: existence and size queries, folder creation and removal, copies
 * that carry file times, setting file times, system and program folders, long-path normalising,
 * and saving strings, lists and UTF-16 text. Helpers read a file's three times through a DFile and
 * write them with SetFileTimesByName, converting between FILETIME halves and one 64-bit tick
 * count. CreationTimesStick probes whether the test folder keeps a creation time that is set, and
 * creation checks run only when it does. Failures are checked for their return value, the system
 * error and the lines a LogCapture collects.
 */
#include "DStringList.h"
#include "DWString.h"
#include "DebugLog.h"
#include "FileSystem.h"
#include "LogCapture.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Lowers ASCII letters only, which is enough to compare folder names without regard to case.
std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Splits a 64-bit tick count into FILETIME's low and high 32-bit halves, and Value joins them
// again.
FILETIME Time(uint64 value)
{
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(value);
    time.dwHighDateTime = static_cast<DWORD>(value >> 32);
    return time;
}

uint64 Value(const FILETIME& time)
{
    return (static_cast<uint64>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The file's creation, last-access and last-write times.
struct Times {
    uint64 creation = 0, lastAccess = 0, lastWrite = 0;
};

Times ReadTimes(const std::string& path)
{
    DFile file;
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value. A
    // failed open is reported and the test goes on.
    EXPECT_EQ(file.open(path.c_str(), ModeRead | ModeShareWrite), 0) << path;
    const DFileTimes& times = file.fileTimes();
    return {Value(times.creation), Value(times.lastAccess), Value(times.lastWrite)};
}

void WriteTimes(const std::string& path, const Times& wanted)
{
    DFileTimes times;
    // All four flags are set so that SetFileTimesByName applies every one of the three times.
    times.valid = times.hasCreation = times.hasLastAccess = times.hasLastWrite = true;
    times.creation = Time(wanted.creation);
    times.lastAccess = Time(wanted.lastAccess);
    times.lastWrite = Time(wanted.lastWrite);
    ASSERT_TRUE(SetFileTimesByName(path.c_str(), times)) << path;
}

// 2001-01-01, 2002-02-02 and 2003-03-03, whole seconds.
const Times kOldTimes = {126227808000000000ULL, 126572832000000000ULL, 126917856000000000ULL};

// Whether the folder's file system keeps a creation time that is set (many Unix file systems
// under wine do not); the creation-time checks need it.
bool CreationTimesStick(const TestFolder& folder)
{
    const std::string probe = folder.file("probe.tmp");
    // An empty probe file gets the old times and is read back. Only the creation time is compared,
    // and the probe is removed afterwards.
    TestFolder::WriteBytes(probe, "");
    WriteTimes(probe, kOldTimes);
    const bool sticks = ReadTimes(probe).creation == kOldTimes.creation;
    RemoveFile(probe.c_str());
    return sticks;
}

TEST(FileSystem, ExistenceTestsTellFilesFromFoldersAndMissingPaths)
{
    TestFolder folder;
    const std::string file = folder.file("ten.bin");
    TestFolder::WriteBytes(file, "0123456789");
    const std::string sub = folder.file("sub");
    ASSERT_TRUE(MakeDirectory(sub.c_str()));
    std::string doubled = sub;
    // Inserting a backslash before the last separator leaves two backslashes before sub, and the
    // queries still treat the path as the folder.
    doubled.insert(doubled.rfind('\\'), "\\");

    struct Case {
        std::string path;
        bool exists, isFile, isFolder;
        int64 size;
    } cases[] = {
        {file, true, true, false, 10},
        {sub, true, false, true, -1},
        {sub + "\\", true, false, true, -1},
        {doubled, true, false, true, -1},
        {folder.file("missing.txt"), false, false, false, -1},
        {"", false, false, false, -1},
    };
    // Folders, missing paths and the empty path report size -1, and only the file reports its ten
    // bytes. A trailing or doubled backslash still finds the folder.
    for (const Case& c : cases) {
        EXPECT_EQ(FileExists(c.path.c_str()), c.exists) << c.path;
        EXPECT_EQ(IsExistingFile(c.path.c_str()), c.isFile) << c.path;
        EXPECT_EQ(DirectoryExists(c.path.c_str()), c.isFolder) << c.path;
        EXPECT_EQ(GetFileSizeByName(c.path.c_str()), c.size) << c.path;
    }
    EXPECT_FALSE(FileExists(nullptr));
}

TEST(FileSystem, SizesBeyondFourGigabytesAndLongNames)
{
    TestFolder folder;
    DString deep(folder.path());
    for (int i = 0; i < 4; ++i) {
        // Four levels of 80 letters push the path past 300 characters, so the queries must handle
        // a long path and a 5 GiB size that does not fit in 32 bits.
        deep.appendPath(std::string(80, static_cast<char>('a' + i)).c_str());
        ASSERT_TRUE(MakeDirectory(deep.str()));
    }
    deep.appendPath("file.bin");
    ASSERT_GT(deep.length(), 300);
    DFile file;
    ASSERT_EQ(file.open(deep.str(), ModeWrite | ModeCreate), 0);
    ASSERT_EQ(file.setLength(5LL << 30), 0); // sparse on most file systems
    file.close();
    EXPECT_EQ(GetFileSizeByName(deep.str()), 5LL << 30);
    EXPECT_TRUE(IsExistingFile(deep.str()));
    RemoveFile(deep.str());
}

TEST(FileSystem, MakeDirectoryTreeMakesEveryMissingLevel)
{
    TestFolder folder;
    TestFolder::WriteBytes(folder.file("file.txt"), "x");
    // A drive letter that names no drive.
    const DWORD drives = GetLogicalDrives();
    char missingDrive = 0;
    for (char letter = 'Z'; letter >= 'D' && !missingDrive; --letter)
        if (!(drives & (1u << (letter - 'A'))))
            missingDrive = letter;
    ASSERT_NE(missingDrive, 0);

    struct Case {
        std::string path;
        bool made;
    } cases[] = {
        {folder.file("one\\two\\three"), true},
        {folder.file("one\\two\\three"), true}, // already there
        {folder.file("a\\b\\c\\"), true},
        {folder.file("slash/forward/levels"), true},
        {folder.file("file.txt\\below"), false},
        {std::string(1, missingDrive) + ":\\krv\\a\\b", false},
        {"", false},
    };
    // MakeDirectoryTree returns nonzero on success, also when the tree already exists, and accepts
    // a trailing backslash and forward slashes. It fails below an existing file, on an absent
    // drive and on an empty or null path.
    for (const Case& c : cases) {
        EXPECT_EQ(MakeDirectoryTree(c.path.c_str()) != 0, c.made) << c.path;
        EXPECT_EQ(DirectoryExists(c.path.c_str()), c.made) << c.path;
    }
    EXPECT_EQ(MakeDirectoryTree(nullptr), 0);

    // Folders go again one by one, and only when empty.
    EXPECT_FALSE(RemoveFolder(folder.file("one\\two").c_str()));
    EXPECT_TRUE(RemoveFolder(folder.file("one\\two\\three").c_str()));
    EXPECT_TRUE(RemoveFolder(folder.file("one\\two").c_str()));
    EXPECT_FALSE(DirectoryExists(folder.file("one\\two").c_str()));
    EXPECT_TRUE(DirectoryExists(folder.file("one").c_str()));
}

TEST(FileSystem, CopyWithTimesCarriesAllThreeTimes)
{
    TestFolder folder;
    const std::string source = folder.file("source.txt");
    const std::string target = folder.file("target.txt");
    TestFolder::WriteBytes(source, "content");
    WriteTimes(source, kOldTimes);

    // With the third argument set, an existing target makes the copy fail, as the next test shows.
    EXPECT_TRUE(CopyFileWithTimes(source.c_str(), target.c_str(), true));
    const Times copied = ReadTimes(target); // before reading the content moves the access time
    EXPECT_EQ(copied.lastAccess, kOldTimes.lastAccess);
    EXPECT_EQ(copied.lastWrite, kOldTimes.lastWrite);
    // Creation time is compared only where the probe shows that the file system keeps it.
    if (CreationTimesStick(folder)) {
        EXPECT_EQ(copied.creation, kOldTimes.creation);
    }
    EXPECT_EQ(TestFolder::ReadBytes(target), "content");
}

TEST(FileSystem, FailedCopiesLeaveTheTargetAndAreLogged)
{
    TestFolder folder;
    const std::string source = folder.file("source.txt");
    const std::string target = folder.file("target.txt");
    TestFolder::WriteBytes(source, "new");
    TestFolder::WriteBytes(target, "old");
    const Times before = ReadTimes(target);
    LogCapture capture(folder);

    EXPECT_FALSE(CopyFileWithTimes(source.c_str(), target.c_str(), true));
    // The failure leaves ERROR_FILE_EXISTS for GetLastError and changes neither the target's
    // content nor its creation and write times.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(TestFolder::ReadBytes(target), "old");
    EXPECT_EQ(ReadTimes(target).creation, before.creation);
    EXPECT_EQ(ReadTimes(target).lastWrite, before.lastWrite);
    // The log line quotes the source and the target and carries the system code, 80 being the
    // value of ERROR_FILE_EXISTS.
    const std::string line = "CopyFile failed: \"" + source + "\" --> \"" + target + "\" ";
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0].compare(0, line.size(), line), 0) << capture.lines[0];
    EXPECT_NE(capture.lines[0].find("(80)"), std::string::npos) << capture.lines[0];

    // CopyFileLogged with false still fails for a missing source, logs one more line naming it and
    // leaves the target as it was.
    EXPECT_FALSE(CopyFileLogged(folder.file("missing.txt").c_str(), target.c_str(), false));
    EXPECT_EQ(capture.count("CopyFile failed: \"" + folder.file("missing.txt")), 1);
    EXPECT_EQ(TestFolder::ReadBytes(target), "old");

    // Without a log nothing is written and the copy still fails.
    capture.log.Close();
    EXPECT_FALSE(CopyFileLogged(folder.file("missing.txt").c_str(), target.c_str(), false));
    EXPECT_EQ(capture.lines.size(), 2u);
}

TEST(FileSystem, FileTimesAreSetOnReadOnlyFilesWithoutChangingTheirAttributes)
{
    TestFolder folder;
    const std::string path = folder.file("readonly.txt");
    TestFolder::WriteBytes(path, "x");
    // The file is made read-only first. Setting the times still succeeds, and the read-only
    // attribute is still set afterwards.
    ASSERT_TRUE(SetPathAttributes(path.c_str(), FILE_ATTRIBUTE_READONLY));
    WriteTimes(path, kOldTimes);
    EXPECT_EQ(ReadTimes(path).lastWrite, kOldTimes.lastWrite);
    EXPECT_EQ(ReadTimes(path).lastAccess, kOldTimes.lastAccess);
    if (CreationTimesStick(folder)) {
        EXPECT_EQ(ReadTimes(path).creation, kOldTimes.creation);
    }
    EXPECT_EQ(GetPathAttributes(path.c_str()) & FILE_ATTRIBUTE_READONLY, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    SetPathAttributes(path.c_str(), FILE_ATTRIBUTE_NORMAL);

    DFileTimes times;
    times.valid = times.hasLastWrite = true;
    // For a missing file SetFileTimesByName returns false, even with only the write time marked
    // valid.
    EXPECT_FALSE(SetFileTimesByName(folder.file("missing.txt").c_str(), times));
}

TEST(FileSystem, SystemAndProgramFolders)
{
    DString windows, system, program, folder;
    GetWindowsFolder(windows);
    GetSystemFolder(system);
    GetProgramPath(program);
    GetProgramFolder(folder);
    ASSERT_FALSE(windows.isEmpty());
    // The system folder is the Windows folder plus \system32, compared in lower case.
    EXPECT_EQ(Lower(system.str()), Lower(windows.str()) + "\\system32");
    EXPECT_TRUE(DirectoryExists(system.str()));
    // The 17 characters are \system_tests.exe, so the running program must bear that name, and the
    // program folder is the path without it.
    EXPECT_EQ(Lower(program.str()).substr(program.length() - 17), "\\system_tests.exe");
    EXPECT_EQ(std::string(program.str()), std::string(folder.str()) + "\\system_tests.exe");

    DString module;
    // GetModulePath with nullptr names the running program and returns its length in wide
    // characters, which for a non-ASCII path differs from the byte length of the narrow result.
    EXPECT_EQ(GetModulePath(nullptr, module), static_cast<uint32>(DWString(program.str()).length()));
    EXPECT_EQ(std::string(module.str()), program.str());
    // When the lookup fails, as for 0x10, it returns 0 and empties the string instead of keeping
    // the previous path.
    EXPECT_EQ(GetModulePath(reinterpret_cast<HMODULE>(0x10), module), 0u);
    EXPECT_TRUE(module.isEmpty());
}

TEST(FileSystem, NormalizeLongPathAddsThePrefixOnlyWhereNeeded)
{
    const std::string longPath = "C:\\" + std::string(300, 'd');
    struct Case {
        std::string path, expected;
    } cases[] = {
        {"C:\\short\\name.txt", "C:\\short\\name.txt"},
        {longPath, "\\\\?\\" + longPath},
        {"C:\\folder\\name.", "\\\\?\\C:\\folder\\name."},
    };
    for (const Case& c : cases) {
        DString path(c.path.c_str());
        // NormalizeLongPath applies the long-path rules to a narrow DString: short paths stay, and
        // long ones and names ending in a dot gain \\?\.
        NormalizeLongPath(path);
        EXPECT_EQ(std::string(path.str()), c.expected);
    }
}

// ---- Text files ----

const std::string kBom = "\xEF\xBB\xBF";
// The text mixes multi-byte UTF-8 sequences with both CRLF and LF, so any conversion or line-end
// rewrite would show in the byte comparison.
const std::string kText = "caf\xC3\xA9 \xF0\x9F\x98\x80\r\nline two\n";

TEST(TextFiles, StringsAreWrittenByteForByte)
{
    TestFolder folder;
    struct Case {
        const char* name;
        std::string before; // "-" for no file
        std::string text;
        bool append;
        std::string after;
    } cases[] = {
        {"new.txt", "-", kText, false, kText},
        {"marked.txt", "-", kBom + kText, false, kBom + kText},
        {"replaced.txt", "0123456789", "ab", false, "ab"},
        {"appended.txt", "0123456789", "ab", true, "0123456789ab"},
        {"appended-new.txt", "-", "ab", true, "ab"},
        {"emptied.txt", "0123456789", "", false, ""},
    };
    // saveToFile returns 0 on success. append false replaces any content, append true adds after
    // it or creates the file, and a leading mark is written as given.
    for (const Case& c : cases) {
        const std::string path = folder.file(c.name);
        if (c.before != "-")
            TestFolder::WriteBytes(path, c.before);
        const DString text(c.text.c_str());
        EXPECT_EQ(text.saveToFile(path.c_str(), c.append), 0u) << c.name;
        EXPECT_EQ(TestFolder::ReadBytes(path), c.after) << c.name;
    }

    // Read back as text, the mark dropped.
    DString back;
    // loadTextFromFile drops the mark, leaving exactly kText.
    ASSERT_EQ(back.loadTextFromFile(folder.file("marked.txt").c_str(), -1), 0);
    EXPECT_EQ(std::string(back.str()), kText);

    // The wide-name form names the same file.
    const DWString wide(folder.file("wide \xC3\xA9.txt").c_str());
    // The wide-path overload writes and appends in the same way, here on a name with a non-ASCII
    // letter.
    EXPECT_EQ(DString("w").saveToFile(wide.str(), false), 0u);
    EXPECT_EQ(DString("x").saveToFile(wide.str(), true), 0u);
    DString back2;
    ASSERT_EQ(back2.loadFromFile(wide.str(), -1), 0);
    EXPECT_EQ(std::string(back2.str()), "wx");
}

TEST(TextFiles, ListsAreJoinedWithCrLfAndNoLastLineEnd)
{
    TestFolder folder;
    struct Case {
        std::vector<std::string> items;
        std::string bytes;
    } cases[] = {
        {{"a", "b"}, "a\r\nb"},
        {{"one \"quoted\"", "two, three", "\xC3\xA9"}, "one \"quoted\"\r\ntwo, three\r\n\xC3\xA9"},
        {{}, ""},
    };
    // Items are joined by CRLF with no line end after the last and no quoting of quotes or commas,
    // and an empty list gives an empty file. The same path is reused, so each save also replaces
    // the previous case's bytes.
    for (const Case& c : cases) {
        DStringList list;
        for (const std::string& item : c.items)
            list.append(item.c_str());
        const std::string path = folder.file("list.txt");
        EXPECT_EQ(list.saveToFile(path.c_str()), 0u);
        EXPECT_EQ(TestFolder::ReadBytes(path), c.bytes);
    }
}

TEST(TextFiles, Utf16FilesHaveTheMarkAndLittleEndianUnits)
{
    TestFolder folder;
    const std::wstring text = L"A\u00E9\u20AC\U0001F600\r\n";
    // The bytes are FF FE followed by little-endian 16-bit units. The character beyond 16 bits
    // takes the surrogate pair D83D, DE00, each written low byte first.
    const std::string bytes("\xFF\xFE"
                            "A\0\xE9\0\xAC\x20\x3D\xD8\x00\xDE\r\0\n\0",
                            16);
    const std::string path = folder.file("utf16.txt");
    // The longer old content must be gone afterwards, so the save truncates rather than
    // overwriting in place.
    TestFolder::WriteBytes(path, "a much longer old content that must go");
    EXPECT_EQ(DWString(text.c_str()).saveToFileUtf16(path.c_str()), 0);
    EXPECT_EQ(TestFolder::ReadBytes(path), bytes);

    const std::string widePath = folder.file("utf16 wide.txt");
    EXPECT_EQ(DWString(text.c_str()).saveToFileUtf16(DWString(widePath.c_str()).str()), 0);
    EXPECT_EQ(TestFolder::ReadBytes(widePath), bytes);

    DWString back;
    ASSERT_EQ(back.loadFromFile(path.c_str(), -1), 0);
    EXPECT_EQ(std::wstring(back.str()), text);
    // An empty string still writes the two-byte mark.
    EXPECT_EQ(DWString().saveToFileUtf16(path.c_str()), 0);
    EXPECT_EQ(TestFolder::ReadBytes(path), "\xFF\xFE");
}

TEST(TextFiles, FailuresAreReportedWithTheSystemError)
{
    TestFolder folder;
    const std::string missingFolder = folder.file("missing\\file.txt");
    // A folder in place of the file.
    const std::string aFolder = folder.file("taken");
    ASSERT_TRUE(MakeDirectory(aFolder.c_str()));
    LogCapture capture(folder);

    // saveToFile returns the system error: ERROR_PATH_NOT_FOUND for a missing parent folder and
    // ERROR_ACCESS_DENIED when the path is a folder. saveToFileUtf16 returns only -1.
    EXPECT_EQ(DString("x").saveToFile(missingFolder.c_str(), false), static_cast<uint32>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(DString("x").saveToFile(aFolder.c_str(), true), static_cast<uint32>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(DWString(L"x").saveToFileUtf16(aFolder.c_str()), -1);
    DStringList list;
    list.append("x");
    EXPECT_EQ(list.saveToFile(missingFolder.c_str()), static_cast<uint32>(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(DirectoryExists(aFolder.c_str()));
    // Each of the four failed saves logs one open error, and the folder is left in place.
    EXPECT_EQ(capture.count("File I/O error open"), 4);

    try {
        // saveToFileOrThrow reports the same failure as a DFileException whose message starts with
        // File I/O error writing text file. On success it writes just as saveToFile does.
        DString("x").saveToFileOrThrow(missingFolder.c_str(), false);
        ADD_FAILURE() << "no exception";
    } catch (const DFileException& e) {
        EXPECT_TRUE(e.isSet);
        EXPECT_EQ(e.errorCode, ERROR_PATH_NOT_FOUND);
        EXPECT_EQ(std::string(e.message).rfind("File I/O error writing text file", 0), 0u) << e.message;
    }
    EXPECT_NO_THROW(DString("fine").saveToFileOrThrow(folder.file("fine.txt").c_str(), false));
    EXPECT_EQ(TestFolder::ReadBytes(folder.file("fine.txt")), "fine");
}

TEST(TextFiles, LinksInPlaceOfTheFileAreRefused)
{
    TestFolder folder;
    const std::string elsewhere = folder.file("elsewhere.txt");
    const std::string report = folder.file("report.txt");
    TestFolder::WriteBytes(elsewhere, "precious");
    ASSERT_TRUE(CreateHardLinkW(DWString(report.c_str()).str(), DWString(elsewhere.c_str()).str(), nullptr));

    // Saving through a hard link is refused whether replacing, appending or writing UTF-16, so the
    // linked file keeps its content.
    EXPECT_NE(DString("overwritten").saveToFile(report.c_str(), false), 0u);
    EXPECT_NE(DString("appended").saveToFile(report.c_str(), true), 0u);
    EXPECT_EQ(DWString(L"overwritten").saveToFileUtf16(report.c_str()), -1);
    EXPECT_EQ(TestFolder::ReadBytes(elsewhere), "precious");
}

} // namespace
