#include "PluginLog.h"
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
    ASSERT_TRUE(StartDeliverableLog(log, path.c_str()));
    DebugLog("after the banner");
    log.Close();
    const std::string bytes = TestFolder::ReadBytes(path);
    const std::string rule(88, '=');
    EXPECT_EQ(bytes.find(rule), 5u) << bytes;
    EXPECT_NE(bytes.find("\r\nkrvhitlume.api (plugin_log_tests.exe) Windows 64-bit x64 Unicode"), std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("\r\nEnvironment:  Windows "), std::string::npos);
    EXPECT_NE(bytes.find(rule + "\r\nafter the banner\r\n"), std::string::npos);
}

} // namespace
