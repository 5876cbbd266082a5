#include "UrlHighlightTable.h"

#include "FileSystem.h"
#include "KnownFolderOverride.h"
#include "LogCapture.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

const int64 kStart = 0x65000000;
const char kDocument[] = "http://server/doc.pdf";
const char kDocumentKey[] = "e9700757a4785a603656d00aec1cafef"; // MD5 of kDocument
const char kTail[] = "#xml=http://server/hits.xml#data=a%20b";

std::atomic<int64> g_now {kStart};
int64 TestClock() { return g_now.load(); }

std::string Line(uint32 processId, int64 time, const std::string& text)
{
    DString out;
    FormatUrlHighlightLine(processId, time, text.c_str(), out);
    return out.str();
}

// Points every table at a file in a fresh test folder, with the test clock.
// The table holds the entries "http://server/<writer>/<i>" of writers 1 and 2, and nothing else.
void ExpectEveryWriterEntry(int perWriter)
{
    CUrlHighlightTable table;
    table.init();
    ASSERT_TRUE(table.load());
    EXPECT_EQ(2 * perWriter, table.lists.count());
    for (int id = 1; id <= 2; ++id) {
        for (int i = 0; i < perWriter; ++i) {
            DString key;
            MakeUrlHighlightKey(("http://server/" + std::to_string(id) + "/" + std::to_string(i)).c_str(), key);
            EXPECT_GE(table.lists.texts.findLastWithPrefix(key.str()), 0) << id << "/" << i;
        }
    }
}

class UrlHighlightTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_now = kStart;
        SetUrlHighlightTableFileForTesting(table_.c_str());
        SetUrlHighlightClockForTesting(TestClock);
    }
    void TearDown() override
    {
        SetUrlHighlightTableFileForTesting(nullptr);
        SetUrlHighlightClockForTesting(nullptr);
    }
    // The table file's only other files: none, or the lock.
    int strayFiles() const
    {
        DString pattern(folder_.path());
        pattern.appendPath("*.tmp");
        WIN32_FIND_DATAA entry;
        HANDLE search = FindFirstFileA(pattern.str(), &entry);
        int n = 0;
        if (search != INVALID_HANDLE_VALUE) {
            do
                ++n;
            while (FindNextFileA(search, &entry));
            FindClose(search);
        }
        return n;
    }

    TestFolder folder_;
    std::string table_ = folder_.file("Korvane_pxtbl.log");
};

TEST(MakeUrlHighlightKey, IsTheMd5OfTheUrlBeforeXmlAndTheTail)
{
    struct Case {
        std::string url;
        std::string key;
    };
    const Case cases[] = {
        {kDocument, kDocumentKey},
        {std::string(kDocument) + kTail, std::string(kDocumentKey) + kTail},
        {"http://server\\doc.pdf", kDocumentKey},
        {"http://server/%64oc.pdf", kDocumentKey},
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
    };
    for (const Case& c : cases) {
        DString out("prefix:");
        MakeUrlHighlightKey(c.url.c_str(), out);
        EXPECT_EQ("prefix:" + c.key, out.str()) << c.url;
    }
}

TEST_F(UrlHighlightTableTest, AddedEntriesAreFoundAndMapped)
{
    AddUrlHighlightEntry((std::string(kDocument) + kTail).c_str(), 0);
    EXPECT_EQ(Line(GetCurrentProcessId(), kStart, std::string(kDocumentKey) + kTail), TestFolder::ReadBytes(table_));

    DString mapped;
    ASSERT_TRUE(LookupUrlHighlightEntry(L"http://server/doc.pdf", mapped));
    EXPECT_EQ(std::string(kDocument) + kTail, mapped.str());
    EXPECT_FALSE(LookupUrlHighlightEntry("http://server/other.pdf", mapped));

    // The last of several entries for one URL wins.
    AddUrlHighlightEntry(L"http://server/doc.pdf#xml=second", 0);
    ASSERT_TRUE(LookupUrlHighlightEntry(kDocument, mapped));
    EXPECT_STREQ("http://server/doc.pdf#xml=second", mapped.str());
    EXPECT_EQ(0, strayFiles());

    ClearUrlHighlightTable();
    EXPECT_FALSE(FileExists(table_.c_str()));
}

TEST_F(UrlHighlightTableTest, RefusedAddsLeaveTheFileAlone)
{
    const std::string longUrl = std::string(kDocument) + "#xml=" + std::string(kUrlHighlightLargestUrl, 'x');
    const std::string lineEnd = std::string(kDocument) + "#xml=a\r\n00000001 0000000065000000 x";
    for (const std::string& url : {std::string(kDocument), longUrl, lineEnd}) {
        AddUrlHighlightEntry(url.c_str(), 0);
        EXPECT_FALSE(FileExists(table_.c_str())) << url.substr(0, 40);
    }
}

TEST_F(UrlHighlightTableTest, EntriesExpireAfter180Seconds)
{
    AddUrlHighlightEntry((std::string(kDocument) + kTail).c_str(), 0);
    struct Case {
        int64 age;
        bool found;
    };
    for (const Case& c : {Case {179, true}, Case {180, false}}) {
        g_now = kStart + c.age;
        DString mapped;
        EXPECT_EQ(c.found, LookupUrlHighlightEntry(kDocument, mapped)) << c.age;
    }
    // A refresh at 180 s finds nothing alive and deletes the file.
    RefreshUrlHighlightTable();
    EXPECT_FALSE(FileExists(table_.c_str()));
}

TEST_F(UrlHighlightTableTest, PurgeRemovesOnlyTheCallersEntries)
{
    const uint32 own = GetCurrentProcessId();
    const std::string other = Line(own + 4, kStart, std::string(kDocumentKey) + "#xml=other");
    TestFolder::WriteBytes(table_, Line(own, kStart, std::string(kDocumentKey) + "#xml=own") + other);
    PurgeOwnUrlHighlightEntries();
    EXPECT_EQ(other, TestFolder::ReadBytes(table_));
    TestFolder::WriteBytes(table_, Line(own, kStart, kDocumentKey));
    PurgeOwnUrlHighlightEntries();
    EXPECT_FALSE(FileExists(table_.c_str()));
}

TEST_F(UrlHighlightTableTest, AWriteKeepsTheLast31Entries)
{
    CUrlHighlightTable table;
    table.init();
    EXPECT_EQ(table_, table.fileName.str());
    for (int i = 0; i < 33; ++i)
        table.addEntry(("http://server/" + std::to_string(i) + "#xml=" + std::to_string(i)).c_str(), kStart + i);
    ASSERT_TRUE(table.write());
    CUrlHighlightTable reread;
    reread.init();
    ASSERT_TRUE(reread.load());
    ASSERT_EQ(31, reread.lists.count());
    EXPECT_EQ(kStart + 2, *reread.lists.times.at(0));
    EXPECT_EQ(kStart + 32, *reread.lists.times.at(30));
}

TEST_F(UrlHighlightTableTest, AnOversizedFileIsRefusedWithALogLine)
{
    TestFolder logFolder;
    LogCapture capture(logFolder);
    const std::string good = Line(1, kStart, kDocumentKey);
    std::string big = good;
    big.resize(static_cast<size_t>(kUrlHighlightLargestFile) + 1, 'x');
    for (const std::string& bytes : {big, std::string("0000 garbage\r\n\"\r\n") + good}) {
        TestFolder::WriteBytes(table_, bytes);
        CUrlHighlightTable table;
        table.init();
        EXPECT_TRUE(table.load());
        EXPECT_EQ(bytes == big ? 0 : 1, table.lists.count());
    }
    EXPECT_EQ(1, capture.count("Table file too large, ignored:"));
    EXPECT_EQ(1, capture.count("Lines rejected: 2"));
}

TEST_F(UrlHighlightTableTest, ASandboxTableIsReadFromTheFolderAbove)
{
    DString sandbox(folder_.path());
    sandbox.appendPath("AcroRd32_sbx");
    MakeDirectory(sandbox.str());
    TestFolder::WriteBytes(table_, Line(1, kStart, kDocumentKey));
    CUrlHighlightTable table;
    table.setClock(TestClock);
    table.setFileName((std::string(sandbox.str()) + "\\Korvane_pxtbl.log").c_str());
    EXPECT_TRUE(table.load());
    EXPECT_EQ(1, table.lists.count());
    EXPECT_EQ(table_, table.fileName.str());

    // Elsewhere a missing table is simply empty, and an unreadable one fails.
    table.setFileName(folder_.file("missing.log").c_str());
    EXPECT_TRUE(table.load());
    EXPECT_EQ(0, table.lists.count());
    table.setFileName(folder_.path());
    EXPECT_FALSE(table.load());
}

// The key is compared whole: a line whose key differs only in its last hexadecimal digit is
// another URL's entry.
TEST_F(UrlHighlightTableTest, AKeyWrongOnlyInItsLastDigitIsNotFound)
{
    std::string wrong = kDocumentKey;
    wrong.back() = wrong.back() == 'f' ? 'e' : 'f';
    struct Case {
        std::string key;
        bool found;
    } cases[] = {{wrong, false}, {kDocumentKey, true}};
    for (const Case& c : cases) {
        TestFolder::WriteBytes(table_, Line(1, kStart, c.key + kTail));
        DString mapped;
        EXPECT_EQ(LookupUrlHighlightEntry(kDocument, mapped), c.found) << c.key;
    }
}

// Readers need no lock (a writer replaces the file in one move), so a lock file that cannot be
// made stops only writers: they give up at once, with a log line, and leave the table alone.
TEST_F(UrlHighlightTableTest, LookupsReadWithoutTheLockAndWritersWithoutItFailFast)
{
    TestFolder logFolder;
    LogCapture capture(logFolder);
    const std::string before = Line(1, kStart, std::string(kDocumentKey) + kTail);
    TestFolder::WriteBytes(table_, before);
    ASSERT_TRUE(MakeDirectory((table_ + ".lock").c_str())); // no file can be made there

    DString mapped;
    EXPECT_TRUE(LookupUrlHighlightEntry(kDocument, mapped));
    EXPECT_EQ(capture.count("Table lock"), 0);

    AddUrlHighlightEntry("http://server/other.pdf#xml=x", 0);
    PurgeOwnUrlHighlightEntries();
    ClearUrlHighlightTable();
    EXPECT_EQ(capture.count("Table lock file cannot be made, table left alone: "), 3);
    EXPECT_EQ(TestFolder::ReadBytes(table_), before);
}

TEST_F(UrlHighlightTableTest, AWriterWaitsForTheLockOnlyUpToItsTimeOut)
{
    TestFolder logFolder;
    LogCapture capture(logFolder);
    CUrlHighlightTableLock held(table_.c_str());
    ASSERT_TRUE(held.isHeld());
    CUrlHighlightTableLock second(table_.c_str(), 20);
    EXPECT_FALSE(second.isHeld());
    EXPECT_EQ(capture.count("Table lock held elsewhere, table left alone: "), 1);

    // A missing folder is made for the lock, and so for the table.
    const std::string deeper = folder_.file("a\\b\\Korvane_pxtbl.log");
    CUrlHighlightTableLock inNewFolder(deeper.c_str());
    EXPECT_TRUE(inNewFolder.isHeld());
}

// Without a usable low-integrity temporary folder (blank, relative or a link) no table is used:
// nothing is written relative to the current folder, and lookups find nothing.
TEST_F(UrlHighlightTableTest, NoUsableFolderMeansNoTable)
{
    SetUrlHighlightTableFileForTesting(nullptr);
    TestFolder logFolder;
    LogCapture capture(logFolder);
    for (const std::string& known : {std::string("relative"), std::string()}) {
        KnownFolderOverride override(known);
        CUrlHighlightTable table;
        table.init();
        EXPECT_FALSE(table.isUsable()) << known;
        AddUrlHighlightEntry((std::string(kDocument) + kTail).c_str(), 0);
        DString mapped;
        EXPECT_FALSE(LookupUrlHighlightEntry(kDocument, mapped)) << known;
    }
    EXPECT_FALSE(FileExists("relative\\Temp\\Korvane_pxtbl.log"));
    EXPECT_FALSE(FileExists("Temp\\Korvane_pxtbl.log"));
    EXPECT_GE(capture.count("No URL hand-off table: the low-integrity temporary folder is blank, relative or a link"), 4);

    // A usable folder: the table lies in its "Temp".
    KnownFolderOverride override(folder_.path());
    CUrlHighlightTable table;
    table.init();
    EXPECT_EQ(std::string(folder_.path()) + "\\Temp\\Korvane_pxtbl.log", table.fileName.str());
}

// Entry texts reach the log only through the URL masking writer.
TEST_F(UrlHighlightTableTest, UserInformationInEntriesNeverReachesTheLog)
{
    TestFolder logFolder;
    LogCapture capture(logFolder);
    TestFolder::WriteBytes(table_, Line(1, kStart, std::string(kDocumentKey) + "#xml=http://user:secret@server/h.xml"));
    DString mapped;
    EXPECT_TRUE(LookupUrlHighlightEntry(kDocument, mapped));
    AddUrlHighlightEntry("http://server/b.pdf#xml=ftp://user:secret@server/h.xml#data=x", 0);
    g_now = kStart + 1000;
    RefreshUrlHighlightTable(); // "Expired: " lines
    EXPECT_GE(capture.count("********@server/h.xml"), 4);
    EXPECT_EQ(capture.count("secret"), 0);
}

TEST_F(UrlHighlightTableTest, ConcurrentWritersLoseNoEntryAndLeaveNoPartialFile)
{
    const int kPerWriter = 15;
    std::atomic<bool> writing {true};
    std::atomic<int> badReads {0};
    auto writer = [&](int id) {
        for (int i = 0; i < kPerWriter; ++i) {
            CUrlHighlightTable table;
            table.init();
            CUrlHighlightTableLock lock(table.fileName.str());
            EXPECT_TRUE(lock.isHeld());
            table.load();
            table.addEntry(("http://server/" + std::to_string(id) + "/" + std::to_string(i) + "#xml=x").c_str(), 0);
            EXPECT_TRUE(table.write());
        }
    };
    // Reads without the lock: every snapshot holds only whole lines.
    auto reader = [&]() {
        while (writing) {
            const std::string bytes = TestFolder::ReadBytes(table_);
            UrlHighlightLists lists;
            int rejected = 0;
            ParseUrlHighlightTable(bytes.data(), static_cast<int64>(bytes.size()), kStart, lists, &rejected);
            if (rejected != 0 || (!bytes.empty() && bytes.compare(bytes.size() - 2, 2, "\r\n") != 0))
                ++badReads;
            Sleep(1);
        }
    };
    std::thread check(reader);
    std::thread first(writer, 1);
    std::thread second(writer, 2);
    first.join();
    second.join();
    writing = false;
    check.join();

    EXPECT_EQ(0, badReads.load());
    ExpectEveryWriterEntry(kPerWriter);
    EXPECT_EQ(0, strayFiles());
}

// Two processes add entries at once; the table keeps every entry.
TEST(UrlHighlightTableProcesses, TwoWritingProcessesLoseNoEntry)
{
    TestFolder folder;
    const std::string tableFile = folder.file("Korvane_pxtbl.log");
    DString writer;
    GetProgramFolder(writer);
    writer.appendPath("HandoffTableWriter.exe");
    const int kPerWriter = 15;
    PROCESS_INFORMATION processes[2] {};
    for (int id = 1; id <= 2; ++id) {
        std::string command = "\"" + std::string(writer.str()) + "\" \"" + tableFile + "\" " + std::to_string(id) + " " +
                              std::to_string(kPerWriter);
        DWString wideCommand(command.c_str());
        STARTUPINFOW startup {};
        startup.cb = sizeof startup;
        ASSERT_TRUE(CreateProcessW(nullptr, wideCommand.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                   &processes[id - 1]))
            << GetLastError();
    }
    for (PROCESS_INFORMATION& process : processes) {
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
        DWORD exitCode = 1;
        GetExitCodeProcess(process.hProcess, &exitCode);
        EXPECT_EQ(exitCode, 0u);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    SetUrlHighlightTableFileForTesting(tableFile.c_str());
    ExpectEveryWriterEntry(kPerWriter);
    SetUrlHighlightTableFileForTesting(nullptr);
}

} // namespace
