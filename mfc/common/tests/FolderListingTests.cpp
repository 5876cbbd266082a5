/*
 * Tests the folder helpers against a temporary TestFolder. FolderSearchText joins a folder and a
 * pattern. ListSubfolders and ListFolderEntries add full paths to a DWStringList.
 * FindFileOnSearchPath walks a semicolon list of folders relative to a base, and GetDiskFreeBytes
 * reports free space. CurrentFolderKeeper puts the process's current folder back.
 */
#include "CurrentFolderKeeper.h"
#include "FolderListing.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Turns TestFolder's UTF-8 paths into the wide strings that the listing functions take.
std::wstring Wide(const std::string& path)
{
    return DWString::fromUtf8(path.c_str()).str();
}

// Sorts a copy of the list so that the checks don't depend on the order in which the file system
// returns entries.
std::vector<std::wstring> Sorted(const DWStringList& list)
{
    std::vector<std::wstring> items;
    for (int i = 0; i < list.count(); ++i)
        items.push_back(list.item(i));
    std::sort(items.begin(), items.end());
    return items;
}

TEST(FolderListing, SearchTextJoinsFolderAndPattern)
{
    // A trailing backslash is not doubled, a folder written with forward slashes gets a forward
    // slash, and a leading backslash on the pattern is dropped. An empty folder leaves only the
    // pattern.
    EXPECT_STREQ(FolderSearchText(L"C:\\data", L"*.log").str(), L"C:\\data\\*.log");
    EXPECT_STREQ(FolderSearchText(L"C:\\data\\", L"*.log").str(), L"C:\\data\\*.log");
    EXPECT_STREQ(FolderSearchText(L"C:/data", L"*").str(), L"C:/data/*");
    EXPECT_STREQ(FolderSearchText(L"data", L"*").str(), L"data\\*");
    EXPECT_STREQ(FolderSearchText(L"C:\\data", L"\\*").str(), L"C:\\data\\*");
    EXPECT_STREQ(FolderSearchText(L"", L"*").str(), L"*");
}

TEST(FolderListing, SubfoldersAndEntries)
{
    TestFolder folder;
    TestFolder::WriteBytes(folder.file("a.txt"), "a");
    TestFolder::WriteBytes(folder.file("b.log"), "b");
    DWStringList filesOnly;
    // With only files present nothing is added, and a null third argument is accepted.
    ListSubfolders(filesOnly, Wide(folder.path()).c_str(), nullptr);
    EXPECT_EQ(filesOnly.count(), 0);

    ASSERT_TRUE(CreateDirectoryW(Wide(folder.file("sub")).c_str(), nullptr));
    DWStringList subfolders;
    ListSubfolders(subfolders, Wide(folder.path()).c_str(), L"  ");
    // Only "sub" comes back, so the "." and ".." entries are not counted as subfolders.
    EXPECT_EQ(Sorted(subfolders), std::vector<std::wstring>({ Wide(folder.file("sub")) }));

    DWStringList texts;
    ListFolderEntries(texts, Wide(folder.path()).c_str(), L"*.txt");
    EXPECT_EQ(Sorted(texts), std::vector<std::wstring>({ Wide(folder.file("a.txt")) }));

    DWStringList all;
    ListFolderEntries(all, Wide(folder.path()).c_str(), L"*");
    // Unlike ListSubfolders, "*" also lists the two dot entries, which gives five.
    EXPECT_EQ(all.count(), 5); // ., .., a.txt, b.log, sub

    DWStringList none;
    // A null pattern and a folder that does not exist both leave the list empty.
    ListFolderEntries(none, Wide(folder.path()).c_str(), nullptr);
    ListSubfolders(none, Wide(folder.file("missing")).c_str(), nullptr);
    EXPECT_EQ(none.count(), 0);
}

TEST(FolderListing, SearchPathTriesPiecesInOrder)
{
    TestFolder folder;
    ASSERT_TRUE(CreateDirectoryW(Wide(folder.file("bin")).c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(Wide(folder.file("my tools")).c_str(), nullptr));
    TestFolder::WriteBytes(folder.file("my tools\\tool.exe"), "x");

    DString found("unchanged");
    // Pieces are split at semicolons, and spaces and quotes around a piece are dropped, so " \"my
    // tools\"" finds "my tools". On success the call returns 0 and writes the full path.
    EXPECT_EQ(FindFileOnSearchPath(found, "tool.exe", folder.path(), "bin; \"my tools\""), 0);
    EXPECT_STREQ(found.str(), folder.file("my tools\\tool.exe").c_str());

    TestFolder::WriteBytes(folder.file("bin\\tool.exe"), "x");
    // Now that bin also holds the file, bin wins because it comes first in the list.
    EXPECT_EQ(FindFileOnSearchPath(found, "tool.exe", folder.path(), "bin; \"my tools\""), 0);
    EXPECT_STREQ(found.str(), folder.file("bin\\tool.exe").c_str());

    DString missing("unchanged");
    // A miss or an empty search path returns -1 and leaves the output text as it was.
    EXPECT_EQ(FindFileOnSearchPath(missing, "other.exe", folder.path(), "bin;my tools"), -1);
    EXPECT_EQ(FindFileOnSearchPath(missing, "tool.exe", folder.path(), ""), -1);
    EXPECT_STREQ(missing.str(), "unchanged");
}

TEST(FolderListing, DiskFreeBytes)
{
    TestFolder folder;
    EXPECT_GT(GetDiskFreeBytes(folder.path()), 0);
    // A null path, a relative path and a drive that isn't present each give -1.
    EXPECT_EQ(GetDiskFreeBytes(nullptr), -1);
    EXPECT_EQ(GetDiskFreeBytes("relative\\name"), -1);
    EXPECT_EQ(GetDiskFreeBytes("Q:\\nowhere"), -1);
}

TEST(CurrentFolderKeeper, PutsTheFolderBackOnce)
{
    TestFolder folder;
    // A short-lived keeper is used only to read the folder that is current before the test.
    const CString before = CurrentFolderKeeper().savedFolder();
    {
        CurrentFolderKeeper keeper;
        ASSERT_TRUE(SetCurrentDirectoryW(Wide(folder.path()).c_str()));
        // restore() goes back to the folder saved at construction.
        keeper.restore();
        wchar_t now[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, now);
        EXPECT_EQ(before, now);
        // Moving again after restore() checks that the destructor does not restore a second time;
        // the check after the block confirms it.
        ASSERT_TRUE(SetCurrentDirectoryW(Wide(folder.path()).c_str()));
    }
    wchar_t after[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, after);
    EXPECT_EQ(CString(after), CString(Wide(folder.path()).c_str()));
    // Puts the process folder back so that later tests start where they expect.
    SetCurrentDirectoryW(before);
}

} // namespace
