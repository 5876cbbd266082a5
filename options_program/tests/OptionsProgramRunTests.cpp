// The options program run as its users run it, over the stand-in viewer installed in the
// build's wine prefix: each switch's effect, its log and its exit code.

#include "ChildProcess.h"
#include "DString.h"
#include "ViewerInstallation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kInstallDir[] = "C:\\Program Files\\Korvane\\Lumivex";
const std::string kReaderPlugin = std::string(kReportReaderFolder) + "\\plug_ins\\krvhitlume.api";

// A temporary folder of the test's own for the program's logs.
class LogFolder {
public:
    LogFolder()
    {
        wchar_t temp[MAX_PATH] = L"";
        GetTempPathW(MAX_PATH, temp);
        DString base;
        base.assignWide(temp);
        path_ = std::string(base.str()) + "krvpdfcfg-run-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~LogFolder()
    {
        std::string command = "cmd /c rd /s /q \"" + path_ + "\"";
        RunChildProcess(command);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

ChildRun RunOptionsProgram(const std::string& arguments, const LogFolder& logs)
{
    return RunChildProcess("\"" + WinePath(KRV_OPTIONS_PROGRAM) + "\" " + arguments, logs.path());
}

TEST(OptionsProgramSwitches, EnableReportDisableOnTheInstalledViewer)
{
    RemoveHighlighterStatus();
    ViewerInstallation installation;
    InstallReportViewers(installation);
    installation.recordHighlighter(kInstallDir, true, "1.02.4", 24);
    LogFolder logs;

    ChildRun enable = RunOptionsProgram("/ENABLE", logs);
    EXPECT_EQ(enable.exitCode, 0) << enable.output;
    EXPECT_TRUE(PathExists(kReaderPlugin));
    const std::string enableLog = ReadFileBytes(logs.file("Korvane_krvpdfcfg_ENABLE_64.log"));
    EXPECT_NE(enableLog.find("Command-line options: /ENABLE"), std::string::npos) << enableLog;
    EXPECT_NE(enableLog.find("Startup folder: "), std::string::npos);
    EXPECT_NE(enableLog.find("Exit code: 0"), std::string::npos);

    // The report goes to the named file; "/report" takes no switch as its file name.
    const std::string reportFile = logs.file("report.txt");
    ChildRun report = RunOptionsProgram("/report \"" + reportFile + "\"", logs);
    EXPECT_EQ(report.exitCode, 0) << report.output;
    const std::string expected = ReadFileBytes(WinePath(KRV_REPORT_CASES "/status-report.txt"));
    EXPECT_EQ(ReadFileBytes(reportFile), expected);

    ChildRun disable = RunOptionsProgram("/disable", logs);
    EXPECT_EQ(disable.exitCode, 0) << disable.output;
    EXPECT_FALSE(PathExists(kReaderPlugin));
    EXPECT_TRUE(PathExists(logs.file("Korvane_krvpdfcfg_disable_64.log")));
}

TEST(OptionsProgramSwitches, FailedJobsAndMissingSwitchesGiveNonZeroExitCodes)
{
    RemoveHighlighterStatus();
    ViewerInstallation installation;
    InstallReportViewers(installation);
    // No installation record and no plug-in beside the program: nothing to copy.
    LogFolder logs;

    ChildRun enable = RunOptionsProgram("/enable", logs);
    EXPECT_EQ(enable.exitCode, 1) << enable.output;
    EXPECT_FALSE(PathExists(kReaderPlugin));

    // Nothing installed: nothing left to remove.
    ChildRun remove = RunOptionsProgram("/remove", logs);
    EXPECT_EQ(remove.exitCode, 0) << remove.output;
    EXPECT_NE(ReadFileBytes(logs.file("Korvane_krvpdfcfg_remove_64.log")).find("Uninstalling..."), std::string::npos);

    // A command line far longer than a file name still gets its log.
    ChildRun longLine = RunOptionsProgram("/remove " + std::string(400, 'x'), logs);
    EXPECT_EQ(longLine.exitCode, 0) << longLine.output;
    EXPECT_TRUE(PathExists(logs.file("Korvane_krvpdfcfg_remove " + std::string(73, 'x') + "_64.log")));

    // A password on the command line reaches neither the log's name nor its lines.
    ChildRun withUrl = RunOptionsProgram("/remove http://user:secret@127.0.0.1/", logs);
    EXPECT_EQ(withUrl.exitCode, 0) << withUrl.output;
    const std::string urlLog = ReadFileBytes(logs.file("Korvane_krvpdfcfg_remove http___________@127.0.0.1__64.log"));
    EXPECT_NE(urlLog.find("Command-line options: /remove http://********@127.0.0.1/"), std::string::npos) << urlLog;
    EXPECT_EQ(urlLog.find("secret"), std::string::npos);

    // A report file name that is a URL with a password cannot be written; its log line masks it.
    ChildRun urlReport = RunOptionsProgram("/report http://user:secret@127.0.0.1/r.txt", logs);
    EXPECT_EQ(urlReport.exitCode, 1) << urlReport.output;
    const std::string reportLog =
        ReadFileBytes(logs.file("Korvane_krvpdfcfg_report http___________@127.0.0.1_r.txt_64.log"));
    EXPECT_NE(reportLog.find("Status report not written: http://********@127.0.0.1/r.txt"), std::string::npos)
        << reportLog;
    EXPECT_EQ(reportLog.find("secret"), std::string::npos) << reportLog;
}

} // namespace
