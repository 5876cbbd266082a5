/*
 * Tests CIndexLibraryManager. The manager keeps library file paths with their names and a default
 * library, and it edits those files to add, rename and remove indexes. It also builds a merged
 * list of all indexes, cached until something changes. Each test writes real files in a TestFolder
 * and reads them back to see what the manager saved. Failures return -1, or throw a CAppException
 * with a code when throwErrors is set.
 */
#include "IndexLibraryManager.h"

#include "IndexLibraryTestItems.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

namespace {

// A library file holding the items.
void WriteLibrary(const std::string& path, const char* name, std::initializer_list<IndexLibraryItem> items)
{
    // ASSERT_EQ here returns only from this helper, so the calling test goes on after a failed
    // write.
    CInternalIndexLibrary library;
    library.libraryName = name;
    for (const IndexLibraryItem& item : items)
        library.addUnique(item);
    ASSERT_EQ(library.write(path.c_str(), false), 0);
}

// Returns the library's address so a call can chain into count(); a failed read is reported, but
// the library is returned all the same.
CInternalIndexLibrary* ReadLibrary(const std::string& path, CInternalIndexLibrary& library)
{
    EXPECT_EQ(library.read(path.c_str()), 0) << path;
    return &library;
}

} // namespace

TEST(IndexLibraryManager, AddingToANewDefaultLibrary)
{
    TestFolder folder;
    const std::string path = folder.file("default.xml");
    CIndexLibraryManager manager;
    // A path with no file yet is still listed, becomes the default and is named Library.
    manager.addLibrary(Wide(path).str());
    EXPECT_EQ(Utf8(manager.defaultLibraryPath), path);
    ASSERT_EQ(manager.libraryPaths.count(), 1);
    EXPECT_STREQ(manager.libraryNames.item(0), "Library");

    // A library argument of only spaces, like nullptr below, selects the default library.
    EXPECT_EQ(manager.addIndex(Item(L"Docs", L"C:\\Docs"), L"  "), 0);
    CInternalIndexLibrary library;
    ReadLibrary(path, library);
    ASSERT_EQ(library.count(), 1);
    EXPECT_EQ(Utf8(library.items[0].IndexName), "Docs");

    // The same path under the same name changes nothing: the file is not even written.
    const std::string handWritten =
        "<KorvaneIndexLibrary><Name>Mine</Name><Item><IndexName>Docs</IndexName><IndexPath>C:\\Docs</IndexPath>"
        "</Item></KorvaneIndexLibrary>";
    TestFolder::WriteBytes(path, handWritten);
    // Name and path match without regard to case, and the trailing backslash is ignored, so this
    // matches the existing entry.
    EXPECT_EQ(manager.addIndex(Item(L"docs", L"c:\\docs\\"), nullptr), 0);
    EXPECT_EQ(TestFolder::ReadBytes(path), handWritten);

    // Under another name the entry is replaced.
    EXPECT_EQ(manager.addIndex(Item(L"Renamed", L"C:\\Docs"), Wide(path).str()), 0);
    ReadLibrary(path, library);
    ASSERT_EQ(library.count(), 1);
    EXPECT_EQ(Utf8(library.items[0].IndexName), "Renamed");
    // The name Mine comes from the hand-written file, so addIndex read the file before writing it.
    EXPECT_STREQ(library.libraryName.str(), "Mine");
}

TEST(IndexLibraryManager, AnUnreadableLibraryIsNeverOverwritten)
{
    TestFolder folder;
    const std::string path = folder.file("broken.xml");
    const std::string damaged = "<KorvaneIndexLibrary><Item><IndexName>half";
    TestFolder::WriteBytes(path, damaged);

    CIndexLibraryManager manager;
    // An unreadable file is left out of the list, and addIndex on it returns -1 without touching
    // its bytes.
    manager.addLibrary(Wide(path).str());
    EXPECT_EQ(manager.libraryPaths.count(), 0);
    EXPECT_EQ(manager.addIndex(Item(L"Docs", L"C:\\Docs"), Wide(path).str()), -1);
    EXPECT_EQ(TestFolder::ReadBytes(path), damaged);

    manager.throwErrors = true;
    try {
        manager.addIndex(Item(L"Docs", L"C:\\Docs"), Wide(path).str());
        FAIL() << "no exception";
    } catch (const CAppException& error) {
        EXPECT_EQ(error.code, CIndexLibraryManager::CannotRead);
        EXPECT_NE(Utf8(error).find("broken.xml"), std::string::npos) << Utf8(error);
        EXPECT_EQ(Utf8(error.unexpandedText), "Cannot read index library '%1'");
    }
    EXPECT_EQ(TestFolder::ReadBytes(path), damaged);
}

TEST(IndexLibraryManager, RemovingIndexesAndLibraries)
{
    TestFolder folder;
    const std::string first = folder.file("first.xml");
    const std::string second = folder.file("second.xml");
    WriteLibrary(first, "First", {Item(L"A", L"C:\\A"), Item(L"Shared", L"C:\\Shared")});
    WriteLibrary(second, "Second", {Item(L"Shared", L"C:\\Shared")});

    CIndexLibraryManager manager;
    manager.addLibrary(Wide(first).str());
    manager.addLibrary(Wide(second).str());
    EXPECT_EQ(Utf8(manager.defaultLibraryPath), first);
    EXPECT_STREQ(manager.libraryNames.item(1), "Second");

    // A path the library lacks is not an error; the shared path is matched without regard to case
    // and taken out of both files.
    EXPECT_EQ(manager.removeIndex(L"C:\\Missing", Wide(first).str()), 0);
    EXPECT_EQ(manager.removeIndexFromAllLibraries(L"C:\\shared"), 0);
    CInternalIndexLibrary library;
    EXPECT_EQ(ReadLibrary(first, library)->count(), 1);
    EXPECT_EQ(ReadLibrary(second, library)->count(), 0);
    EXPECT_EQ(manager.removeIndex(L"C:\\A", Wide(folder.file("none.xml")).str()), -1);

    // Removing the default moves it to the next library left, and removing the last leaves it
    // empty.
    manager.removeLibrary(Wide(first).str());
    EXPECT_EQ(Utf8(manager.defaultLibraryPath), second);
    manager.removeLibrary(Wide(second).str());
    EXPECT_TRUE(manager.defaultLibraryPath.isEmpty());
}

// The merged list is sorted by name in this case. A second Docs becomes Docs #2, and Again is
// dropped because C:\DOCS matches C:\Docs, so five items give four.
TEST(IndexLibraryManager, MergedListIsCachedUntilSomethingChanges)
{
    TestFolder folder;
    const std::string first = folder.file("first.xml");
    const std::string second = folder.file("second.xml");
    WriteLibrary(first, "First", {Item(L"Zulu", L"C:\\Z"), Item(L"Docs", L"C:\\Docs")});
    IndexLibraryItem server = Item(L"Remote", L"");
    server.ServerUrl.assign(L"http://search.example/");
    server.ServerPath.assign(L"D:\\Index");
    server.IndexPath.assign(L"http://search.example/?index=D:\\Index");
    WriteLibrary(second, "Second", {Item(L"Docs", L"C:\\Other"), Item(L"Again", L"C:\\DOCS"), server});

    DWStringList paths;
    paths.append(Wide(first).str());
    paths.append(Wide(second).str());
    CIndexLibraryManager manager;
    manager.loadLibraries(paths, Wide(second).str());
    EXPECT_EQ(Utf8(manager.defaultLibraryPath), second);
    EXPECT_FALSE(manager.modified);

    // Loading merged the libraries already: a forced rebuild finds the same list.
    CInternalIndexLibrary all;
    EXPECT_EQ(manager.getAllIndexes(all, true), 0);
    EXPECT_EQ(Utf8(manager.defaultLibraryName), "Second");
    ASSERT_EQ(all.count(), 4);
    EXPECT_EQ(Utf8(all.items[0].IndexName), "Docs");
    EXPECT_EQ(Utf8(all.items[1].IndexName), "Docs #2");
    EXPECT_EQ(Utf8(all.items[2].IndexName), "Remote");
    EXPECT_EQ(Utf8(all.items[3].IndexName), "Zulu");

    EXPECT_EQ(manager.addIndex(Item(L"New", L"C:\\New"), nullptr), 0);
    EXPECT_TRUE(manager.modified);
    // After addIndex sets modified, the next call rebuilds, returns 1 and holds the new item;
    // unchanged calls return 0.
    EXPECT_EQ(manager.getAllIndexes(all, false), 1);
    EXPECT_EQ(all.count(), 5);

    // Without a change the files are not read again.
    DeleteFileW(Wide(first).str());
    CInternalIndexLibrary again;
    EXPECT_EQ(manager.getAllIndexes(again, false), 0);
    EXPECT_TRUE(again.sameIndexes(all));

    manager.extraIndex = Item(L"Extra", L"E:\\Extra");
    EXPECT_EQ(manager.getAllIndexes(again, false), 0);
    // extraIndex joins the list without a file change, and findName matches without regard to
    // case, placing it after the two Docs entries.
    EXPECT_EQ(again.findName(L"extra"), 2);

    CInternalIndexLibrary local;
    // getLocalIndexes reads the files instead of the cache and drops the server item; with
    // first.xml deleted it returns 1.
    EXPECT_EQ(manager.getLocalIndexes(local), 1);
    EXPECT_EQ(local.findName(L"Remote"), -1);
    EXPECT_EQ(local.findName(L"Docs #2"), -1); // the first library is gone now
    EXPECT_GE(local.findPath(L"C:\\Other"), 0);
}

TEST(IndexLibraryManager, LoadingCreatesAMissingDefaultLibrary)
{
    TestFolder folder;
    const std::string missing = folder.file("new.xml");
    DWStringList paths;
    paths.append(Wide(missing).str());
    CIndexLibraryManager manager;
    // A missing default library is written as an empty file.
    manager.loadLibraries(paths, Wide(missing).str());
    CInternalIndexLibrary library;
    EXPECT_EQ(library.read(missing.c_str()), 0);
    EXPECT_EQ(library.count(), 0);
}

TEST(IndexLibraryManager, RenamingGoesOnPastAnUnreadableLibrary)
{
    TestFolder folder;
    const std::string good = folder.file("good.xml");
    const std::string bad = folder.file("bad.xml");
    WriteLibrary(good, "Good", {Item(L"Old", L"C:\\Index"), Item(L"New", L"C:\\Taken")});
    TestFolder::WriteBytes(bad, "<KorvaneIndexLibrary>");

    CIndexLibraryManager manager;
    manager.addLibrary(Wide(good).str());
    // Appended directly, since addLibrary leaves out an unreadable file.
    manager.libraryPaths.append(Wide(bad).str());
    manager.libraryNames.append("Bad");

    // Without throwErrors the unreadable library is skipped and the call returns 0.
    EXPECT_EQ(manager.replaceIndexInAllLibraries(L"C:\\Index", L"Fresh"), 0);
    CInternalIndexLibrary library;
    ReadLibrary(good, library);
    EXPECT_EQ(Utf8(library.items[library.findPath(L"C:\\Index")].IndexName), "Fresh");

    manager.throwErrors = true;
    try {
        // New is taken, so the rename gives New #2; the good file is saved before the unreadable
        // one throws.
        manager.replaceIndexInAllLibraries(L"C:\\Index", L"New");
        FAIL() << "no exception";
    } catch (const CAppException& error) {
        EXPECT_EQ(error.code, CIndexLibraryManager::CannotRead);
    }
    ReadLibrary(good, library);
    ASSERT_EQ(library.count(), 2);
    EXPECT_EQ(Utf8(library.items[library.findPath(L"C:\\Index")].IndexName), "New #2");
}

TEST(IndexLibraryManager, ARenameThatCannotBeGivenKeepsTheIndex)
{
    TestFolder folder;
    const std::string path = folder.file("full.xml");
    CInternalIndexLibrary full;
    full.addUnique(Item(L"Target", L"C:\\Target"));
    full.addUnique(Item(L"x", L"C:\\x"));
    DWString name;
    // Names from x #2 to x #998 are filled, and the test expects no free name for X to remain, so
    // the rename throws NameConflict and the file stays unchanged.
    for (int n = 2; n <= 998; ++n) {
        name.assign(L"x #");
        name << n;
        DWString indexPath(L"C:\\x");
        indexPath << n;
        full.appendItem(Item(name.str(), indexPath.str()));
    }
    ASSERT_EQ(full.write(path.c_str(), false), 0);
    const std::string before = TestFolder::ReadBytes(path);

    CIndexLibraryManager manager;
    manager.addLibrary(Wide(path).str());
    manager.throwErrors = true;
    try {
        manager.replaceIndexInAllLibraries(L"C:\\Target", L"X");
        FAIL() << "no exception";
    } catch (const CAppException& error) {
        EXPECT_EQ(error.code, CIndexLibraryManager::NameConflict);
    }
    EXPECT_EQ(TestFolder::ReadBytes(path), before);
}

TEST(AppException, CopiesCarryTextParametersAndCode)
{
    CAppException error;
    EXPECT_EQ(error.code, 0);
    error.setText(L"Cannot write index library '%1'");
    error.setParameter(1, "lib.xml");
    error.setCode(2);
    error.messageId = 7;
    // The copy keeps the text with %1 replaced by parameter 1, along with the unexpanded text, the
    // parameters, messageId and code.
    const CAppException copy(error);
    EXPECT_EQ(Utf8(copy), "Cannot write index library 'lib.xml'");
    EXPECT_EQ(Utf8(copy.unexpandedText), "Cannot write index library '%1'");
    EXPECT_EQ(copy.parameters.count(), 1);
    EXPECT_EQ(copy.messageId, 7);
    EXPECT_EQ(copy.code, 2);
}
