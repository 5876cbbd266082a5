// The installer's jobs over a fake msiexec: what is run, in which order, with which command line,
// and what the status text says.

#include "FakeMsiexec.h"
#include "FileAssociation.h"
#include "FileSystem.h"
#include "LogCapture.h"
#include "MsiCommandLines.h"
#include "MsiInstaller.h"
#include "MsiLogFile.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// Converts to std::string so results can be compared and printed through gtest.
std::string Narrow(const CString& text)
{
    return DString(text.GetString()).str();
}

CString Wide(const char* text)
{
    return CString(DWString(text).str());
}

// The user's temporary folder, as the installer's logs use it.
std::string TempFolder()
{
    DString folder;
    // An empty name yields the folder itself, which ends in a backslash, as the command-line test
    // expects.
    GetTempFilePath(folder, "");
    return folder.str();
}

std::string RegexQuote(const std::string& text)
{
    // Prefixes each regex metacharacter with a backslash ($& is the whole match), so paths such as
    // "C:\\a.b" match literally.
    return std::regex_replace(text, std::regex(R"([\\^$.|?*+()\[\]{}])"), R"(\$&)");
}

// An installer over folder, the products it found replaced by records of the given versions.
void SetProducts(CMsiInstaller& installer, std::initializer_list<const wchar_t*> versions)
{
    // Drops whatever the constructor found, so the test controls the product list.
    installer.products.deleteAll();
    int n = 0;
    for (const wchar_t* version : versions) {
        auto* record = new CMsiProductInfo;
        installer.products.append(record);
        record->VersionString = version;
        wchar_t code[64];
        // The nth record's code ends in the digit n, which lets tests tell which products were
        // uninstalled.
        swprintf(code, 64, L"{00000000-0000-0000-0000-00000000000%d}", ++n);
        record->ProductCode = code;
    }
}

void MakeFile(const TestFolder& folder, const char* name)
{
    // The content does not matter; only the file's presence is checked.
    TestFolder::WriteBytes(folder.file(name), "package");
}

} // namespace

TEST(MsiLogFile, NeverOpensAnExistingName)
{
    TestFolder folder;
    TestFolder::WriteBytes(folder.file("taken.log"), "planted");
    CMsiLogFile log;
    // create refuses an existing name with ERROR_FILE_EXISTS, keeps the path empty and leaves the
    // file's bytes untouched.
    EXPECT_FALSE(log.create(folder.path(), "taken.log"));
    EXPECT_EQ(log.lastError(), static_cast<uint32>(ERROR_FILE_EXISTS));
    EXPECT_TRUE(log.path().isEmpty());
    EXPECT_EQ(TestFolder::ReadBytes(folder.file("taken.log")), "planted");
    ASSERT_TRUE(log.create(folder.path(), "fresh.log"));
    EXPECT_EQ(std::string(log.path().str()), folder.file("fresh.log"));
    // A new log file is created empty.
    EXPECT_EQ(GetFileSizeByName(log.path().str()), 0);
}

TEST(MsiLogFile, NamesCarryTheTimeAndARandomPart)
{
    TestFolder folder;
    CMsiLogFile first, second;
    // Two logs with the same prefix and time still get different names, through the 16 hex digit
    // random part.
    ASSERT_TRUE(first.createUnique(folder.path(), kMsiInstallLogPrefix, "2026-12-14 23:01:05Z"));
    ASSERT_TRUE(second.createUnique(folder.path(), kMsiInstallLogPrefix, "2026-12-14 23:01:05Z"));
    const std::regex name(RegexQuote(folder.path()) +
                          R"(\\Korvane_krvhitlume_Install_2026-12-14 23_01_05Z_[0-9A-F]{16}\.log)");
    EXPECT_TRUE(std::regex_match(first.path().str(), name)) << first.path().str();
    EXPECT_TRUE(std::regex_match(second.path().str(), name)) << second.path().str();
    EXPECT_STRNE(first.path().str(), second.path().str());
    EXPECT_TRUE(IsExistingFile(first.path().str()));
}

TEST(MsiLogFile, MissingFolderGivesNoFile)
{
    TestFolder folder;
    CMsiLogFile log;
    // A missing folder makes createUnique fail and leaves the path empty.
    EXPECT_FALSE(log.createUnique(folder.file("missing").c_str(), kMsiUninstallLogPrefix, "2026-12-14 23:01:05Z"));
    EXPECT_TRUE(log.path().isEmpty());
}

TEST(MsiexecProgram, IsTakenFromTheSystemFolder)
{
    DString system;
    GetSystemFolder(system);
    system.appendPath("msiexec.exe");
    // Compared ignoring case, because the system folder's casing may differ.
    EXPECT_EQ(_wcsicmp(GetMsiexecPath(), DWString(system.str()).str()), 0) << Narrow(GetMsiexecPath());
}

TEST(MsiexecCommandLines, InstallAndUninstallWriteVerboseLogsInTheTempFolder)
{
    TestFolder folder;
    LogCapture capture(folder);
    // With no codes given, every run returns 0.
    FakeMsiexec msiexec;
    const CString package = Wide(folder.file("KorvaneLumivex64.msi").c_str());
    // The uninstall line still ends in "/qb" with empty extra text, because the uninstall builder
    // adds it itself.
    EXPECT_EQ(Install(package, L"/qb"), 0u);
    EXPECT_EQ(Uninstall(L"{A236CB67-1ADC-4684-A4AC-6ED3FC96F5FB}", L"", false), 0u);
    ASSERT_EQ(msiexec.commandLines.size(), 2u);
    // The temporary folder ends in a backslash.
    const std::string temp = RegexQuote(TempFolder());
    // The log name holds the time with underscores, a Z and the random part.
    const std::string stamp = R"(\d{4}-\d\d-\d\d \d\d_\d\d_\d\dZ_[0-9A-F]{16}\.log)";
    const std::regex install(R"( /i ")" + RegexQuote(Narrow(package)) + R"(" /l\*V ")" + temp +
                             R"(Korvane_krvhitlume_Install_)" + stamp + R"(" /qb)");
    const std::regex uninstall(R"( /x \{A236CB67-1ADC-4684-A4AC-6ED3FC96F5FB\} /l\*v ")" + temp +
                               R"(Korvane_krvhitlume_Uninstall_)" + stamp + R"(" /qb)");
    EXPECT_TRUE(std::regex_match(msiexec.commandLines[0], install)) << msiexec.commandLines[0];
    EXPECT_TRUE(std::regex_match(msiexec.commandLines[1], uninstall)) << msiexec.commandLines[1];
    // The command line is logged once and a return value once for each run.
    EXPECT_EQ(capture.count("Command-line: " + msiexec.commandLines[0]), 1);
    EXPECT_EQ(capture.count("Return value: 0"), 2);
}

TEST(MsiInstallerJobs, UpgradeWithoutPackageUninstallsNothing)
{
    TestFolder folder;
    FakeMsiexec msiexec;
    CMsiInstaller installer(Wide(folder.path()));
    // With no package file, CanUpgrade is false; Upgrade still returns true but runs nothing,
    // reports "Installer not found" and leaves the products and the busy flag alone.
    SetProducts(installer, {L"1.20.1053"});
    EXPECT_FALSE(installer.CanUpgrade());
    ASSERT_TRUE(installer.Upgrade());
    EXPECT_TRUE(msiexec.commandLines.empty());
    EXPECT_STREQ(installer.statusText.get().str(), "Upgrading to newer version...\r\nInstaller not found\r\n");
    EXPECT_EQ(installer.products.count(), 1);
    EXPECT_FALSE(installer.IsBusy());
}

TEST(MsiInstallerJobs, UpgradeUninstallsVersionsUpToItsOwnThenInstalls)
{
    TestFolder folder;
    MakeFile(folder, "KorvaneLumivex64.msi");
    // The codes are used in order: the first uninstall gets 1603, the second gets 0 and the
    // install gets 3010.
    FakeMsiexec msiexec({1603, 0, 3010});
    CMsiInstaller installer(Wide(folder.path()));
    EXPECT_EQ(Narrow(installer.msiPath), folder.file("KorvaneLumivex64.msi"));
    installer.SetExtraArguments("/qb");
    // 1.21.0 is above the package's own version, so it is kept; the other two are uninstalled in
    // list order, as codes 1 and 3. A failed uninstall does not stop the install, and the
    // install's 3010 sets restartNeeded.
    SetProducts(installer, {L"1.20.1053", L"1.21.0", L"1.20"});
    ASSERT_TRUE(installer.Upgrade());
    ASSERT_EQ(msiexec.commandLines.size(), 3u);
    EXPECT_NE(msiexec.commandLines[0].find(" /x {00000000-0000-0000-0000-000000000001} "), std::string::npos);
    EXPECT_NE(msiexec.commandLines[1].find(" /x {00000000-0000-0000-0000-000000000003} "), std::string::npos);
    EXPECT_NE(msiexec.commandLines[2].find(" /i \"" + folder.file("KorvaneLumivex64.msi") + "\""), std::string::npos);
    EXPECT_NE(msiexec.commandLines[2].find("\" /qb"), std::string::npos);
    EXPECT_STREQ(installer.statusText.get().str(),
                 "Upgrading to newer version...\r\n"
                 "Uninstalling version 1.20.1053\r\n"
                 "   Uninstall error: 1603\r\n"
                 "Uninstalling version 1.20\r\n"
                 "OK\r\n"
                 "Installing new version...\r\n"
                 "Installation complete. A restart of Windows is needed to finish.\r\n");
    EXPECT_TRUE(installer.restartNeeded.load());
    EXPECT_FALSE(installer.IsBusy());
}

TEST(MsiInstallerJobs, PackageChoiceFollowsPresenceThenViewerBitness)
{
    TestFolder folder;
    LogCapture capture(folder);
    MakeFile(folder, "KorvaneLumivex64.msi");
    // Only the 64-bit package is present, so it is chosen even with a 32-bit viewer; once both are
    // present, the cached bitness decides.
    SetAssociatedAdobeVersionBits(32);
    EXPECT_EQ(Narrow(GetMsiToInstall(Wide(folder.path()))), "KorvaneLumivex64.msi");
    EXPECT_EQ(capture.count("Only 64-bit installer is present"), 1);
    MakeFile(folder, "KorvaneLumivex.msi");
    EXPECT_EQ(Narrow(GetMsiToInstall(Wide(folder.path()))), "KorvaneLumivex.msi");
    SetAssociatedAdobeVersionBits(64);
    EXPECT_EQ(Narrow(GetMsiToInstall(Wide(folder.path()))), "KorvaneLumivex64.msi");
}

TEST(MsiInstallerJobs, UninstallAllRemovesEveryVersion)
{
    TestFolder folder;
    // Only the second run asks for a restart, yet restartNeeded ends up set.
    FakeMsiexec msiexec({0, 1641});
    CMsiInstaller installer(Wide(folder.path()));
    SetProducts(installer, {L"1.21.0", L"1.20.1053"});
    ASSERT_TRUE(installer.UninstallAll());
    EXPECT_EQ(msiexec.commandLines.size(), 2u);
    EXPECT_STREQ(installer.statusText.get().str(),
                 "Uninstalling...\r\n"
                 "Uninstalling version 1.21.0\r\nOK\r\n"
                 "Uninstalling version 1.20.1053\r\nOK. A restart of Windows is needed to finish.\r\n"
                 "Uninstalling...Done\r\n");
    EXPECT_TRUE(installer.restartNeeded.load());
}

TEST(MsiInstallerJobs, AJobWhileBusyIsRefused)
{
    TestFolder folder;
    MakeFile(folder, "KorvaneLumivex.msi");
    FakeMsiexec msiexec;
    CMsiInstaller installer(Wide(folder.path()));
    // BeginJob marks the installer busy. While it is busy, every start and every synchronous job
    // is refused without running anything or touching the status. EndJob clears the flag, so
    // CanUpgrade is true again because the package is present.
    ASSERT_TRUE(installer.BeginJob());
    installer.AppendStatusLine("running");
    EXPECT_FALSE(installer.CanUpgrade());
    EXPECT_FALSE(installer.StartUpgrade());
    EXPECT_FALSE(installer.StartUninstall());
    EXPECT_FALSE(installer.Upgrade());
    EXPECT_FALSE(installer.UninstallAll());
    EXPECT_TRUE(installer.IsBusy());
    EXPECT_TRUE(msiexec.commandLines.empty());
    EXPECT_STREQ(installer.statusText.get().str(), "running\r\n");
    installer.EndJob();
    EXPECT_TRUE(installer.CanUpgrade());
}

TEST(MsiInstallerJobs, AThreadThatCannotStartClearsBusy)
{
    TestFolder folder;
    LogCapture capture(folder);
    FakeMsiexec msiexec;
    CMsiInstaller installer(Wide(folder.path()));
    // A starter that fails makes StartUninstall clear busy itself, log the reason and set a
    // one-line status.
    installer.threadStarter = [](CThreadBase&) { return false; };
    EXPECT_FALSE(installer.StartUninstall());
    EXPECT_FALSE(installer.IsBusy());
    EXPECT_EQ(capture.count("Unable to start the installer's thread for uninstall"), 1);
    EXPECT_STREQ(installer.statusText.get().str(), "Unable to start the installer.\r\n");
}

TEST(MsiInstallerJobs, WorkerJobsRunAndEndIdle)
{
    TestFolder folder;
    MakeFile(folder, "KorvaneLumivex.msi");
    FakeMsiexec msiexec;
    CMsiInstaller installer(Wide(folder.path()));
    SetProducts(installer, {L"1.20.1053"});
    ASSERT_TRUE(installer.StartUninstall());
    // These jobs run on the real worker thread, and the test waits with a bound of 30000.
    ASSERT_TRUE(installer.WaitForJob(30000));
    EXPECT_FALSE(installer.IsBusy());
    EXPECT_STREQ(installer.statusText.get().str(), "Uninstalling version 1.20.1053\r\nOK\r\n");

    installer.SetExtraArguments("/qb");
    ASSERT_TRUE(installer.StartUpgrade());
    ASSERT_TRUE(installer.WaitForJob(30000));
    EXPECT_FALSE(installer.IsBusy());
    // The upgrade's status holds none of the uninstall's lines and shows no uninstall step, so
    // each job writes its status afresh.
    EXPECT_STREQ(installer.statusText.get().str(),
                 "Upgrading to newer version...\r\nInstalling new version...\r\nInstallation complete.\r\n");
    ASSERT_EQ(msiexec.commandLines.size(), 2u);
}
