/*
 * Tests the file helpers that PluginEnabler uses: DFileFindInfo reads a file's size and time, and
 * UpdateFile with IsNewerFile decides whether a source replaces a target. SetModified puts the
 * files' last-write times a set number of seconds apart, so each case controls which file is
 * newer, to the second.
 */
#include "PluginEnabler.h"

#include "ChildProcess.h"
#include "DWString.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// Sets the file's last-write time to 2024-05-02 10:00:00 UTC plus seconds.
void SetModified(const std::string& path, int seconds)
{
    // The third field is wDayOfWeek, which SystemTimeToFileTime ignores; the day of the month is
    // the fourth field.
    SYSTEMTIME utc = {2024, 5, 4, 2, 10, 0, 0, 0};
    FILETIME time;
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &time));
    ULARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    // FILETIME counts 100-nanosecond units, so one second is 10,000,000, and 59 seconds adds
    // 590,000,000.
    value.QuadPart += static_cast<ULONGLONG>(seconds) * 10000000ull;
    time.dwLowDateTime = value.LowPart;
    time.dwHighDateTime = value.HighPart;
    // FILE_WRITE_ATTRIBUTES is enough to set times, and only the last-write time is passed, so the
    // creation and access times stay unchanged.
    HANDLE file = CreateFileW(DWString(path.c_str()).str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);
}

// The time read back equals the UTC time that SetModified set, with no local shift. A failed read
// resets size and year to 0.
TEST(FileFindInfo, ReadsTheEntryInUtcWholeSeconds)
{
    TestFolder folder;
    const std::string path = folder.file("a.api");
    TestFolder::WriteBytes(path, "12345");
    SetModified(path, 59);
    DFileFindInfo info;
    ASSERT_TRUE(info.read(DWString(path.c_str()).str()));
    EXPECT_EQ(info.size, 5);
    EXPECT_EQ(info.modified.year, 2024);
    EXPECT_EQ(info.modified.month, 5);
    EXPECT_EQ(info.modified.day, 2);
    EXPECT_EQ(info.modified.hour, 10);
    EXPECT_EQ(info.modified.minute, 0);
    EXPECT_EQ(info.modified.second, 59);
    EXPECT_FALSE(info.read(DWString(folder.file("missing").c_str()).str()));
    EXPECT_EQ(info.size, 0);
    EXPECT_EQ(info.modified.year, 0);
}

// Without a source, UpdateFile fails and leaves the target. Otherwise it returns true and copies
// only over a missing or older target, so equal seconds keep the target.
TEST(UpdatePluginFile, CopiesOnlyOverAnOlderOrMissingTarget)
{
    const struct {
        const char* what;
        bool haveSource;
        bool haveTarget;
        int targetSeconds; // the source is at 10
        bool result;
        const char* targetAfter;
    } cases[] = {
        {"no source", false, true, 0, false, "old"},
        {"no target", true, false, 0, true, "new"},
        {"older target", true, true, 9, true, "new"},
        {"same second", true, true, 10, true, "old"},
        {"newer target", true, true, 11, true, "old"},
    };
    for (const auto& c : cases) {
        TestFolder folder;
        const std::string source = folder.file("source.api");
        const std::string target = folder.file("target.api");
        if (c.haveSource) {
            TestFolder::WriteBytes(source, "new");
            SetModified(source, 10);
        }
        if (c.haveTarget) {
            TestFolder::WriteBytes(target, "old");
            SetModified(target, c.targetSeconds);
        }
        EXPECT_EQ(UpdateFile(target.c_str(), source.c_str()), c.result) << c.what;
        EXPECT_EQ(TestFolder::ReadBytes(target), c.haveSource || c.haveTarget ? c.targetAfter : "") << c.what;
    }
}

// When both files carry a version resource, the higher version or revision wins whatever the
// times. Equal versions, or a target without a version, fall back to time, where only a strictly
// later source copies.
TEST(UpdatePluginFile, AFileVersionDecidesBeforeTheTime)
{
    const std::string newer = WinePath(KRV_NEWER_VERSION_FILE);
    const std::string older = WinePath(KRV_OLDER_VERSION_FILE);
    const std::string newerRevision = WinePath(KRV_NEWER_REVISION_FILE);
    const std::string olderRevision = WinePath(KRV_OLDER_REVISION_FILE);
    const std::string none = "no version resource";
    const struct {
        const char* what;
        const std::string& source;
        int sourceSeconds; // the target is at 10
        const std::string& target;
        bool copied;
    } cases[] = {
        {"higher version, earlier time", newer, 9, older, true},
        {"lower version, later time", older, 11, newer, false},
        {"higher revision, earlier time", newerRevision, 9, olderRevision, true},
        {"lower revision, later time", olderRevision, 11, newerRevision, false},
        {"same version, later time", older, 11, older, true},
        {"same version, same second", older, 10, older, false},
        {"target without a version, later time", older, 11, none, true},
        {"target without a version, same second", older, 10, none, false},
    };
    for (const auto& c : cases) {
        TestFolder folder;
        const std::string source = folder.file("source.api");
        const std::string target = folder.file("target.api");
        ASSERT_TRUE(CopyFileW(DWString(c.source.c_str()).str(), DWString(source.c_str()).str(), FALSE)) << c.what;
        // The case is told apart by address, because only the none cases bind that reference.
        if (&c.target == &none)
            TestFolder::WriteBytes(target, none);
        else
            ASSERT_TRUE(CopyFileW(DWString(c.target.c_str()).str(), DWString(target.c_str()).str(), FALSE)) << c.what;
        // Appending makes the target's bytes differ from the source even when both came from one
        // file, so equal bytes afterwards prove a copy. The times are set after every write,
        // because writing would change them.
        TestFolder::WriteBytes(target, TestFolder::ReadBytes(target) + "target");
        SetModified(source, c.sourceSeconds);
        SetModified(target, 10);
        EXPECT_EQ(IsNewerFile(source.c_str(), target.c_str()), c.copied) << c.what;
        // UpdateFile returns true whether or not it copies, so the copy is judged by the bytes.
        EXPECT_TRUE(UpdateFile(target.c_str(), source.c_str())) << c.what;
        EXPECT_EQ(TestFolder::ReadBytes(target) == TestFolder::ReadBytes(source), c.copied) << c.what;
    }
}

// The target's folder does not exist, so the copy fails and UpdateFile returns false.
TEST(UpdatePluginFile, ACopyThatCannotBeMadeFails)
{
    TestFolder folder;
    const std::string source = folder.file("source.api");
    TestFolder::WriteBytes(source, "new");
    const std::string target = folder.file("no such folder\\target.api");
    EXPECT_FALSE(UpdateFile(target.c_str(), source.c_str()));
}

} // namespace
