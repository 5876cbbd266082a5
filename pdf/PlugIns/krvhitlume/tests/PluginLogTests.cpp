/*
 * Tests the plug-in's debug log. The shared log is named in the temporary folder and stays closed
 * until started, and starting it writes a banner before any message. A deliverable log is started
 * with a fallback between folders, and where each attempt lands is checked.
 */
#include "PluginLog.h"
#include "FileSystem.h"
#include "KnownFolderOverride.h"
#include "PathFunctions.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PluginLog, NamedAfterTheDeliverableAndOpenedWithItsBanner)
{
    CDebugLog& log = PluginDebugLog();
    DString expected;
    GetTempFilePath(expected, "Korvane_HitlumePlugin.log");
    EXPECT_STREQ(log.fileName().str(), expected.str());
    EXPECT_FALSE(log.file().isOpen()); // started only when the options ask for it

    TestFolder folder;
    const std::string path = folder.file("Korvane_HitlumePlugin.log");
    // Started on a file in the test folder, so the bytes written can be read back below.
    ASSERT_TRUE(StartDeliverableLog(log, path.c_str()));
    DebugLog("after the banner");
    // Closed before reading, so everything written is in the file.
    log.Close();
    const std::string bytes = TestFolder::ReadBytes(path);
    const std::string rule(88, '=');
    // The 88-character rule starts at byte 5 of the file, and the later check finds a rule
    // directly before the first logged message.
    EXPECT_EQ(bytes.find(rule), 5u) << bytes;
    EXPECT_NE(bytes.find("\r\nkrvhitlume.api (plugin_log_tests.exe) Windows 64-bit x64 Unicode"), std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("\r\nEnvironment:  Windows "), std::string::npos);
    EXPECT_NE(bytes.find(rule + "\r\nafter the banner\r\n"), std::string::npos);
}

// Both deliverables start their logs this way: the first folder, else the low-integrity
// temporary folder (LocalAppDataLow joined with "Temp"), else no log at all.
TEST(PluginLog, FallsBackToTheLowIntegrityFolderWhenTheFirstCannotBeOpened)
{
    TestFolder folder;
    const std::string low = folder.file("LocalLow");
    ASSERT_TRUE(MakeDirectory(low.c_str()));
    const std::string unwritable = folder.file("missing\\deeper");
    // Where the log must land once the first folder fails: the overridden known folder, then Temp,
    // then the file name.
    const std::string fallback = low + "\\Temp\\Korvane_HitlumePlugin.log";
    struct Case {
        const char* what;
        std::string firstFolder;
        std::string knownFolder;
        bool opened;
        std::string path;
    } cases[] = {
        {"first folder", folder.path(), low, true, folder.file("Korvane_HitlumePlugin.log")},
        {"low-integrity folder", unwritable, low, true, fallback},
        {"relative low-integrity folder", unwritable, "relative", false, ""},
        {"blank low-integrity folder", unwritable, "", false, ""},
    };
    for (const Case& c : cases) {
        // Each case overrides the low-integrity known folder only for its own scope.
        KnownFolderOverride known(c.knownFolder);
        // A fresh log for each case, so an open file cannot carry over from one case to the next.
        CDebugLog log("Korvane_HitlumePlugin.log", "", LogSplitLines, "", nullptr);
        DeliverableLogStart start;
        start.fileName = "Korvane_HitlumePlugin.log";
        start.firstFolder = c.firstFolder.c_str();
        start.bannerText = "banner text";
        start.nameLine = "log name ";
        DString path;
        // path receives the file actually opened; with a relative or blank known folder, nothing
        // is opened.
        EXPECT_EQ(StartDeliverableLogWithFallback(log, start, path), c.opened) << c.what;
        log.Close();
        if (!c.opened) {
            EXPECT_FALSE(log.file().isOpen()) << c.what;
            continue;
        }
        EXPECT_STREQ(path.str(), c.path.c_str()) << c.what;
        const std::string bytes = TestFolder::ReadBytes(c.path);
        const size_t name = bytes.find("log name " + c.path);
        EXPECT_NE(name, std::string::npos) << c.what << "\n" << bytes;
        // The name line, holding the full path, must come before the banner text.
        EXPECT_GT(bytes.find("banner text"), name) << c.what; // the name line comes first
        // Removed so that the next case starts without an old file.
        RemoveFile(c.path.c_str());
    }
    // A relative known folder must not create a file under the working folder either.
    EXPECT_FALSE(FileExists((std::string("relative\\Temp\\Korvane_HitlumePlugin.log")).c_str()));
}

} // namespace
