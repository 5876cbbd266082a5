#include "PluginEnabler.h"
#include "PluginRegistryStatus.h"

#include "ChildProcess.h"
#include "ViewerInstallation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kReaderFolder[] = "C:\\Program Files\\Adobe\\Acrobat Reader DC\\Reader";
const char kAcrobatFolder[] = "C:\\Program Files (x86)\\Adobe\\Acrobat 2017\\Acrobat";
const char kInstallDir[] = "C:\\Program Files\\Korvane\\Lumivex";

// Reader DC (64-bit, associated with .pdf) and Acrobat 2017 (32-bit) in the program folders the
// report searches, the highlighter's 64-bit installation, enabled.
TEST(PluginStatusReport, MatchesTheExpectedReportByteForByte)
{
    RemoveHighlighterStatus();
    ViewerInstallation installation;
    ViewerProduct reader;
    reader.folder = kReaderFolder;
    reader.featureLockDown = true;
    installation.associatePdf(installation.add(reader));
    ViewerProduct acrobat;
    acrobat.product = "Adobe Acrobat";
    acrobat.version = "2017";
    acrobat.folder = kAcrobatFolder;
    acrobat.program = "Acrobat.exe";
    acrobat.view = KEY_WOW64_32KEY;
    acrobat.is64Bit = false;
    installation.add(acrobat);
    WriteFileBytes(std::string(kAcrobatFolder) + "\\ProtectedModeWhitelistConfig.txt", "FILES_ALLOW_ANY = *.abc\r\n");
    installation.recordHighlighter(kInstallDir, true, "1.02.4", 24);
    KrvHitlumePluginEnabler enabler;
    ASSERT_TRUE(enabler.Enable()) << enabler.errorText.str();

    DString report;
    ReportStatus(report);
    const std::string expectedFile = WinePath(KRV_REPORT_CASES "/status-report.txt");
    const std::string expected = ReadFileBytes(expectedFile);
    EXPECT_EQ(std::string(report.str()), expected);
    if (report.str() != expected)
        WriteFileBytes(expectedFile + ".actual", report.str());
}

} // namespace
