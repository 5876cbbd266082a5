#include "PluginEnabler.h"
#include "PluginRegistryStatus.h"

#include "ChildProcess.h"
#include "ViewerInstallation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kInstallDir[] = "C:\\Program Files\\Korvane\\Lumivex";

// Reader DC (64-bit, associated with .pdf) and Acrobat 2017 (32-bit) in the program folders the
// report searches, the highlighter's 64-bit installation, enabled.
TEST(PluginStatusReport, MatchesTheExpectedReportByteForByte)
{
    RemoveHighlighterStatus();
    ViewerInstallation installation;
    InstallReportViewers(installation);
    installation.recordHighlighter(kInstallDir, true, "1.02.4", 24);
    KrvHitlumePluginEnabler enabler;
    ASSERT_TRUE(enabler.Enable()) << enabler.errorText.str();

    DString report;
    ReportStatus(report);
    const std::string expectedFile = WinePath(KRV_REPORT_CASES "/status-report.txt");
    const std::string expected = ReadFileBytes(expectedFile);
    EXPECT_EQ(std::string(report.str()), expected) << "the report written is " KRV_REPORT_ACTUAL;
    if (report.str() != expected)
        WriteFileBytes(WinePath(KRV_REPORT_ACTUAL), report.str());
}

} // namespace
