/*
 * Tests DFile and AddLongPathPrefix, which rewrites wide paths into the long-path form. The DFile
 * tests open files in numeric modes or attach handles made by OpenFileHandle. They then check
 * results, positions, lengths, the kept system error and the lines a LogCapture collects from the
 * debug log. Cases cover sharing between two DFile objects, failed writes with plain, retrying,
 * throwing and quiet settings, self-deleting temporary and scratch files, paths over 300
 * characters and refusal of hard-linked files. Two tables fix how AddLongPathPrefix collapses
 * separators, cuts a trailing backslash and chooses between no prefix, the drive prefix and the
 * UNC prefix.
 */
#include "DFile.h"
#include "DebugLog.h"
#include "LogCapture.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Returns 100 bytes cycling from A to Z. Byte 95 is 95 % 26 = 17 letters past A, so the last five
// bytes are RSTUV.
std::string Hundred()
{
    std::string bytes;
    for (int i = 0; i < 100; ++i)
        bytes += static_cast<char>('A' + i % 26);
    return bytes;
}

TEST(DFile, OpenFailuresKeepTheSystemErrorAndLogNothing)
{
    TestFolder folder;
    LogCapture capture(folder);
    DFile file;
    EXPECT_EQ(file.open(folder.file("missing.txt").c_str(), 1025), -1);
    EXPECT_FALSE(file.isOpen());
    // getLastError holds the system code of the failed open, and open failures write nothing to
    // the log.
    EXPECT_EQ(file.getLastError(), static_cast<uint32>(ERROR_FILE_NOT_FOUND));
    // Read and create without write opens only an existing file.
    EXPECT_EQ(file.open(folder.file("missing.txt").c_str(), 5), -1);
    EXPECT_TRUE(capture.lines.empty());

    // The first failure is kept through a later successful open.
    TestFolder::WriteBytes(folder.file("there.txt"), "x");
    // Success does not clear the stored code, so it still reports the earlier
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(file.open(folder.file("there.txt").c_str(), 5), 0);
    EXPECT_EQ(file.getLastError(), static_cast<uint32>(ERROR_FILE_NOT_FOUND));
}

TEST(DFile, ReadsStopAtTheKnownLengthAndWritesExtendIt)
{
    TestFolder folder;
    const std::string path = folder.file("data.bin");
    TestFolder::WriteBytes(path, Hundred());
    DFile file;
    ASSERT_EQ(file.open(path.c_str(), 7), 0);
    EXPECT_EQ(file.getLength(), 100);
    ASSERT_EQ(file.seek(95), 0);
    char buffer[10];
    std::memset(buffer, 'z', sizeof buffer);
    // Only five bytes remain past 95, so read returns 5 and zero-fills the other five slots
    // instead of leaving the z fill.
    EXPECT_EQ(file.read(buffer, 10), 5);
    EXPECT_EQ(std::string(buffer, 5), Hundred().substr(95));
    EXPECT_EQ(std::string(buffer + 5, 5), std::string(5, '\0'));
    std::memset(buffer, 'z', sizeof buffer);
    // At the end of the file a read returns -1 and still zeroes the whole buffer.
    EXPECT_EQ(file.read(buffer, 10), -1);
    EXPECT_EQ(std::string(buffer, 10), std::string(10, '\0'));

    file.seek(95);
    // Ten bytes written at 95 run five past the old end, so the cached length, the position and
    // the length asked of the handle all become 105.
    EXPECT_EQ(file.write("0123456789", 10), 10);
    EXPECT_EQ(file.getLength(), 105);
    EXPECT_EQ(file.getPosition(), 105);
    EXPECT_EQ(file.getLengthFromHandle(), 105);
    file.close();
    EXPECT_EQ(TestFolder::ReadBytes(path), Hundred().substr(0, 95) + "0123456789");
}

TEST(DFile, ModesDecideCreationTruncationAndSharing)
{
    TestFolder folder;
    const std::string path = folder.file("modes.bin");
    TestFolder::WriteBytes(path, Hundred());
    DFile file;
    ASSERT_EQ(file.open(path.c_str(), 39), 0); // read, write, create or replace
    // Opening the existing 100-byte file with mode 39 truncated it to nothing.
    EXPECT_EQ(file.getLength(), 0);
    file.close();
    EXPECT_EQ(TestFolder::ReadBytes(path), "");

    DFile writer;
    ASSERT_EQ(writer.open(path.c_str(), 38), 0); // exclusive
    DFile reader;
    EXPECT_EQ(reader.open(path.c_str(), 1025), -1);
    // While writer holds the file without sharing, a reading open fails and keeps
    // ERROR_SHARING_VIOLATION.
    EXPECT_EQ(reader.getLastError(), static_cast<uint32>(ERROR_SHARING_VIOLATION));
    writer.close();

    DFile shared;
    ASSERT_EQ(shared.open(path.c_str(), 1062), 0); // the log's mode: others may read
    DFile second;
    EXPECT_EQ(second.open(path.c_str(), 1025), 0);
    EXPECT_EQ(shared.write("abc", 3), 3);
    char byte;
    // second learned the length 0 when it opened, and reads stop at that known length, so the
    // three bytes written through shared are not seen.
    EXPECT_EQ(second.read(&byte, 1), -1); // opened at length 0: nothing to read yet
    // second is not writable, so its write returns -1.
    EXPECT_FALSE(second.canWrite());
    EXPECT_EQ(second.write("x", 1), -1);
}

TEST(DFile, FailedWritesReportRetryAndThrow)
{
    TestFolder folder;
    const std::string path = folder.file("readonly.bin");
    TestFolder::WriteBytes(path, "abc");
    LogCapture capture(folder);
    auto readOnlyHandle = [&] {
        return OpenFileHandle(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    };

    DFile plain;
    // The handle allows reading only but is attached as read-write, so the write reaches the
    // system and fails with access denied.
    plain.attachHandle(readOnlyHandle(), ModeRead | ModeWrite, true, path.c_str());
    EXPECT_EQ(plain.write("xyz", 3), 0);
    EXPECT_EQ(plain.getPosition(), 0); // a failed write does not move the position
    EXPECT_EQ(plain.getLastError(), static_cast<uint32>(ERROR_ACCESS_DENIED));
    ASSERT_EQ(capture.lines.size(), 1u);
    // The log line starts with the operation, the byte count and error number 5, and ends with the
    // file size, position and name.
    EXPECT_EQ(capture.lines[0].rfind("File I/O error os_write 3 error: 5 \"", 0), 0u) << capture.lines[0];
    EXPECT_NE(capture.lines[0].find("(file size = 3 pos = 0 file = \"" + path + "\" )"), std::string::npos)
        << capture.lines[0];

    capture.lines.clear();
    DFile retrying;
    // With retries on and a delay of 1, the first try and each of three retries log an os_write
    // error, and every retry logs a FAILED result.
    retrying.setRetryOnError(true);
    retrying.setRetryDelayForTesting(1);
    retrying.attachHandle(readOnlyHandle(), ModeRead | ModeWrite, true, path.c_str());
    EXPECT_EQ(retrying.write("xyz", 3), 0);
    EXPECT_EQ(capture.count("Retry result:  FAILED"), 3);
    EXPECT_EQ(capture.count("File I/O error os_write"), 4);

    DFile throwing;
    // setThrowOnError turns the same failure into a DFileException carrying the code, the message,
    // the file name and a length of 3.
    throwing.setThrowOnError(true);
    throwing.attachHandle(readOnlyHandle(), ModeRead | ModeWrite, true, path.c_str());
    try {
        throwing.write("xyz", 3);
        FAIL() << "no exception";
    } catch (const DFileException& e) {
        EXPECT_TRUE(e.isSet);
        EXPECT_EQ(e.errorCode, ERROR_ACCESS_DENIED);
        EXPECT_EQ(std::string(e.message).rfind("File I/O error os_write", 0), 0u);
        EXPECT_EQ(std::string(e.fileName), path);
        EXPECT_EQ(e.length, 3);
    }
    // None of the three writers changed the file.
    EXPECT_EQ(TestFolder::ReadBytes(path), "abc");
}

TEST(DFile, QuietFilesDoNotLogTheirFailures)
{
    TestFolder folder;
    const std::string path = folder.file("quiet.bin");
    TestFolder::WriteBytes(path, "abc");
    LogCapture capture(folder);
    DFile file;
    // setQuiet suppresses the log line that the same failed write produces in the previous test.
    file.setQuiet(true);
    file.attachHandle(OpenFileHandle(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr),
                      ModeRead | ModeWrite, true);
    EXPECT_EQ(file.write("x", 1), 0);
    EXPECT_TRUE(capture.lines.empty());
}

TEST(DFile, TemporaryFilesAreNewAndDeletedWhenAsked)
{
    DFile temp;
    // The second argument asks for deletion on close: temp's file vanishes when it closes, while
    // second's file survives until RemoveFile.
    ASSERT_EQ(temp.createTempFile("unit", true), 0);
    const std::string name = temp.getFileName();
    // The generated name holds TempFilePrefix followed by _unit and ends in .tmp, and two calls
    // give different names.
    EXPECT_NE(name.find(std::string(TempFilePrefix) + "_unit"), std::string::npos);
    EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
    EXPECT_NE(GetPathAttributes(name.c_str()), INVALID_FILE_ATTRIBUTES);
    DFile second;
    ASSERT_EQ(second.createTempFile("unit", false), 0);
    EXPECT_NE(std::string(second.getFileName()), name);
    temp.close();
    EXPECT_EQ(GetPathAttributes(name.c_str()), INVALID_FILE_ATTRIBUTES);
    second.close();
    EXPECT_NE(GetPathAttributes(second.getFileName()), INVALID_FILE_ATTRIBUTES);
    RemoveFile(second.getFileName());

    // deleteOnClose only removes the library's own temporary files.
    TestFolder folder;
    const std::string kept = folder.file("kept.txt");
    DFile other;
    ASSERT_EQ(other.open(kept.c_str(), 39), 0);
    other.setDeleteOnClose(true);
    other.close();
    EXPECT_NE(GetPathAttributes(kept.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(DFile, ScratchFilesAreDeletedByTheirWideName)
{
    TestFolder folder;
    const std::string path = folder.file("scratch.bin");
    {
        DScratchFile scratch;
        ASSERT_EQ(scratch.open(path.c_str(), 39), 0);
        // The file is removed through the wide name set here once scratch leaves its block, as the
        // check after the block shows.
        scratch.setWideName(DWString(path.c_str()).str());
        scratch.write("abc", 3);
    }
    EXPECT_EQ(GetPathAttributes(path.c_str()), INVALID_FILE_ATTRIBUTES);
    DScratchFile gone;
    gone.setWideName(DWString(path.c_str()).str());
    // closeAndDelete on a file that is already gone and was never opened still returns 0.
    EXPECT_EQ(gone.closeAndDelete(), 0);
}

TEST(DFile, LongPathsWork)
{
    TestFolder folder;
    DString path(folder.path());
    // Each level adds the 39-character folder name and a separator until the path reaches 300
    // characters, so open, write and read must work past the usual 260-character limit.
    while (path.length() < 300) {
        path.appendPath("a-rather-long-folder-name-for-this-test");
        ASSERT_TRUE(MakeDirectory(path.str())) << path.str();
    }
    path.appendPath("file.txt");
    DFile file;
    ASSERT_EQ(file.open(path.str(), 39), 0) << file.getLastError();
    EXPECT_EQ(file.write("long", 4), 4);
    file.close();
    ASSERT_EQ(file.open(path.str(), 1025), 0);
    char text[4];
    EXPECT_EQ(file.read(text, 4), 4);
    EXPECT_EQ(std::string(text, 4), "long");
}

TEST(DFile, RefusesLinkedFilesWithoutTouchingThem)
{
    TestFolder folder;
    const std::string target = folder.file("target.txt");
    const std::string link = folder.file("link.txt");
    TestFolder::WriteBytes(target, "precious");
    ASSERT_TRUE(CreateHardLinkW(DWString(link.c_str()).str(), DWString(target.c_str()).str(), nullptr));
    DFile file;
    // With setRefuseLinks, a path whose file has another hard link is refused before the
    // truncating open can empty the shared data.
    file.setRefuseLinks(true);
    EXPECT_EQ(file.open(link.c_str(), 0x426), -1); // would truncate
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(TestFolder::ReadBytes(target), "precious");

    const std::string plain = folder.file("plain.txt");
    TestFolder::WriteBytes(plain, "old");
    // A file with a single link opens in the same mode and is truncated.
    ASSERT_EQ(file.open(plain.c_str(), 0x426), 0);
    EXPECT_EQ(file.getLength(), 0); // truncated after the check
}

TEST(AddLongPathPrefix, Rules)
{
    const std::wstring longDrive = L"C:\\" + std::wstring(300, L'd');
    const std::wstring longUnc = L"\\\\server\\share\\" + std::wstring(300, L'u');
    struct Case {
        std::wstring path;
        bool always;
        std::wstring expected;
    } cases[] = {
        {L"C:\\a\\\\b\\file.txt", false, L"C:\\a\\b\\file.txt"},
        {longDrive, false, L"\\\\?\\" + longDrive},
        {longUnc, false, L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'u')},
        {L"C:\\folder\\name.", false, L"\\\\?\\C:\\folder\\name."},
        {L"C:\\folder\\name ", false, L"\\\\?\\C:\\folder\\name "},
        {L"C:\\folder\\..", false, L"C:\\folder\\.."},
        {L"C:\\folder\\.", false, L"C:\\folder\\."},
        {L"..", false, L".."},
        {L"\\\\?\\C:\\x", true, L"\\\\?\\C:\\x"},
        {L"C:\\short", true, L"\\\\?\\C:\\short"},
        {L"C:\\short\\", false, L"C:\\short"},
        {L"C:\\", false, L"C:\\"},
    };
    for (const Case& c : cases) {
        DWString path(c.path.c_str());
        AddLongPathPrefix(path, c.always);
        EXPECT_EQ(std::wstring(path.str()), c.expected) << std::string(DString(c.path.c_str()).str());
    }
}

TEST(AddLongPathPrefix, PrefixFrom255Characters)
{
    // Paths of exactly length characters: "C:\" and name characters, or "\\server\share\" and
    // name characters; the length counts after a trailing backslash is cut.
    const auto drive = [](size_t length) { return L"C:\\" + std::wstring(length - 3, L'n'); };
    const std::wstring uncStart = L"\\\\server\\share\\";
    const auto unc = [&](size_t length) { return uncStart + std::wstring(length - uncStart.size(), L'n'); };
    // drive(255) plus a backslash has 256 characters but counts 255 once the backslash is cut, so
    // it is prefixed. drive(254) plus a backslash falls to 254 and only loses the backslash.
    struct Case {
        std::wstring path;
        std::wstring expected;
    } cases[] = {
        {drive(254), drive(254)},
        {drive(255), L"\\\\?\\" + drive(255)},
        {drive(256), L"\\\\?\\" + drive(256)},
        {drive(255) + L"\\", drive(255).insert(0, L"\\\\?\\")},
        {drive(254) + L"\\", drive(254)},
        {unc(254), unc(254)},
        {unc(255), L"\\\\?\\UNC\\" + unc(255).substr(2)},
        {unc(256), L"\\\\?\\UNC\\" + unc(256).substr(2)},
    };
    for (const Case& c : cases) {
        DWString path(c.path.c_str());
        AddLongPathPrefix(path, false);
        EXPECT_EQ(std::wstring(path.str()), c.expected) << c.path.size() << " characters";
    }
}

} // namespace
