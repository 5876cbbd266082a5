#include "DFile.h"
#include "DiagnosticDumps.h"
#include "TestFolder.h"
#include "TestLinks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::set<std::string> Found(const char* folder, const char* pattern)
{
    DStringList list;
    FindFilesRecursive(folder, pattern, list);
    std::set<std::string> found;
    for (int i = 0; i < list.count(); ++i)
        found.insert(list.item(i));
    return found;
}

TEST(FindFilesRecursive, FindsMatchingFilesDepthFirstButNotFolders)
{
    TestFolder folder;
    const std::string logs = folder.file("logs.log"); // a folder whose name matches
    MakeDirectory(logs.c_str());
    TestFolder::WriteBytes(folder.file("a.log"), "a");
    TestFolder::WriteBytes(folder.file("b.txt"), "b");
    TestFolder::WriteBytes(logs + "\\inner.LOG", "c");
    EXPECT_EQ(Found(folder.path(), "*.log"), (std::set<std::string>{folder.file("a.log"), logs + "\\inner.LOG"}));
    EXPECT_TRUE(Found(folder.file("missing").c_str(), "*").empty());
}

TEST(FindFilesRecursive, DoesNotEnterFolderLinks)
{
    // The build places a host folder link beside the tests (linksub -> sub); wine shows it as a
    // reparse point.
    const std::string fixture = BuildLinkFixture();
    if (fixture.empty())
        GTEST_SKIP() << "no link fixture beside the test program";
    const std::set<std::string> found = Found(fixture.c_str(), "*.log");
    EXPECT_EQ(found, (std::set<std::string>{fixture + "\\sub\\inner.log"}));
}

} // namespace
