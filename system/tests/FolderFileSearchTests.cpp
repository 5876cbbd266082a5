#include "DebugLog.h"
#include "FolderFileSearch.h"
#include "LogCapture.h"
#include "PathFunctions.h"
#include "SpecialFolders.h"
#include "SystemEnvironment.h"
#include "TestFolder.h"
#include "TestLinks.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

const uint64 kSmallCap = 1000;

// root: a.log (5 bytes), b.log, c.txt, cap.log (exactly the cap), big.log (above it), the folder
// dir.log, sub\inner.log; links when the system makes them: linkdir.log and linksub (junctions
// to sub), linked.log (a symbolic link to a.log).
class SearchTree {
public:
    SearchTree()
    {
        TestFolder::WriteBytes(root.file("a.log"), "alpha");
        TestFolder::WriteBytes(root.file("b.log"), "b");
        TestFolder::WriteBytes(root.file("c.txt"), "c");
        TestFolder::WriteBytes(root.file("cap.log"), std::string(kSmallCap, 'x'));
        TestFolder::WriteBytes(root.file("big.log"), std::string(kSmallCap + 1, 'x'));
        MakeDirectory(root.file("dir.log").c_str());
        MakeDirectory(root.file("sub").c_str());
        TestFolder::WriteBytes(root.file("sub\\inner.log"), "inner");
        links.emplace_back(new TestLink(TestLink::Junction, root.file("linkdir.log").c_str(), root.file("sub").c_str()));
        links.emplace_back(new TestLink(TestLink::Junction, root.file("linksub").c_str(), root.file("sub").c_str()));
        links.emplace_back(new TestLink(TestLink::FileSymbolicLink, root.file("linked.log").c_str(), root.file("a.log").c_str()));
    }
    bool hasLinks() const
    {
        for (const auto& link : links)
            if (!link->made())
                return false;
        return true;
    }

    TestFolder root;
    std::vector<std::unique_ptr<TestLink>> links; // removed before the folder
};

std::set<std::string> Found(const CFolderFileSearch& search)
{
    std::set<std::string> paths;
    for (int i = 0; i < search.foundFiles().count(); ++i)
        paths.insert(DString(search.foundFiles().item(i)).str());
    return paths;
}

TEST(CFolderFileSearch, FindsRegularFilesOnlyPerPattern)
{
    SearchTree tree;
    const bool links = tree.hasLinks();
    if (!links)
        std::printf("[  SKIPPED ] link rows: this system makes no junctions or symbolic links\n");
    struct Case {
        std::vector<const wchar_t*> patterns;
        std::set<std::string> names; // relative to the root
        bool needsLinks;
    } const cases[] = {
        // No folders, links, dots or files above the cap; the file at the cap is taken.
        {{L"*.log"}, {"a.log", "b.log", "cap.log"}, false},
        {{L"*"}, {"a.log", "b.log", "c.txt", "cap.log"}, false},
        {{L"*.*"}, {"a.log", "b.log", "c.txt", "cap.log"}, false},
        {{L"?.log"}, {"a.log", "b.log"}, false},
        {{L"*.txt"}, {"c.txt"}, false},
        {{L"*.LOG", L"a.*"}, {"a.log", "b.log", "cap.log"}, false}, // each file once
        {{L"\\a.log"}, {"a.log"}, false},                           // no second backslash
        {{L"/c.txt"}, {"c.txt"}, false},
        {{L"sub\\*.log"}, {"sub\\inner.log"}, false},
        {{L"..\\*"}, {}, false},
        {{L"sub\\..\\*.log"}, {}, false},
        {{L"missing\\*.log"}, {}, false},
        {{L"none*.x"}, {}, false},
        {{L"linksub\\*.log"}, {}, true},   // not through a junction
        {{L"linkdir.log\\*"}, {}, true},
        {{L"linked.log"}, {}, true},       // a file link is not returned
    };
    for (const Case& c : cases) {
        if (c.needsLinks && !links)
            continue;
        CFolderFileSearch search(kSmallCap);
        search.addFolder(tree.root.path());
        for (const wchar_t* pattern : c.patterns)
            search.addPattern(pattern);
        std::set<std::string> expected;
        for (const std::string& name : c.names)
            expected.insert(tree.root.file(name.c_str()));
        const std::string row = DString(c.patterns[0]).str();
        EXPECT_EQ(search.findFiles(), static_cast<int32>(expected.size())) << row;
        EXPECT_EQ(Found(search), expected) << row;
    }
}

TEST(CFolderFileSearch, SkipsLargeFilesWithALogLineAndKeepsTheDefaultCap)
{
    SearchTree tree;
    LogCapture capture(tree.root);
    CFolderFileSearch search(kSmallCap);
    search.addFolder(tree.root.path());
    search.addPattern(L"big.log");
    EXPECT_EQ(search.findFiles(), 0);
    EXPECT_TRUE(capture.count("CFolderFileSearch: skipped, 1001 bytes above the limit of 1000: "));
    EXPECT_TRUE(capture.count("big.log"));

    CFolderFileSearch defaults;
    EXPECT_EQ(defaults.maxFileSize(), 64ull * 1024 * 1024);
    defaults.addFolder(tree.root.path());
    defaults.addPattern(L"big.log");
    EXPECT_EQ(defaults.findFiles(), 1);
}

TEST(CFolderFileSearch, FolderThatIsALinkIsNotSearched)
{
    SearchTree tree;
    if (!tree.links[1]->made())
        GTEST_SKIP() << "this system makes no junctions";
    CFolderFileSearch search;
    search.addFolder(tree.root.file("linksub").c_str());
    search.addFolder(tree.root.file("sub").c_str());
    search.addPattern(L"*.log");
    EXPECT_EQ(search.findFiles(), 1);
    EXPECT_EQ(Found(search), std::set<std::string> {tree.root.file("sub\\inner.log")});
}

TEST(CFolderFileSearch, HostLinksAreNeitherReturnedNorFollowed)
{
    const std::string fixture = BuildLinkFixture();
    if (fixture.empty())
        GTEST_SKIP() << "no link folder beside the test program";
    const std::string inner = fixture + "\\sub\\inner.log";
    struct Case {
        const char* folder; // below the fixture
        const wchar_t* pattern;
        std::set<std::string> found;
    } const cases[] = {
        {"", L"*", {}},                    // linksub is a link, sub a folder
        {"", L"sub\\*.log", {inner}},
        {"", L"linksub\\*.log", {}},       // not through a link
        {"\\linksub", L"*.log", {}},       // a folder that is a link
        {"\\sub", L"*.log", {inner}},
    };
    for (const Case& c : cases) {
        CFolderFileSearch search;
        search.addFolder((fixture + c.folder).c_str());
        search.addPattern(c.pattern);
        search.findFiles();
        EXPECT_EQ(Found(search), c.found) << c.folder << " " << DString(c.pattern).str();
    }
}

TEST(CFolderFileSearch, FoldersAreListedOnceAndBlankOnesSkipped)
{
    SearchTree tree;
    CFolderFileSearch search;
    DString upper(tree.root.path());
    upper.toUpper();
    DString slashed(tree.root.path());
    slashed << "\\";
    search.addFolder(tree.root.path());
    search.addFolder(slashed.str());
    search.addFolder(upper.str());
    search.addFolder(L"   ");
    search.addFolder(static_cast<const char*>(nullptr));
    search.addFolder("");
    ASSERT_EQ(search.folders().count(), 3);
    EXPECT_EQ(std::string(DString(search.folders().item(0)).str()), tree.root.path());

    search.addPattern(L"a.log");
    EXPECT_EQ(search.findFiles(), 1);
    // A second search starts afresh.
    EXPECT_EQ(search.findFiles(), 1);
}

TEST(CFolderFileSearch, TempFoldersAndSandboxFoldersInTheirOrder)
{
    CFolderFileSearch search;
    search.addTempFolders();
    search.addViewerSandboxFolders();
    const DWStringList& folders = search.folders();

    DString machineTemp;
    GetSystemEnvironmentVariable("TEMP", machineTemp);
    EXPECT_EQ(std::string(DString(folders.item(0)).str()), machineTemp.str());

    DString temp;
    GetTempFilePath(temp, nullptr);
    temp.truncate(-1); // without the trailing backslash
    DString low;
    GetLowIntegrityTempFolder(low);
    DString tempLow;
    GetTempFilePath(tempLow, "Low");
    DString sandbox1;
    GetTempFilePath(sandbox1, "acrord32_sbx");
    DString sandbox2;
    GetTempFilePath(sandbox2, "acrobat_sbx");
    int32 last = -1;
    for (const DString* folder : {&temp, &low, &tempLow, &sandbox1, &sandbox2}) {
        const int32 at = folders.findNoCase(DWString(folder->str()).str());
        EXPECT_GT(at, last) << folder->str();
        last = at;
    }
    for (int i = 0; i < folders.count(); ++i)
        EXPECT_EQ(folders.findNoCase(folders.item(i)), i) << "listed twice: " << DString(folders.item(i)).str();
}

} // namespace
