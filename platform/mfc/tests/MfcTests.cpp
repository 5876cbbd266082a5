/*
 * Tests CString, CTime, CFile::GetStatus and CFileFind at their edges: out-of-range indices, null
 * pointers, invalid date fields, missing paths and the end of a search. FinderFolder builds a
 * folder under the temporary folder holding a 5-byte a.log, an empty b.txt and a subfolder sub.
 * Its destructor removes the entries before the folder itself. The CFileFind tests follow its
 * order of calls: FindFile reports whether anything matches, and each FindNextFile makes the next
 * entry current and answers whether another follows.
 */
#include "CFile.h"
#include "CFileFind.h"
#include "CString.h"
#include "CTime.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A fresh folder under the temporary folder with a few entries, removed afterwards.
class FinderFolder {
public:
    FinderFolder()
    {
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, temp);
        // The process id keeps test programs running at the same time out of each other's folders.
        path_ = std::wstring(temp) + L"krvmfc_" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(path_.c_str(), nullptr);
        CreateDirectoryW((path_ + L"\\sub").c_str(), nullptr);
        write(L"a.log", "12345");
        write(L"b.txt", "");
    }
    ~FinderFolder()
    {
        // The entries go first because RemoveDirectoryW fails on a folder that is not empty.
        DeleteFileW((path_ + L"\\a.log").c_str());
        DeleteFileW((path_ + L"\\b.txt").c_str());
        RemoveDirectoryW((path_ + L"\\sub").c_str());
        RemoveDirectoryW(path_.c_str());
    }
    void write(const wchar_t* name, const char* bytes)
    {
        // CREATE_ALWAYS overwrites a file left behind, so sizes are always those written here.
        HANDLE file = CreateFileW((path_ + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        // strlen leaves out the terminator, so "" writes zero bytes and "12345" writes five.
        WriteFile(file, bytes, static_cast<DWORD>(strlen(bytes)), &written, nullptr);
        CloseHandle(file);
    }
    const std::wstring& path() const { return path_; }

private:
    std::wstring path_;
};

TEST(CString, SearchAndSlicesStayInsideTheText)
{
    const CString text(L"C:\\dir\\name.log");
    EXPECT_EQ(text.GetLength(), 15);
    // In "C:\dir\name.log" the backslashes sit at 2 and 6, so a search from 3 finds 6.
    EXPECT_EQ(text.Find(L'\\'), 2);
    EXPECT_EQ(text.Find(L'\\', 3), 6);
    // A negative start is expected to count as 0, and a start past the end finds nothing.
    EXPECT_EQ(text.Find(L"name", -5), 7);
    EXPECT_EQ(text.Find(L"x"), -1);
    EXPECT_EQ(text.Find(L'C', 99), -1);
    EXPECT_EQ(text.ReverseFind(L'\\'), 6);
    EXPECT_EQ(text.ReverseFind(L'/'), -1);
    EXPECT_EQ(text.Left(2), L"C:");
    EXPECT_EQ(text.Left(99), text);
    EXPECT_EQ(text.Left(-1), L"");
    EXPECT_EQ(text.Mid(7), L"name.log");
    EXPECT_EQ(text.Mid(7, 4), L"name");
    // Only one character lies after index 14, so the count of 10 is clipped to "g".
    EXPECT_EQ(text.Mid(14, 10), L"g");
    EXPECT_EQ(text.Mid(99), L"");
    EXPECT_EQ(text.GetAt(0), L'C');
    // Index 15 equals the length and is expected to give the terminator.
    EXPECT_EQ(text.GetAt(15), L'\0');
}

TEST(CString, JoinsAndTreatsNullAsEmpty)
{
    CString text(static_cast<const wchar_t*>(nullptr));
    EXPECT_TRUE(text.IsEmpty());
    text += L"a";
    text += static_cast<const wchar_t*>(nullptr);
    text += L'\\';
    text += CString(L"b");
    EXPECT_EQ(text, L"a\\b");
    EXPECT_EQ(L"<" + text + L">", L"<a\\b>");
    EXPECT_NE(text, CString(L"A\\B"));
    EXPECT_EQ(CString(L"abcdef", 3), L"abc");
    text.Empty();
    EXPECT_EQ(text.GetLength(), 0);
    EXPECT_STREQ(text.GetString(), L"");
}

TEST(CTime, LocalFieldsRoundTripAndInvalidFieldsGiveZero)
{
    const CTime time(2024, 10, 31, 12, 5, 7);
    ASSERT_NE(time.GetTime(), 0);
    EXPECT_EQ(time.GetYear(), 2024);
    EXPECT_EQ(time.GetMonth(), 10);
    EXPECT_EQ(time.GetDay(), 31);
    EXPECT_EQ(time.GetHour(), 12);
    EXPECT_EQ(time.GetMinute(), 5);
    EXPECT_EQ(time.GetSecond(), 7);
    // 60 seconds after 12:05:07 is 12:06:07.
    EXPECT_EQ(CTime(time.GetTime() + 60).GetMinute(), 6);
    EXPECT_LT(time, CTime(time.GetTime() + 1));

    // Each row has one bad field: a year before 1970, month 13, day 0, hour 24, minute 60 or
    // second -1.
    const int bad[][6] = {{1969, 12, 31, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}, {2024, 1, 0, 0, 0, 0},
                          {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, -1}};
    for (const auto& f : bad) {
        const CTime none(f[0], f[1], f[2], f[3], f[4], f[5]);
        EXPECT_EQ(none.GetTime(), 0) << f[0] << "-" << f[1] << "-" << f[2];
        EXPECT_EQ(none.GetYear(), 0);
    }
}

TEST(CTime, FileTimesAreTheSameMoment)
{
    // 2001-09-09 01:46:40 UTC is 1,000,000,000 seconds after 1970.
    const ULONGLONG ticks = (1000000000ULL + 11644473600ULL) * 10000000ULL;
    FILETIME fileTime;
    // FILETIME holds its 64-bit count of 100-nanosecond ticks as low and high 32-bit halves.
    fileTime.dwLowDateTime = static_cast<DWORD>(ticks);
    fileTime.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    EXPECT_EQ(CTime(fileTime).GetTime(), 1000000000);
    // One tick after 1601 lies before 1970 and is expected to give 0.
    const FILETIME beforeUnixTime = {1, 0};
    EXPECT_EQ(CTime(beforeUnixTime).GetTime(), 0);
}

TEST(CFile, GetStatusGivesSizeAttributesAndFullPath)
{
    FinderFolder folder;
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus((folder.path() + L"\\a.log").c_str(), status));
    EXPECT_EQ(status.m_size, 5u);
    EXPECT_FALSE(status.m_attribute & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(std::wstring(status.m_szFullName), folder.path() + L"\\a.log");
    // The file was just written, so its modification time must be within ten minutes of now.
    EXPECT_NEAR(static_cast<double>(status.m_mtime.GetTime()), static_cast<double>(_time64(nullptr)), 600);

    // The path through ".." is expected to come back normalised to the sub folder.
    ASSERT_TRUE(CFile::GetStatus((folder.path() + L"\\sub\\..\\sub").c_str(), status));
    EXPECT_TRUE(status.m_attribute & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(std::wstring(status.m_szFullName), folder.path() + L"\\sub");

    // 77 marks the status, so the check below proves that failing calls leave it untouched.
    status.m_size = 77;
    EXPECT_FALSE(CFile::GetStatus((folder.path() + L"\\missing").c_str(), status));
    EXPECT_FALSE(CFile::GetStatus(L"", status));
    EXPECT_FALSE(CFile::GetStatus(nullptr, status));
    EXPECT_EQ(status.m_size, 77u);
}

TEST(CFileFind, ReachesEveryEntryThroughFindNextFile)
{
    FinderFolder folder;
    CFileFind finder;
    // FindFile only starts the search, so no entry is current before the first FindNextFile.
    BOOL more = finder.FindFile((folder.path() + L"\\*").c_str());
    ASSERT_TRUE(more);
    EXPECT_EQ(finder.GetFileName(), L""); // nothing current before the first step
    std::set<std::wstring> names;
    int dots = 0;
    int directories = 0;
    while (more) {
        more = finder.FindNextFile();
        names.insert(std::wstring(finder.GetFileName()));
        EXPECT_EQ(std::wstring(finder.GetFilePath()), folder.path() + L"\\" + std::wstring(finder.GetFileName()));
        dots += finder.IsDots();
        directories += finder.IsDirectory();
        if (std::wstring(finder.GetFileName()) == L"a.log") {
            EXPECT_EQ(finder.GetLength(), 5u);
            EXPECT_FALSE(finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY));
            CTime written;
            EXPECT_TRUE(finder.GetLastWriteTime(written));
            EXPECT_NE(written.GetTime(), 0);
        }
    }
    EXPECT_EQ(names, (std::set<std::wstring> {L".", L"..", L"a.log", L"b.txt", L"sub"}));
    EXPECT_EQ(dots, 2);
    // The two dots entries and sub are the three directories.
    EXPECT_EQ(directories, 3);
    EXPECT_FALSE(finder.FindNextFile()); // stays at the end
}

TEST(CFileFind, PatternsRootsAndMisses)
{
    FinderFolder folder;
    CFileFind finder;
    // The pattern uses a forward slash, yet the root and path are expected with the folder's
    // backslash form.
    ASSERT_TRUE(finder.FindFile((folder.path() + L"/*.log").c_str()));
    // The one match is the last: FindNextFile answers FALSE and leaves it current.
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_EQ(std::wstring(finder.GetFileName()), L"a.log"); // still current
    EXPECT_EQ(std::wstring(finder.GetRoot()), folder.path());
    EXPECT_EQ(std::wstring(finder.GetFilePath()), folder.path() + L"\\a.log");

    // A failed FindFile leaves nothing current, so the name is empty and the length 0.
    EXPECT_FALSE(finder.FindFile((folder.path() + L"\\*.none").c_str()));
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_EQ(finder.GetFileName(), L"");
    EXPECT_EQ(finder.GetLength(), 0u);
}

} // namespace
