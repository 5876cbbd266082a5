// The real packages of the build, installed, upgraded and removed by the prefix's msiexec.

#include "BhoIdentity.h"
#include "ChildProcess.h"
#include "DRegistryKey.h"
#include "FileAssociation.h"
#include "FileSystem.h"
#include "LogCapture.h"
#include "MsiInstaller.h"
#include "PluginEnabler.h"
#include "PluginRegistryStatus.h"
#include "TestFolder.h"
#include "UniqueHandle.h"
#include "ViewerInstallation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char kStatusKey[] = "Software\\Korvane Corp.\\Korvane\\PlugIns\\krvhitlume.api";

std::string Narrow(const CString& text)
{
    return DString(text.GetString()).str();
}

CString Package(const char* folder, const char* name)
{
    DString path(folder);
    path.appendPath(name);
    return CString(DWString(path.str()).str());
}

std::string InstalledVersions()
{
    CMsiInstaller installer(L"");
    return installer.installedVersionsText.get().str();
}

struct StatusValues {
    bool present = false;
    std::string installDir;
    std::string version;
    uint32 is64Bit = 99;
};

StatusValues ReadStatus(bool view64)
{
    StatusValues values;
    DRegistryKey key;
    const int opened = view64 ? key.open64(HKEY_LOCAL_MACHINE, kStatusKey) : key.open32(HKEY_LOCAL_MACHINE, kStatusKey);
    if (opened != 0)
        return values;
    DString text;
    values.present = key.readString("InstallDir", text) == 0;
    values.installDir = text.str();
    key.readString("Version", text);
    values.version = text.str();
    key.readDword("Is64Bit", &values.is64Bit);
    return values;
}

bool MachineKeyExists(const std::string& path, REGSAM view)
{
    DRegistryKey key;
    return (view == KEY_WOW64_32KEY ? key.open32(HKEY_LOCAL_MACHINE, path.c_str())
                                    : key.open64(HKEY_LOCAL_MACHINE, path.c_str())) == 0;
}

std::string BrowserHelperClassKey()
{
    return std::string("Software\\Classes\\CLSID\\") + DString(kBhoClsidText).str();
}

std::string BrowserHelperKey()
{
    return std::string("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\") +
           DString(kBhoClsidText).str();
}

// The verbose log of the last install the captured log tells of.
std::string InstallLogPath(const LogCapture& capture)
{
    std::string path;
    for (const std::string& line : capture.lines) {
        const size_t at = line.find("/l*V \"");
        if (at != std::string::npos)
            path = line.substr(at + 6, line.find('"', at + 6) - at - 6);
    }
    return path;
}

// The custom actions named Rollback* that an msiexec log shows started after the last start of
// the action after, in their order.
std::vector<std::string> RollbackActionsStartedAfter(const std::string& log, const std::string& after)
{
    const std::string start = "Action start ";
    std::vector<std::string> names;
    size_t at = 0;
    while ((at = log.find(start, at)) != std::string::npos) {
        const size_t name = log.find(": ", at) + 2;
        at = log.find('.', name);
        const std::string action = log.substr(name, at - name);
        if (action == after)
            names.clear();
        else if (action.compare(0, 8, "Rollback") == 0)
            names.push_back(action);
    }
    return names;
}

// Every related product removed before and after each test.
class MsiPackages : public ::testing::Test {
protected:
    void SetUp() override { RemoveAll(); }
    void TearDown() override { RemoveAll(); }
    static void RemoveAll()
    {
        CMsiInstaller installer(L"");
        if (installer.products.count() > 0)
            installer.UninstallAll();
        ASSERT_EQ(installer.products.count(), 0);
    }
};

} // namespace

TEST_F(MsiPackages, InstallUpgradeAndRemoveThe64BitPackage)
{
    TestFolder folder;
    LogCapture capture(folder);
    SetAssociatedAdobeVersionBits(64);

    const CString first = Package(KRV_PACKAGE_FOLDER, "KorvaneLumivex64.msi");
    ASSERT_EQ(Install(first, L"/qn"), 0u);
    CMsiProductInfo record;
    ASSERT_TRUE(record.FindByUpgradeCode(kPackageUpgradeCode));
    EXPECT_EQ(Narrow(record.VersionString), "1.20.1053");
    EXPECT_EQ(Narrow(record.ProductCode), "{A236CB67-1ADC-4684-A4AC-6ED3FC96F5FB}");
    EXPECT_EQ(Narrow(record.InstalledProductName), "Korvane Lumivex");
    StatusValues status = ReadStatus(true);
    ASSERT_TRUE(status.present);
    EXPECT_EQ(status.version, "1.20.1053");
    EXPECT_EQ(status.is64Bit, 1u);
    DString plugin(status.installDir.c_str());
    plugin.appendPath("krvhitlume.api");
    EXPECT_TRUE(IsExistingFile(plugin.str())) << plugin.str();
    // The plug-in's status record reads what the package wrote.
    KrvHitlumePluginRegistryStatus record64;
    ASSERT_TRUE(record64.Read64(false));
    EXPECT_TRUE(record64.IsInstalled());
    EXPECT_TRUE(record64.Is64Bit);
    EXPECT_EQ(record64.ArVersion, 25u);
    EXPECT_STREQ(DString(record64.Version.str()).str(), "1.20.1053");
    EXPECT_TRUE(IsExistingFile(DString(record64.pluginSourcePath.str()).str()));
    KrvHitlumePluginEnabler enabler;
    EXPECT_TRUE(IsExistingFile(DString(enabler.optionsProgramPath.str()).str()))
        << DString(enabler.optionsProgramPath.str()).str();

    // msiexec wrote its verbose log into the file the installer made for it.
    const std::string logPath = InstallLogPath(capture);
    ASSERT_FALSE(logPath.empty());
    EXPECT_GT(GetFileSizeByName(logPath.c_str()), 0) << logPath;
    RemoveFile(logPath.c_str());

    CMsiInstaller installer(DWString(KRV_NEXT_PACKAGE_FOLDER).str());
    EXPECT_STREQ(installer.installedVersionsText.get().str(), "1.20.1053");
    EXPECT_TRUE(installer.CanUninstall());
    installer.SetExtraArguments("/qb");
    ASSERT_TRUE(installer.Upgrade());
    EXPECT_STREQ(installer.statusText.get().str(),
                 "Upgrading to newer version...\r\n"
                 "Uninstalling version 1.20.1053\r\nOK\r\n"
                 "Installing new version...\r\nInstallation complete.\r\n");
    EXPECT_STREQ(installer.installedVersionsText.get().str(), "1.21.0");
    EXPECT_TRUE(installer.UpgradeLeftOwnVersionOrNewer());
    EXPECT_EQ(ReadStatus(true).version, "1.21.0");

    ASSERT_TRUE(installer.UninstallAll());
    EXPECT_STREQ(installer.installedVersionsText.get().str(), "Not installed");
    EXPECT_FALSE(installer.CanUninstall());
    EXPECT_FALSE(ReadStatus(true).present);
}

TEST_F(MsiPackages, AutomaticUpgradeWithoutPackageKeepsTheInstalledVersion)
{
    TestFolder empty;
    ASSERT_EQ(Install(Package(KRV_PACKAGE_FOLDER, "KorvaneLumivex64.msi"), L"/qn"), 0u);
    CMsiInstaller installer(DWString(empty.path()).str());
    installer.SetExtraArguments("/qb");
    ASSERT_TRUE(installer.StartUpgrade());
    ASSERT_TRUE(installer.WaitForJob(120000));
    EXPECT_STREQ(installer.statusText.get().str(), "Upgrading to newer version...\r\nInstaller not found\r\n");
    EXPECT_EQ(InstalledVersions(), "1.20.1053");
    EXPECT_FALSE(installer.UpgradeLeftOwnVersionOrNewer());
}

TEST_F(MsiPackages, The32BitPackageAndANewerInstalledVersionThatIsKept)
{
    SetAssociatedAdobeVersionBits(32);
    // The newer version of the 32-bit package, as a worker-thread upgrade installs it.
    CMsiInstaller next(DWString(KRV_NEXT_PACKAGE_FOLDER).str());
    EXPECT_EQ(Narrow(next.msiPath), Narrow(Package(KRV_NEXT_PACKAGE_FOLDER, "KorvaneLumivex.msi")));
    next.SetExtraArguments("/qb");
    ASSERT_TRUE(next.StartUpgrade());
    ASSERT_TRUE(next.WaitForJob(120000));
    EXPECT_STREQ(next.statusText.get().str(),
                 "Upgrading to newer version...\r\nInstalling new version...\r\nInstallation complete.\r\n");
    const StatusValues status = ReadStatus(false);
    ASSERT_TRUE(status.present);
    EXPECT_EQ(status.is64Bit, 0u);
    EXPECT_EQ(status.version, "1.21.0");
    // A 32-bit product: its files in the 32-bit program files folder, its record in the 32-bit
    // view only, and the status read finds it there.
    EXPECT_EQ(status.installDir, "C:\\Program Files (x86)\\Korvane\\Lumivex\\");
    for (const char* file : {"krvhitlume.api", "krvhitlume_bho.dll", "krvpdfcfg.exe"}) {
        DString path(status.installDir.c_str());
        path.appendPath(file);
        EXPECT_TRUE(IsExistingFile(path.str())) << path.str();
    }
    EXPECT_FALSE(ReadStatus(true).present);
    KrvHitlumePluginRegistryStatus record;
    ASSERT_TRUE(record.Read(false));
    EXPECT_TRUE(record.IsInstalled());
    EXPECT_FALSE(record.Is64Bit);
    EXPECT_STREQ(DString(record.Version.str()).str(), "1.21.0");
    EXPECT_EQ(record.ArVersion, 25u);

    // This program's own version is older: the installed 1.21.0 stays, and the package
    // refuses to go over it.
    CMsiInstaller current(DWString(KRV_PACKAGE_FOLDER).str());
    current.SetExtraArguments("/qn");
    ASSERT_TRUE(current.Upgrade());
    const std::string text = current.statusText.get().str();
    EXPECT_EQ(text.find("Uninstalling version"), std::string::npos) << text;
    EXPECT_NE(text.find("Installation error: "), std::string::npos) << text;
    EXPECT_STREQ(current.installedVersionsText.get().str(), "1.21.0");
    // A newer version is what the upgrade asks for: it succeeded.
    EXPECT_TRUE(current.UpgradeLeftOwnVersionOrNewer());
}

TEST_F(MsiPackages, InstallEnablesAndAnUpgradeByMsiexecReplacesTheViewersCopy)
{
    PackageTestViewer viewer;
    ASSERT_EQ(Install(Package(KRV_PACKAGE_FOLDER, "KorvaneLumivex64.msi"), L"/qn"), 0u);
    ExpectEnabledWithTheInstalledPlugin(viewer);
    EXPECT_TRUE(MachineKeyExists(BrowserHelperClassKey(), KEY_WOW64_64KEY));
    EXPECT_TRUE(MachineKeyExists(BrowserHelperKey(), KEY_WOW64_64KEY));
    // A copy left over from the old version would now show by its time.
    SetModifiedFrom(viewer.PluginCopy(), viewer.PluginCopy(), -86400);

    ASSERT_EQ(Install(Package(KRV_NEXT_PACKAGE_FOLDER, "KorvaneLumivex64.msi"), L"/qn"), 0u);
    EXPECT_EQ(InstalledVersions(), "1.21.0");
    EXPECT_EQ(ReadStatus(true).version, "1.21.0");
    ExpectEnabledWithTheInstalledPlugin(viewer);
}

TEST_F(MsiPackages, UninstallByMsiexecLeavesNothingOfTheProduct)
{
    PackageTestViewer viewer;
    ASSERT_EQ(Install(Package(KRV_PACKAGE_FOLDER, "KorvaneLumivex64.msi"), L"/qn"), 0u);
    ASSERT_TRUE(PathExists(viewer.PluginCopy()));
    ASSERT_TRUE(PathExists(viewer.Whitelist()));
    ASSERT_EQ(PolicyFlag("Acrobat Reader", "DC"), 1);
    ASSERT_EQ(UserAgentTag(), 1);
    const StatusValues status = ReadStatus(true);
    ASSERT_TRUE(PathExists(status.installDir));

    CMsiProductInfo record;
    ASSERT_TRUE(record.FindByUpgradeCode(kPackageUpgradeCode));
    ASSERT_EQ(Uninstall(record.ProductCode, L"", false), 0u);
    EXPECT_EQ(InstalledVersions(), "Not installed");
    EXPECT_FALSE(PathExists(viewer.PluginCopy()));
    EXPECT_FALSE(PathExists(viewer.Whitelist()));
    EXPECT_EQ(PolicyFlag("Acrobat Reader", "DC"), 0);
    EXPECT_EQ(UserAgentTag(), -1);
    EXPECT_FALSE(PathExists(status.installDir));
    EXPECT_FALSE(PathExists("C:\\Program Files\\Korvane"));
    for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        EXPECT_FALSE(MachineKeyExists("Software\\Korvane Corp.", view));
        EXPECT_FALSE(MachineKeyExists(BrowserHelperClassKey(), view));
        EXPECT_FALSE(MachineKeyExists(BrowserHelperKey(), view));
        EXPECT_FALSE(MachineKeyExists("Software\\Classes\\krvhitlume_cfg.Application", view));
    }
}

TEST_F(MsiPackages, AFailedEnableKeepsTheInstallation)
{
    PackageTestViewer viewer;
    // An older copy held open without sharing: the enabler cannot replace it and fails.
    WriteFileBytes(viewer.PluginCopy(), "old copy");
    SetModifiedFrom(viewer.PluginCopy(), WinePath(ViewerInstallation::PluginFile().c_str()), -86400);
    UniqueFileHandle lock(CreateFileW(DWString(viewer.PluginCopy().c_str()).str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    ASSERT_EQ(Install(Package(KRV_PACKAGE_FOLDER, "KorvaneLumivex64.msi"), L"/qn"), 0u);
    lock.reset();
    EXPECT_EQ(InstalledVersions(), "1.20.1053");
    EXPECT_TRUE(ReadStatus(true).present);
    EXPECT_EQ(ReadFileBytes(viewer.PluginCopy()), "old copy");
}

TEST_F(MsiPackages, AFailedInstallRunsItsRollbackSteps)
{
    TestFolder folder;
    LogCapture capture(folder);
    const CString package = Package(KRV_PACKAGE_FOLDER, "KorvaneLumivex64.msi");
    {
        PackageTestViewer viewer;
        // A test build of the package whose install fails at its end, after every step.
        EXPECT_NE(Install(Package(KRV_FAILING_PACKAGE_FOLDER, "KorvaneLumivex64.msi"), L"/qn"), 0u);
        EXPECT_EQ(InstalledVersions(), "Not installed");
        EXPECT_FALSE(ReadStatus(true).present);
        EXPECT_FALSE(PathExists("C:\\Program Files\\Korvane"));
        // After the failure the steps are taken back, backwards. wine takes the files and the
        // status record back first, so there /disable and /unregserver find no program, and the
        // browser helper no longer unregisters: the viewer keeps its copy.
        const std::string log = InstallLogPath(capture);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(RollbackActionsStartedAfter(ReadFileBytes(log), "FailInstall"),
                  (std::vector<std::string> {"RollbackEnablePlugin", "RollbackEnablePluginRegistration",
                                             "RollbackRegisterBrowserHelper"}));
        RemoveFile(log.c_str());
    }
    // What wine left: an install and an uninstall of the package take it away.
    ASSERT_EQ(Install(package, L"/qn"), 0u);
    CMsiProductInfo record;
    ASSERT_TRUE(record.FindByUpgradeCode(kPackageUpgradeCode));
    EXPECT_EQ(Uninstall(record.ProductCode, L"", false), 0u);
    EXPECT_FALSE(MachineKeyExists(BrowserHelperKey(), KEY_WOW64_64KEY));
}

TEST_F(MsiPackages, ARepairEnablesThePluginAgain)
{
    PackageTestViewer viewer;
    const CString package = Package(KRV_PACKAGE_FOLDER, "KorvaneLumivex64.msi");
    ASSERT_EQ(Install(package, L"/qn"), 0u);
    ASSERT_TRUE(RemoveFile(viewer.PluginCopy().c_str()));
    ASSERT_EQ(Install(package, L"REINSTALL=ALL /qn"), 0u);
    EXPECT_EQ(InstalledVersions(), "1.20.1053");
    ASSERT_TRUE(PathExists(viewer.PluginCopy()));
    ExpectEnabledWithTheInstalledPlugin(viewer);
}
