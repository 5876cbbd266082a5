/*
 * Exercises the debug log through its free logging functions, the scope helper and CDebugLog
 * objects, comparing the exact bytes written to a file in a throwaway test folder. Most tests
 * build a LogFile, which opens a new log and makes it current, so DebugLog, DebugLogError and
 * CDebugLogScope all write to that file while it lives. Indentation is kept per thread index, and
 * tests that move a level off zero put it back with ClearLevels. Other tests cover thread tags,
 * the spinning section lock, timestamps, line sinks, a locked file, directory listings, debugger
 * output and the constructor flags that name and start a log.
 */
#include "DebugLog.h"
#include "DebugLogScope.h"
#include "TestFolder.h"
#include "ThrowawayKey.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Bytes every newly created log file starts with; expected file contents are written after them.
const std::string kStart = "\xEF\xBB\xBF\r\n";

// A log of its own in a test folder, current while the test runs.
class LogFile {
public:
    // Opens a new file rather than appending, and checks that this log became the current one,
    // which the free DebugLog functions write to.
    explicit LogFile(const TestFolder& folder) : path_(folder.file("test.log"))
    {
        EXPECT_EQ(log.OpenLog(path_.c_str(), false), 0);
        EXPECT_EQ(CurrentDebugLog(), &log);
    }
    std::string bytes() const { return TestFolder::ReadBytes(path_); }
    std::string lines() const
    {
        const std::string all = bytes();
        // Strips the start bytes; when they are absent the contents come back behind a marker, so
        // a comparison fails and shows what was read.
        return all.compare(0, kStart.size(), kStart) == 0 ? all.substr(kStart.size()) : "(no start bytes)" + all;
    }
    const std::string& path() const { return path_; }
    CDebugLog log;

private:
    std::string path_;
};

// Gathers every text handed to the debugger output sink through CollectDebuggerOutput; tests clear
// it before installing the sink.
std::vector<std::wstring> g_debuggerOutput;
void CollectDebuggerOutput(const wchar_t* text)
{
    g_debuggerOutput.push_back(text);
}

TEST(DebugLog, FileStartsWithTheMarkAndLinesEndInCrLf)
{
    TestFolder folder;
    LogFile file(folder);
    DebugLog("first line");
    DebugLog("Size:", static_cast<int32>(4096));
    DebugLog("Flags:", static_cast<int64>(0x3100));
    DebugLog("Negative:", static_cast<int32>(-5));
    DebugLog("Big:", static_cast<int64>(305419896));
    DebugLog(L"Return value = ", 0);
    DebugLog("two", "parts");
    DebugLog("three", nullptr, "parts");
    DebugLog(static_cast<const char*>(nullptr));
    // Numbers print with thousands separators and their hex form in parentheses, hex digits
    // grouped by four with a space: 4096 gives 4,096 (0x1000), and 305419896, hex 12345678, gives
    // 0x1234 5678. Text parts are joined by one space, so a null middle part leaves two spaces,
    // and a lone null text writes no line at all.
    EXPECT_EQ(file.bytes(), kStart + "first line\r\n"
                                     "Size: 4,096 (0x1000)\r\n"
                                     "Flags: 12,544 (0x3100)\r\n"
                                     "Negative: -5 (0x-5)\r\n"
                                     "Big: 305,419,896 (0x1234 5678)\r\n"
                                     "Return value = 0 (0x0)\r\n"
                                     "two parts\r\n"
                                     "three  parts\r\n");
}

TEST(DebugLog, LineBreaksSplitTextAndTruncationNeedsAnExplicitCall)
{
    TestFolder folder;
    LogFile file(folder);
    DebugLog("a\r\n\r\nb");
    DebugLog("\r\n\n");
    DebugLog("$trunc");      // an ordinary text, e.g. from a server response
    DebugLog("$TRUNC");
    DebugLog("x\n$trunc\ny"); // also inside a multi-line text
    // Splitting at line breaks drops empty lines, so "\r\n\n" writes nothing, and "$trunc" in
    // either case or inside a longer text is logged as plain text.
    EXPECT_EQ(file.lines(), "a\r\nb\r\n$trunc\r\n$TRUNC\r\nx\r\n$trunc\r\ny\r\n");
    // Only Truncate empties the file; the next line then follows fresh start bytes.
    EXPECT_EQ(file.log.Truncate(), 0);
    DebugLog("after");
    EXPECT_EQ(file.bytes(), kStart + "after\r\n");
}

TEST(DebugLog, ScopesIndentPerThreadLevel)
{
    TestFolder folder;
    LogFile file(folder);
    {
        CDebugLogScope scope("SetFlags", 12544);
        DebugLog("inside");
        {
            CDebugLogScope inner("Inner");
            DebugLog("deeper");
        }
    }
    {
        CDebugLogScope scope(nullptr, "detail");
    }
    // A scope writes an opening and a closing tag from its name and detail joined by a space, so a
    // missing detail leaves a trailing space and a null name a leading one; each level in between
    // adds one tab.
    EXPECT_EQ(file.lines(), "<SetFlags 12544>\r\n\tinside\r\n\t<Inner >\r\n\t\tdeeper\r\n\t</Inner >\r\n"
                            "</SetFlags 12544>\r\n< detail>\r\n</ detail>\r\n");

    const int index = file.log.GetThreadIndex();
    for (int i = 0; i < 25; ++i)
        file.log.IncrementLevel(index);
    EXPECT_EQ(file.log.GetLevel(index), 0); // above 20 counts as none
    file.log.ClearLevels();
    // Each case sets the level from zero and checks the tabs before one line: 1 to 10 levels give
    // that many tabs, 11 to 20 stay at 10, and 21 or a negative level give none.
    struct Case {
        int level;
        size_t tabs;
    } cases[] = {{1, 1}, {10, 10}, {11, 10}, {20, 10}, {21, 0}, {-1, 0}};
    for (const Case& c : cases) {
        file.log.ClearLevels();
        for (int i = 0; i < c.level; ++i)
            file.log.IncrementLevel(index);
        for (int i = 0; i > c.level; --i)
            file.log.DecrementLevel(index);
        const std::string before = file.lines();
        DebugLog("x");
        // Only the part added by this one DebugLog call is compared, found by cutting off the
        // contents read before it.
        const std::string line = file.lines().substr(before.size());
        EXPECT_EQ(line, std::string(c.tabs, '\t') + "x\r\n") << c.level;
    }
    file.log.ClearLevels();
}

TEST(DebugLogScope, LoggingSwitchedOnInsideAScopeLeavesTheLevelOneTooLow)
{
    TestFolder folder;
    LogFile file(folder);
    // Logging starts off, so the scope below writes no opening tag and does not raise the level,
    // yet its end still writes the closing tag and lowers the level.
    file.log.Close();
    {
        CDebugLogScope late("Late");
        ASSERT_EQ(file.log.OpenLog(file.path().c_str(), true), 0);
        DebugLog("inside");
    } // the closing marker is written and the level falls to -1
    {
        // This scope only lifts the level from -1 back to 0, so its lines get no tab.
        CDebugLogScope next("Next");
        DebugLog("in next"); // level 0 again: no tab
    }
    DebugLog("after");
    EXPECT_EQ(file.lines(), "inside\r\n</Late >\r\n<Next >\r\nin next\r\n</Next >\r\nafter\r\n");
    // After Next closes, the level is -1 again; this returns it to zero.
    file.log.ClearLevels();
}

TEST(DebugLogScope, LoggingSwitchedOffInsideAScopeLeavesTheLevelOneTooHigh)
{
    TestFolder folder;
    LogFile file(folder);
    {
        CDebugLogScope early("Early");
        DebugLog("in");
        // Closing the log inside the scope makes its end skip both the closing tag and the
        // decrement.
        file.log.Close();
    } // no closing marker, and the level stays raised
    // Reopening with true appends to the same file, and the level left at 1 indents the next line.
    ASSERT_EQ(file.log.OpenLog(file.path().c_str(), true), 0);
    DebugLog("after");
    EXPECT_EQ(file.lines(), "<Early >\r\n\tin\r\n\tafter\r\n");
    EXPECT_EQ(file.log.GetLevel(file.log.GetThreadIndex()), 1);
    file.log.ClearLevels();
}

TEST(DebugLogScope, ThreadsFromIndex300OnAreNeverIndented)
{
    TestFolder folder;
    LogFile file(folder);
    DebugLog("main"); // index 1
    // Threads stay alive until the end, so that no later thread reuses an identifier.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> registered {0};
    std::vector<std::thread> threads;
    // Each filler takes the next index and then parks on the shared future, so it keeps its index
    // and the two traced threads get the following ones.
    const int kFillers = 297; // indexes 2 to 298
    for (int i = 0; i < kFillers; ++i) {
        threads.emplace_back([&] {
            file.log.GetThreadIndex();
            ++registered;
            released.wait();
        });
    }
    // Waiting until every filler has registered makes sure indexes 2 to 298 are taken before
    // either traced thread asks for one.
    while (registered.load() < kFillers)
        std::this_thread::yield();
    std::vector<int> indexes;
    for (int i = 0; i < 2; ++i) { // indexes 299 and 300
        std::promise<void> done;
        std::future<void> finished = done.get_future();
        threads.emplace_back([&] {
            indexes.push_back(file.log.GetThreadIndex());
            {
                CDebugLogScope scope("Traced", indexes.back());
                DebugLog("inside");
                // A scope raises the level only below index 300, so the thread at 300 writes its
                // lines with no tab.
                EXPECT_EQ(file.log.GetLevel(indexes.back()), indexes.back() < 300 ? 1 : 0);
            }
            done.set_value();
            released.wait();
        });
        // Waiting for each traced thread before starting the next hands out 299 and 300 in order
        // and keeps their pushes to indexes from overlapping.
        finished.wait();
    }
    release.set_value();
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_EQ(indexes, (std::vector<int>{299, 300}));
    // Lines from the other threads carry their index in brackets; the first line was written while
    // only one thread had logged, so it has none.
    EXPECT_EQ(file.lines(), "main\r\n"
                            "[299]  <Traced 299>\r\n[299]  \tinside\r\n[299]  </Traced 299>\r\n"
                            "[300]  <Traced 300>\r\n[300]  inside\r\n[300]  </Traced 300>\r\n");
}

TEST(DebugLog, SecondThreadGetsATagFromItsFirstLine)
{
    TestFolder folder;
    LogFile file(folder);
    DebugLog("one thread");
    std::thread other([] { DebugLog("from the second"); });
    other.join();
    DebugLog("back");
    // The first thread's lines stay untagged until another thread logs; from then on every
    // thread's lines carry its index.
    EXPECT_EQ(file.lines(), "one thread\r\n[2]  from the second\r\n[1]  back\r\n");
    EXPECT_EQ(file.log.threadCount(), 2);
}

TEST(DebugLogLock, ASpinningWriterTakesTheSectionWhenFreeOrItsOwn)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    {
        // Held by this thread: taken again at once (a waiter that only watched for a free section
        // would spin its whole count first).
        DCriticalSectionLock outer(section);
        DCriticalSectionLock inner(section, 2000000000);
        EXPECT_EQ(section.RecursionCount, 2);
    }
    std::atomic<bool> taken{false};
    std::thread waiter;
    {
        DCriticalSectionLock held(section);
        waiter = std::thread([&] {
            // The second argument is a spin count: the waiter spins up to 100 times, then waits in
            // the queue until the section is released.
            DCriticalSectionLock lock(section, 100);
            taken = true;
        });
        Sleep(50);
        EXPECT_FALSE(taken); // still held: the waiter spun, then queued
    }
    waiter.join();
    EXPECT_TRUE(taken);
    // Each lock gave up its hold when it went out of scope, leaving the section unowned.
    EXPECT_EQ(section.RecursionCount, 0);
    DeleteCriticalSection(&section);
}

TEST(DebugLog, LinesOfConcurrentWritersNeverInterleave)
{
    TestFolder folder;
    LogFile file(folder);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        // Four writers each log 500 lines of a distinct letter and length, so any mixed-up line
        // would fail the pattern.
        writers.emplace_back([t] {
            for (int i = 0; i < 500; ++i)
                DebugLog("writer", std::string(40 + t, static_cast<char>('a' + t)).c_str());
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    const std::string lines = file.lines();
    // Any line may carry a thread tag, since several threads log.
    const std::regex line("(\\[[0-9]+\\]  )?writer (a{40}|b{41}|c{42}|d{43})\r\n");
    int count = 0;
    for (std::sregex_iterator it(lines.begin(), lines.end(), line), end; it != end; ++it)
        ++count;
    EXPECT_EQ(count, 2000);
    // Removing every matching line must leave nothing, which shows there are no partial or merged
    // lines.
    EXPECT_EQ(std::regex_replace(lines, line, ""), "");
}

TEST(DebugLog, TimeColumnWhenAsked)
{
    TestFolder folder;
    LogFile file(folder);
    file.log.setTimestamps(true);
    DebugLog("timed");
    // The time column comes before the text with " -- " between; the pattern fixes the leading
    // fields at 0:00 and lets only seconds and milliseconds vary.
    EXPECT_TRUE(std::regex_match(file.lines(), std::regex("  0:00:\\d\\d\\.\\d\\d\\d -- timed\r\n"))) << file.lines();
}

TEST(DebugLog, LoggingKeepsTheLastErrorAndSinksSeeEveryLine)
{
    TestFolder folder;
    LogFile file(folder);
    std::vector<std::string> seen;
    // The sink gets each finished line, line end included, along with the user pointer given here.
    file.log.setUserTextSink([](void* user, const char* line) { static_cast<std::vector<std::string>*>(user)->push_back(line); },
                             &seen);
    SetLastError(1234);
    DebugLog("line");
    DebugLogError("Opening", "the", "file");
    // Logging must leave the thread's last error as it was, even though DebugLogError reads and
    // reports it.
    EXPECT_EQ(GetLastError(), 1234u);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "line\r\n");
    // DebugLogError adds the error code in brackets and its message in quotes after the parts;
    // only the start is checked because the message text comes from the system.
    EXPECT_EQ(seen[1].rfind("Opening the file Error = [1234]  = \"", 0), 0u) << seen[1];
    SetLastError(0);
    DebugLogError("No", "error", nullptr);
    // With error 0 the message is empty, and the null last part leaves two spaces before Error.
    EXPECT_EQ(seen[2], "No error  Error = [0]  = \"\"\r\n");

    // With its file closed the log still feeds the sink, and reopening appends to the file.
    CloseDebugLog();
    DebugLog("sink only");
    ReopenDebugLog();
    DebugLog("appended");
    EXPECT_EQ(seen.back(), "appended\r\n");
    const std::string lines = file.lines();
    EXPECT_EQ(lines.find("sink only"), std::string::npos);
    EXPECT_NE(lines.find("appended\r\n"), std::string::npos);
}

TEST(DebugLog, ALockedFileMovesTheLogToANumberedName)
{
    TestFolder folder;
    const std::string locked = folder.file("debug.log");
    // A handle opened with no sharing keeps the log from opening debug.log itself.
    HANDLE holder = CreateFileW(DWString(locked.c_str()).str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    g_debuggerOutput.clear();
    // Debugger output goes to the collector for this test instead of the debugger, and is reset at
    // the end.
    SetDebugOutputSinkForTesting(CollectDebuggerOutput);
    {
        CDebugLog log;
        log.setNames(locked.c_str());
        ASSERT_EQ(log.OpenLog(locked.c_str(), false), 0);
        const std::string name = log.fileName().str();
        // OpenLog still returns 0 after falling back to a file whose base name is followed by one
        // to eight digits.
        EXPECT_TRUE(std::regex_match(name, std::regex(".*\\\\debug\\d{1,8}\\.log"))) << name;
        log.Log("first");
        log.Close();
        const std::string bytes = TestFolder::ReadBytes(name);
        // The replacement file opens with a note naming the locked file and the error, and further
        // on says where the new log began.
        EXPECT_EQ(bytes.rfind(kStart + "\r\nLogging error writing to previous log" + locked + "\r\nError: ", 0), 0u)
            << bytes;
        EXPECT_NE(bytes.find("\r\nStarting new log in: " + name + "first\r\n"), std::string::npos) << bytes;
    }
    CloseHandle(holder);
    SetDebugOutputSinkForTesting(nullptr);
}

TEST(DebugLog, OffMeansNothingIsWritten)
{
    TestFolder folder;
    LogFile file(folder);
    file.log.Close();
    EXPECT_FALSE(IsDebugLogOn());
    DebugLog("ignored");
    CDebugLogScope scope("Ignored", "too");
    // Neither a plain line nor a scope writes anything while logging is off; the file keeps only
    // the start bytes from when it was opened.
    EXPECT_EQ(file.bytes(), kStart);
}

TEST(DebugLog, FolderListingBetweenDashLines)
{
    TestFolder folder;
    LogFile file(folder); // test.log is the folder's one file
    DString sub(folder.path());
    sub.appendPath("sub");
    MakeDirectory(sub.str());
    DebugLogDirectory(folder.path());
    // The listing is framed by lines of 46 dashes, with a heading line naming the folder between
    // the first two.
    const std::string dashes(46, '-');
    const std::string lines = file.lines();
    EXPECT_EQ(lines.rfind(dashes + "\r\nDirectory listing:  " + folder.path() + "\r\n" + dashes + "\r\n", 0), 0u)
        << lines;
    // Each entry shows a date and time, then <dir> or a size, then the name; for the . entry only
    // the padding before <dir> is checked.
    EXPECT_TRUE(std::regex_search(lines, std::regex(" {5,}<dir>  \\.\r\n"))) << lines;
    EXPECT_TRUE(std::regex_search(lines, std::regex("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d       <dir>  sub\r\n")))
        << lines;
    EXPECT_TRUE(std::regex_search(lines, std::regex(" +\\d+  test\\.log\r\n"))) << lines;
    // 48 is the 46 dashes plus the CR and LF of the closing line.
    EXPECT_EQ(lines.substr(lines.size() - 48), dashes + "\r\n");
}

TEST(DebugLog, DebuggerOutputHasItsOwnLineEnd)
{
    g_debuggerOutput.clear();
    SetDebugOutputSinkForTesting(CollectDebuggerOutput);
    DebugOutput("hello", "there");
    DebugOutputValue("value", 1234567);
    DebugOutput("Range", -5, 1234567890123LL);
    DebugOutput(nullptr, 0, 1);
    SetDebugOutputSinkForTesting(nullptr);
    // Each call hands its text and then a separate line end to the sink, so four calls give eight
    // entries, the odd ones being line ends; numbers here have separators but no hex form.
    ASSERT_EQ(g_debuggerOutput.size(), 8u);
    EXPECT_EQ(g_debuggerOutput[0], L"hello there");
    EXPECT_EQ(g_debuggerOutput[1], L"\r\n");
    EXPECT_EQ(g_debuggerOutput[2], L"value 1,234,567");
    EXPECT_EQ(g_debuggerOutput[4], L"Range -5 1,234,567,890,123");
    EXPECT_EQ(g_debuggerOutput[5], L"\r\n");
    // A null text leaves the numbers behind a single leading space.
    EXPECT_EQ(g_debuggerOutput[6], L" 0 1");
}

TEST(DebugLogWithFlags, NamesTheFileFromFolderAndName)
{
    DString temp;
    GetTempFilePath(temp, "Korvane_HitlumePlugin.log");
    // An empty folder puts the file in the temporary folder.
    CDebugLog plugin("Korvane_HitlumePlugin.log", "", LogSplitLines | LogDebuggerEcho, "", nullptr);
    EXPECT_STREQ(plugin.fileName().str(), temp.str());
    EXPECT_FALSE(plugin.file().isOpen()); // nothing is opened until StartLogging

    SetEnvironmentVariableW(L"KRVLOGDIR", L"C:\\Logs");
    CDebugLog fromVariable("x.log", "%KRVLOGDIR%\\sub", 0, nullptr, "banner");
    EXPECT_STREQ(fromVariable.fileName().str(), "C:\\Logs\\x.log");
    EXPECT_STREQ(fromVariable.bannerText().str(), "banner");
    SetEnvironmentVariableW(L"KRVLOGDIR", nullptr);
    // With the variable unset, the folder text is kept as written.
    CDebugLog literal("x.log", "%KRVLOGDIR%\\sub", 0, nullptr, nullptr);
    EXPECT_STREQ(literal.fileName().str(), "%KRVLOGDIR%\\sub\\x.log");
    // A null name gives debug.log in the given folder.
    CDebugLog defaultName(nullptr, "C:\\Logs", 0, nullptr, nullptr);
    EXPECT_STREQ(defaultName.fileName().str(), "C:\\Logs\\debug.log");
}

TEST(DebugLogWithFlags, OnlyTheSplitFlagSplitsLines)
{
    TestFolder folder;
    // Each case logs a text with a blank line inside at level 1; with LogSplitLines every part
    // becomes its own indented line and the blank one is dropped.
    struct Case {
        int flags;
        const char* expected;
    } cases[] = {
        {LogSplitLines | LogDebuggerEcho, "\ta\r\n\tb\r\n"},
        {LogDebuggerEcho, "\ta\r\n\r\nb\r\n"}, // one entry: indented once, its breaks kept
        {0, "\ta\r\n\r\nb\r\n"},
    };
    for (const Case& c : cases) {
        CDebugLog log("flags.log", folder.path(), c.flags, nullptr, nullptr);
        // Echo to the debugger is switched off, so only the file receives the lines.
        log.setDebuggerEcho(false);
        const std::string path = folder.file("flags.log");
        ASSERT_EQ(log.OpenLog(path.c_str(), false), 0);
        log.EnterThreadLevel();
        log.Log("a\r\n\r\nb");
        log.LeaveThreadLevel();
        log.Close();
        EXPECT_EQ(TestFolder::ReadBytes(path), kStart + c.expected) << c.flags;
    }
    // The log built without flags always splits.
    LogFile file(folder);
    file.log.EnterThreadLevel();
    DebugLog("c\nd");
    file.log.LeaveThreadLevel();
    EXPECT_EQ(file.lines(), "\tc\r\n\td\r\n");
}

TEST(DebugLogWithFlags, StartRules)
{
    TestFolder folder;
    {
        // LogStartNow opens the file in the constructor.
        CDebugLog now("now.log", folder.path(), LogStartNow, nullptr, nullptr);
        EXPECT_TRUE(now.file().isOpen());
    }
    {
        // LogStartOnEnvironment opens only when the environment variable named by the fourth
        // argument is set.
        CDebugLog unset("env.log", folder.path(), LogStartOnEnvironment, "KRV_NO_SUCH_SWITCH", nullptr);
        EXPECT_FALSE(unset.file().isOpen());
        SetEnvironmentVariableW(L"KRV_LOG_SWITCH", L"1");
        CDebugLog set("env.log", folder.path(), LogStartOnEnvironment, "KRV_LOG_SWITCH", nullptr);
        EXPECT_TRUE(set.file().isOpen());
        SetEnvironmentVariableW(L"KRV_LOG_SWITCH", nullptr);
    }
    ThrowawayKey key;
    ASSERT_TRUE(key.created());
    {
        // LogStartOnRegistry stays closed while the key has no Debug value.
        CDebugLog off("reg.log", folder.path(), LogStartOnRegistry, key.path().c_str(), nullptr);
        EXPECT_FALSE(off.file().isOpen());
    }
    const DWORD one = 1;
    // A Debug value of 1 under the key is enough for the log below to open.
    RegSetValueExW(key.key(), L"Debug", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
    CDebugLog on("reg.log", folder.path(), LogStartOnEnvironment | LogStartOnRegistry, key.path().c_str(), nullptr);
    EXPECT_TRUE(on.file().isOpen());
}

TEST(DebugLogWithFlags, StartLoggingCanContinueAFile)
{
    TestFolder folder;
    const std::string path = folder.file("continued.log");
    {
        CDebugLog first;
        // False starts a new file.
        ASSERT_TRUE(first.StartLogging(path.c_str(), false));
        first.Log("one");
    }
    CDebugLog second;
    // True appends after the existing lines, so the file holds one set of start bytes and both
    // lines.
    ASSERT_TRUE(second.StartLogging(path.c_str(), true));
    second.Log("two");
    second.Close();
    EXPECT_EQ(TestFolder::ReadBytes(path), kStart + "one\r\ntwo\r\n");
    // An empty name opens nothing yet still returns true.
    EXPECT_TRUE(second.StartLogging("", false)); // a blank name: nothing to open, not a failure
}

} // namespace
