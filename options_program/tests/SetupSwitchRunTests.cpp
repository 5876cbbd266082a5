// "/autosetup" and "/remove" run as users run them: the options program copied into a folder
// of its own, with or without the packages beside it, over the prefix's installed products.

#include "ChildProcess.h"
#include "DWString.h"
#include "MsiInstaller.h"
#include "TestFolder.h"
#include "ViewerInstallation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool CopyInto(const TestFolder& folder, const std::string& source, const char* name)
{
    return CopyFileW(DWString(WinePath(source.c_str()).c_str()).str(), DWString(folder.file(name).c_str()).str(), FALSE) != FALSE;
}

std::string InstalledVersions()
{
    CMsiInstaller installer(L"");
    return installer.installedVersionsText.get().str();
}

ChildRun RunCopiedProgram(const TestFolder& folder, const char* arguments)
{
    return RunChildProcess("\"" + folder.file("krvpdfcfg.exe") + "\" " + arguments, folder.path());
}

TEST(SetupSwitches, AutoSetupInstallsThePackageBesideTheProgramAndRemoveTakesItAway)
{
    CMsiInstaller(L"").UninstallAll();
    TestFolder folder;
    ASSERT_TRUE(CopyInto(folder, KRV_OPTIONS_PROGRAM, "krvpdfcfg.exe"));
    ASSERT_TRUE(CopyInto(folder, KRV_PACKAGE_FOLDER "/KorvaneLumivex.msi", "KorvaneLumivex.msi"));
    ASSERT_TRUE(CopyInto(folder, KRV_PACKAGE_FOLDER "/KorvaneLumivex64.msi", "KorvaneLumivex64.msi"));

    const ChildRun setup = RunCopiedProgram(folder, "/autosetup");
    EXPECT_EQ(setup.exitCode, 0) << setup.output;
    EXPECT_EQ(InstalledVersions(), "1.20.1053");
    const std::string setupLog = TestFolder::ReadBytes(folder.file("Korvane_krvpdfcfg_autosetup_64.log"));
    EXPECT_NE(setupLog.find("Starting auto upgrade..."), std::string::npos) << setupLog;
    EXPECT_NE(setupLog.find("Installation complete."), std::string::npos) << setupLog;
    EXPECT_NE(setupLog.find("OnClose - closing"), std::string::npos) << setupLog;

    const ChildRun remove = RunCopiedProgram(folder, "/remove");
    EXPECT_EQ(remove.exitCode, 0) << remove.output;
    EXPECT_EQ(InstalledVersions(), "Not installed");
    const std::string removeLog = TestFolder::ReadBytes(folder.file("Korvane_krvpdfcfg_remove_64.log"));
    EXPECT_NE(removeLog.find("Uninstalling...Done"), std::string::npos) << removeLog;
}

TEST(SetupSwitches, AutoSetupWithoutAPackageKeepsTheInstalledVersionAndFails)
{
    CMsiInstaller(L"").UninstallAll();
    TestFolder packages;
    ASSERT_TRUE(CopyInto(packages, KRV_PACKAGE_FOLDER "/KorvaneLumivex64.msi", "KorvaneLumivex64.msi"));
    CMsiInstaller first(DWString(packages.path()).str());
    first.SetExtraArguments("/qn");
    ASSERT_TRUE(first.Upgrade());
    ASSERT_EQ(InstalledVersions(), "1.20.1053");

    TestFolder folder;
    ASSERT_TRUE(CopyInto(folder, KRV_OPTIONS_PROGRAM, "krvpdfcfg.exe"));
    const ChildRun setup = RunCopiedProgram(folder, "/autosetup");
    EXPECT_EQ(setup.exitCode, 1) << setup.output;
    EXPECT_EQ(InstalledVersions(), "1.20.1053");
    const std::string log = TestFolder::ReadBytes(folder.file("Korvane_krvpdfcfg_autosetup_64.log"));
    EXPECT_NE(log.find("Installer not found"), std::string::npos) << log;

    EXPECT_TRUE(CMsiInstaller(L"").UninstallAll());
    EXPECT_EQ(InstalledVersions(), "Not installed");
}

TEST(SetupSwitches, AnUpgradeByAutoSetupKeepsThePluginEnabledWithTheNewCopy)
{
    CMsiInstaller(L"").UninstallAll();
    PackageTestViewer viewer;
    ASSERT_EQ(Install(CString(DWString(WinePath(KRV_PACKAGE_FOLDER "/KorvaneLumivex64.msi").c_str()).str()), L"/qn"), 0u);
    ExpectEnabledWithTheInstalledPlugin(viewer);
    // A copy left over from the old version would now show by its time.
    SetModifiedFrom(viewer.PluginCopy(), viewer.PluginCopy(), -86400);

    TestFolder folder;
    ASSERT_TRUE(CopyInto(folder, KRV_OPTIONS_PROGRAM, "krvpdfcfg.exe"));
    ASSERT_TRUE(CopyInto(folder, KRV_NEXT_PACKAGE_FOLDER "/KorvaneLumivex64.msi", "KorvaneLumivex64.msi"));
    const ChildRun setup = RunCopiedProgram(folder, "/autosetup");
    EXPECT_EQ(setup.exitCode, 0) << setup.output;
    EXPECT_EQ(InstalledVersions(), "1.21.0");
    ExpectEnabledWithTheInstalledPlugin(viewer);

    EXPECT_TRUE(CMsiInstaller(L"").UninstallAll());
    EXPECT_FALSE(PathExists(viewer.PluginCopy()));
}

} // namespace
