/*
 * Tests that index libraries survive a write and read on disk, in the XML form and an older
 * plain-text form. They also check that a failed read reports its state and Windows error, and
 * that a failed save leaves the previous file in place. COpenFileInThread::OpenRead is run once
 * with a real open. It runs again with SlowOpen, an opener that outlasts the timeout, to show that
 * the worker closes a file it opened too late.
 */
#include "IndexLibrary.h"
#include "InternalIndexLibrary.h"
#include "OpenFileInThread.h"

#include "IndexLibraryTestItems.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include <windows.h>

namespace {

// An opener that takes its time, then opens the file for real.
std::atomic<int> g_slowOpensDone {0};
// Passed to OpenRead as its opener: it sleeps 700 ms, past the 200 ms limit the test gives, then
// opens without sharing and bumps g_slowOpensDone so the test can wait for it. Returns 0 with the
// handle set, or -1 with GetLastError stored.
int SlowOpen(const char* path, int32, HANDLE* handle, uint32* error)
{
    Sleep(700);
    *handle = CreateFileW(DWString(path).str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    const bool ok = *handle != INVALID_HANDLE_VALUE;
    if (!ok)
        *error = GetLastError();
    ++g_slowOpensDone;
    return ok ? 0 : -1;
}

} // namespace

TEST(IndexLibraryFiles, WrittenLibrariesReadBack)
{
    TestFolder folder;
    const std::string path = folder.file("lib.xml");
    const DWString docs = Wide(folder.file("Indexes\\Docs"));

    CInternalIndexLibrary library;
    library.libraryName = "Library one";
    library.addUnique(Item(L"Docs", docs.str()));
    library.addUnique(Item(L"Far", L"Z:\\Far\\Index"));
    // Written with true, the file stores the Docs path relative to the file's folder, and reading
    // restores the full path.
    ASSERT_EQ(library.write(path.c_str(), true), 0);
    EXPECT_NE(TestFolder::ReadBytes(path).find("<IndexPath>Indexes\\Docs</IndexPath>"), std::string::npos);

    CInternalIndexLibrary back;
    ASSERT_EQ(back.read(path.c_str()), 0);
    EXPECT_EQ(back.readState, CInternalIndexLibrary::ReadFromXml);
    EXPECT_STREQ(back.libraryName.str(), "Library one");
    ASSERT_EQ(back.count(), 2);
    EXPECT_EQ(Utf8(back.items[0].IndexPath), Utf8(docs));
    EXPECT_TRUE(back.sameIndexes(library));

    CIndexLibrary simple;
    ASSERT_EQ(simple.read(path.c_str()), 0);
    EXPECT_EQ(simple.items.count(), 2);
    const std::string copy = folder.file("copy.xml");
    // Written with false, the copy holds the full path, and fileName becomes the new path.
    EXPECT_EQ(simple.write(copy.c_str(), false), 0);
    EXPECT_STREQ(simple.fileName.str(), copy.c_str());
    EXPECT_NE(TestFolder::ReadBytes(copy).find(Utf8(docs)), std::string::npos);
}

TEST(IndexLibraryFiles, PlainTextLibrariesAreRead)
{
    TestFolder folder;
    const std::string path = folder.file("old.lib");
    // The first line marks the file as a library and the second gives its name. Two items are
    // expected from the item lines, with the blank line adding none, and the relative Docs path
    // resolves against the file's folder.
    TestFolder::WriteBytes(path, "Korvane Index Library\r\nOld one\r\n\"My docs\",Docs\r\n\r\nMail D:\\Mail\r\n");
    CInternalIndexLibrary library;
    ASSERT_EQ(library.read(path.c_str()), 0);
    EXPECT_EQ(library.readState, CInternalIndexLibrary::ReadAttempted);
    EXPECT_STREQ(library.libraryName.str(), "Old one");
    ASSERT_EQ(library.count(), 2);
    EXPECT_EQ(Utf8(library.items[0].IndexPath), folder.file("Docs"));

    // Without that first line, or with only blanks, both library classes fail with -1.
    TestFolder::WriteBytes(path, "Not a library\r\nx\r\n");
    EXPECT_EQ(library.read(path.c_str()), -1);
    CIndexLibrary simple;
    EXPECT_EQ(simple.read(path.c_str()), -1);
    TestFolder::WriteBytes(path, "   \r\n");
    EXPECT_EQ(library.read(path.c_str()), -1);
}

TEST(IndexLibraryFiles, AMissingFileIsReportedAsMissing)
{
    TestFolder folder;
    CInternalIndexLibrary library;
    EXPECT_EQ(library.read(folder.file("none.xml").c_str()), -1);
    // The open error is kept as the Windows code, and fileIsMissing reports it as missing.
    EXPECT_EQ(library.readState, CInternalIndexLibrary::OpenFailed);
    EXPECT_EQ(library.openError, static_cast<uint32>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(library.fileIsMissing());
}

TEST(IndexLibraryFiles, AFailedSaveLeavesTheOldLibrary)
{
    TestFolder folder;
    const std::string path = folder.file("lib.xml");
    CInternalIndexLibrary library;
    library.addUnique(Item(L"Kept", L"C:\\Kept"));
    ASSERT_EQ(library.write(path.c_str(), true), 0);
    const std::string before = TestFolder::ReadBytes(path);

    // The temporary file cannot be made: a folder has its name.
    ASSERT_TRUE(CreateDirectoryW(Wide(path + ".new~").str(), nullptr));
    library.addUnique(Item(L"Lost", L"C:\\Lost"));
    // With the temporary name taken, the write returns -1 and the file keeps its old bytes, so the
    // added item is lost.
    EXPECT_EQ(library.write(path.c_str(), true), -1);
    EXPECT_EQ(TestFolder::ReadBytes(path), before);

    CInternalIndexLibrary back;
    ASSERT_EQ(back.read(path.c_str()), 0);
    ASSERT_EQ(back.count(), 1);
    EXPECT_EQ(Utf8(back.items[0].IndexName), "Kept");

    // The simple library reports success all the same, and the old file stays too.
    CIndexLibrary simple;
    simple.addUnique(Item(L"Other", L"C:\\Other"));
    EXPECT_EQ(simple.write(path.c_str(), true), 0);
    EXPECT_EQ(TestFolder::ReadBytes(path), before);
}

TEST(OpenFileInThread, OpensOrReportsTheError)
{
    TestFolder folder;
    const std::string path = folder.file("data.txt");
    TestFolder::WriteBytes(path, "contents");
    DFile file;
    COpenFileInThread::Outcome outcome;
    ASSERT_TRUE(COpenFileInThread::OpenRead(path.c_str(), file, outcome));
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(file.getLength(), 8);
    file.close();

    DFile missing;
    EXPECT_FALSE(COpenFileInThread::OpenRead(folder.file("none").c_str(), missing, outcome));
    EXPECT_FALSE(outcome.timedOut);
    EXPECT_EQ(outcome.errorCode, static_cast<uint32>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(missing.isOpen());
}

TEST(OpenFileInThread, ALateOpenAfterTheTimeOutIsClosedByTheWorker)
{
    TestFolder folder;
    const std::string path = folder.file("slow.txt");
    TestFolder::WriteBytes(path, "slow");
    g_slowOpensDone = 0;
    DFile file;
    COpenFileInThread::Outcome outcome;
    // With a 200 ms limit, OpenRead gives up, reports timedOut and leaves the DFile closed.
    EXPECT_FALSE(COpenFileInThread::OpenRead(path.c_str(), file, outcome, 200, &SlowOpen));
    EXPECT_TRUE(outcome.timedOut);
    EXPECT_FALSE(file.isOpen());

    // Waits up to about two seconds (100 times 20 ms) for the worker's open to finish.
    for (int i = 0; i < 100 && g_slowOpensDone == 0; ++i)
        Sleep(20);
    ASSERT_EQ(g_slowOpensDone, 1);
    // The worker opened the file without sharing; once it has let go, the file can be deleted.
    bool deleted = false;
    for (int i = 0; i < 100 && !deleted; ++i) {
        deleted = DeleteFileW(Wide(path).str()) != 0;
        if (!deleted)
            Sleep(20);
    }
    EXPECT_TRUE(deleted);
}
