#include "UrlHighlightTable.h"

#include "FileSystem.h"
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
