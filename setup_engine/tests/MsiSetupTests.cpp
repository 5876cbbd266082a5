// A small package of our own installed, repaired and removed by the engine through msiexec.
#include "DigestHelpers.h"
#include "DRegistryKey.h"
#include "LicenseAssent.h"
#include "SetupLog.h"
#include "SetupPaths.h"
#include "SetupState.h"

#include "LogCapture.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <string>

namespace {

// Key under both HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE where the licence record is read back.
const char kProductKey[] = "Software\\Korvane Corp.\\Korvane";

CString Wide(const std::string& text) { return Utf16(text.c_str()); }

// Full path of the setup log for the given suffix, as GetSetupLogPath builds it, in UTF-8 for the
// file helpers.
std::string LogFile(const wchar_t* suffix)
{
    CString path;
    GetSetupLogPath(path, suffix);
    return Utf8(path).str();
}

TEST(MsiSetup, InstallArguments)
{
    struct Case {
        unsigned flags;
        const wchar_t* folder;
        const wchar_t* start;
        const wchar_t* end;
    };
    // Each case checks only the start and end of the command line: 0x30 expects /qn with a /l log
    // path, 0x20 expects /qb with the log and an INSTALLDIR from the folder, and 0 expects neither
    // switch nor log; the package path holds a blank and is quoted in every case.
    const Case cases[] = {
        {0x30, L"", L" /qn /i \"C:\\p k.msi\" /l \"", L"Korvane_Setup_MavrithMSI.log\" KRVSETUP=1"},
        {0x20, L"C:\\dir", L" /qb /i \"C:\\p k.msi\"", L"Korvane_Setup_MavrithMSI.log\" KRVSETUP=1 INSTALLDIR=\"C:\\dir\""},
        {0, L"", L"/i \"C:\\p k.msi\"", L"KRVSETUP=1"},
    };
    for (const Case& c : cases) {
        const std::wstring arguments = BuildInstallArguments(c.flags, L"C:\\p k.msi", kMavrithEditionWord, c.folder).GetString();
        EXPECT_EQ(0u, arguments.find(c.start)) << Utf8(arguments.c_str()).str();
        // rfind must land at exactly size minus the suffix length, which proves that the arguments
        // end with that text.
        EXPECT_EQ(arguments.size() - wcslen(c.end), arguments.rfind(c.end)) << Utf8(arguments.c_str()).str();
    }
    EXPECT_EQ(2, RepairPackage(L"C:\\no such folder\\none.msi"));
}

// Takes away what an install test leaves, also when it stops half-way: the product, the extra
// file the engine copied beside it and the folders that then stay empty.
struct InstalledTestPackage {
    // Quietly removes each family product that is found, first by upgrade code and then by the old
    // product codes, and then the files and folders left under folder.
    ~InstalledTestPackage()
    {
        for (const wchar_t* upgradeCode : {kMavrithUpgradeCode, kBrelvinUpgradeCode}) {
            CMsiProductInfo product;
            if (product.FindByUpgradeCode(upgradeCode))
                UninstallProductCode(product.ProductCode, kQuietUninstall);
        }
        for (const wchar_t* productCode : {kBrelvinOldProductCode, kQuelletProductCode}) {
            CMsiProductInfo product;
            if (product.QueryProduct(productCode))
                UninstallProductCode(productCode, kQuietUninstall);
        }
        // A test sets folder only once an install location is known, so a stop before that leaves
        // no folders to remove.
        if (folder.empty())
            return;
        // The extra file goes first because RemoveDirectoryW removes only empty folders, so bin
        // and Help must be removed before the install folder itself.
        DeleteFileW(Wide(folder + "\\bin\\extra.txt"));
        RemoveDirectoryW(Wide(folder + "\\bin"));
        RemoveDirectoryW(Wide(folder + "\\Help"));
        RemoveDirectoryW(Wide(folder));
    }
    std::string folder;
};

TEST(MsiSetup, InstallRepairAndRemove)
{
    // Declared first so it is destroyed last, after the log capture and test folder, uninstalling
    // whatever the test managed to install.
    InstalledTestPackage cleanup;
    TestFolder folder;
    LogCapture capture(folder);
    const std::string msiSource = std::string(KRV_SETUP_MSI_DIR) + "/SetupTest.msi";
    ASSERT_TRUE(CopyFileW(Wide(msiSource), Wide(folder.file("SetupTest.msi")), FALSE)) << msiSource;
    // The expectations below read this list as source and target pairs: extra.txt ends up at
    // bin\extra.txt, and the pair whose source climbs out with .. is refused once.
    TestFolder::WriteBytes(folder.file("krvsetup_test.xml"),
                           "<KorvaneSetup><Generate>1</Generate><ToInstall>SetupTest.msi</ToInstall>"
                           "<Product>P</Product><ExtraFiles>extra.txt bin\\extra.txt ..\\escape.txt x</ExtraFiles>"
                           "</KorvaneSetup>");
    TestFolder::WriteBytes(folder.file("extra.txt"), "extra");
    TestFolder::WriteBytes(folder.file("escape.txt"), "must stay");
    CreateDirectoryW(Wide(folder.file("private")), nullptr);
    {
        DRegistryKey settings;
        // PrivateDir points the engine's private folder into the test folder, where
        // LicenseAssent.txt is later read and must be gone after uninstall.
        ASSERT_EQ(0, settings.create(HKEY_CURRENT_USER, "Software\\Korvane Corp.\\Korvane\\Settings", 0));
        ASSERT_EQ(0, settings.writeString("PrivateDir", folder.file("private").c_str()));
    }
    // Old logs are deleted so the size checks below see only what this run writes.
    for (const wchar_t* suffix : {L"_MavrithMSI", L"_Repair", L"_Uninstall"})
        DeleteFileW(Wide(LogFile(suffix)));

    CSetupState state;
    state.initializeFolder(Wide(folder.path()));
    state.chooseProduct();
    ASSERT_FALSE(state.needsProductChoice());
    // A package left installed by an earlier run would make every step below meaningless, so the
    // test stops instead.
    ASSERT_FALSE(state.mavrithProduct.installed) << "a test package is still installed";

    // A repair of a product that is not installed fails and installs nothing.
    EXPECT_EQ(1605, RepairPackage(state.packagePath));
    EXPECT_EQ(1, capture.count("Repair refused: the package's product is not installed"));
    // So does one of a package whose product code cannot be read.
    TestFolder::WriteBytes(folder.file("notapackage.msi"), "not a package");
    EXPECT_EQ(ERROR_INSTALL_PACKAGE_INVALID, RepairPackage(Wide(folder.file("notapackage.msi"))));
    EXPECT_EQ(1, capture.count("Repair refused: the package's product code cannot be read"));
    // The refused repairs must not have installed anything.
    state.refreshInstallStatus();
    ASSERT_FALSE(state.mavrithProduct.installed);

    state.install(0);
    state.refreshInstallStatus();
    ASSERT_TRUE(state.mavrithProduct.installed);
    // The install location is read back from the refreshed product record, not assumed.
    const std::string installFolder = Utf8(state.mavrithProduct.InstallLocation).str();
    ASSERT_FALSE(installFolder.empty());
    // From here on the cleanup also removes the installed folders.
    cleanup.folder = installFolder;
    EXPECT_GT(TestFolder::ReadBytes(LogFile(L"_MavrithMSI")).size(), 0u);
    EXPECT_EQ("extra", TestFolder::ReadBytes(installFolder + "\\bin\\extra.txt"));
    EXPECT_EQ(1, capture.count("Extra file refused"));

    // The licence record: the agreement's digest and last tag, the release number from version.xml.
    const std::string agreement = TestFolder::ReadBytes(installFolder + "\\Help\\license.rtf");
    ASSERT_FALSE(agreement.empty());
    DString digest;
    // The expected digest is MD5 of the agreement file's bytes as installed, turned to hex and
    // stripped of line breaks so it matches the single-line record.
    DigestMd5(agreement.data(), agreement.size(), digest);
    DString hex;
    hex.appendHexDump(digest.str(), digest.length());
    hex.removeChar('\r');
    hex.removeChar('\n');
    // The date comes first in the record and is not known in advance, so the search starts at the
    // version field.
    const std::string expected = std::string("|v:7.2501.8830|i:[KRV-EULA-2025]|h:") + hex.str() + "| setup||";
    DString value;
    ASSERT_EQ(0, ReadRegistryString(HKEY_CURRENT_USER, kProductKey, "LicenseAssent", value));
    EXPECT_NE(std::string::npos, std::string(value.str()).find(expected)) << value.str();
    ASSERT_EQ(0, ReadRegistryString(HKEY_LOCAL_MACHINE, kProductKey, "LicenseAssent", value));
    EXPECT_NE(std::string::npos, std::string(value.str()).find(expected)) << value.str();
    const std::string recordFile = TestFolder::ReadBytes(folder.file("private\\LicenseAssent.txt"));
    // The private file holds the same record, ended by CRLF.
    EXPECT_NE(std::string::npos, recordFile.find(expected + "\r\n")) << recordFile;

    // Repair puts back a file that went missing.
    const std::string versionFile = installFolder + "\\bin\\version.xml";
    // The ASSERT makes sure the file really existed before the repair.
    ASSERT_TRUE(DeleteFileW(Wide(versionFile)));
    EXPECT_EQ(0, RepairPackage(state.packagePath));
    EXPECT_FALSE(TestFolder::ReadBytes(versionFile).empty());
    EXPECT_GT(TestFolder::ReadBytes(LogFile(L"_Repair")).size(), 0u);

    // Removal with the settings and the licence record.
    EXPECT_EQ(kRemoveSettings | kUninstallMavrith | kRemoveLicenseAssent,
              DoUninstall(state, kUninstallMavrith | kQuietUninstall | kRemoveSettings | kRemoveLicenseAssent));
    state.refreshInstallStatus();
    EXPECT_FALSE(state.mavrithProduct.installed);
    EXPECT_TRUE(TestFolder::ReadBytes(installFolder + "\\Help\\license.rtf").empty());
    EXPECT_GT(TestFolder::ReadBytes(LogFile(L"_Uninstall")).size(), 0u);
    EXPECT_FALSE(IsPlainExistingFile(Wide(folder.file("private\\LicenseAssent.txt"))));
    value.clear();
    // The user value is gone, so reading it now fails.
    EXPECT_NE(0, ReadRegistryString(HKEY_CURRENT_USER, kProductKey, "LicenseAssent", value));
}

// The family's other products, each found and removed by its own code: the Brelvin product by its
// upgrade code or, for old releases, its product code, the Quellet product by its product code.
TEST(MsiSetup, OtherFamilyProductsAreUninstalled)
{
    InstalledTestPackage cleanup;
    struct Case {
        const char* package;
        unsigned flag;
        // Pointer to the CSetupState member that records this product, so one loop can read each
        // product's own record.
        CMsiProductInfo CSetupState::*record;
        const char* found;
    };
    const Case cases[] = {
        {"SetupTestBrelvin.msi", kUninstallBrelvin, &CSetupState::brelvinProduct, "Found version 7.21 or later"},
        {"SetupTestBrelvinOld.msi", kUninstallBrelvin, &CSetupState::brelvinProduct, "Found version 7.20 or earlier"},
        {"SetupTestQuellet.msi", kUninstallQuellet, &CSetupState::quelletProduct, "Uninstalling product code: "},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        LogCapture capture(folder);
        // Installs the package with msiexec from the system folder rather than through the engine,
        // so only detection and removal are under test.
        LaunchCommand install;
        install.program = L"msiexec.exe";
        install.systemProgram = true;
        install.arguments = L"/i " + QuotedIfNeeded(Wide(std::string(KRV_SETUP_MSI_DIR) + "/" + c.package)) + L" /qn";
        install.run(true);
        ASSERT_EQ(0, install.exitCode) << c.package;
        CSetupState state;
        state.refreshInstallStatus();
        ASSERT_TRUE((state.*c.record).installed) << c.package;
        cleanup.folder = Utf8((state.*c.record).InstallLocation).str();

        // Refreshing before the checks makes each result come from the current install state.
        DoUninstall(state, kUninstallMavrith | kQuietUninstall); // not this product: it stays
        state.refreshInstallStatus();
        EXPECT_TRUE((state.*c.record).installed) << c.package;
        DoUninstall(state, c.flag | kQuietUninstall);
        state.refreshInstallStatus();
        EXPECT_FALSE((state.*c.record).installed) << c.package;
        // Each case leaves its own log line, showing which detection path found the product.
        EXPECT_EQ(1, capture.count(c.found)) << c.package;
    }
}

// Runs after the install tests: nothing of them stays behind.
TEST(MsiSetup, InstallLeavesNothingBehind)
{
    wchar_t programFiles[MAX_PATH] = {};
    // GetFileAttributesW returns INVALID_FILE_ATTRIBUTES for a path that does not exist, which is
    // the expected outcome for the test install folder.
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, programFiles, CSIDL_PROGRAM_FILES, FALSE));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(JoinSetupPath(programFiles, L"Korvane Setup Test")));
    CMsiProductInfo product;
    // No product with the test package's upgrade code is still registered.
    EXPECT_FALSE(product.FindByUpgradeCode(kMavrithUpgradeCode));
}

} // namespace
