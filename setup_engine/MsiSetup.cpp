/*
 * Runs msiexec for the setup engine: it installs a package, then copies configured extra files and
 * records licence assent. It also uninstalls products by upgrade or product code, repairs an
 * installed package, and deletes the settings and update keys. CSetupState carries the products'
 * MSI information, the current item and the setup folder. refreshInstallStatus fills that
 * information before copyExtraFiles uses the install locations. Each msiexec run goes through
 * LaunchCommand, and its exit code is returned or logged.
 */
#include "SetupState.h"

#include "DebugLog.h"
#include "FileStatus.h"
#include "FileSystem.h"
#include "LicenseAssent.h"
#include "ProcessInfo.h"
#include "RegistryUtilities.h"
#include "SetupLog.h"
#include "SetupPaths.h"
#include "VersionImages.h"

#include "UniqueHandle.h"

#include <msi.h>
#include <msiquery.h>

#include <cwchar>

namespace {

const wchar_t* const kSettingsKeys[] = {
    L"Software\\Korvane Corp.\\Korvane",
    L"Software\\Korvane Corp.\\Korvane Harloft",
    L"Software\\Korvane Corp.\\Korvane Gwindle",
    L"Software\\Korvane Corp.\\Korvane Pellowin",
};
const wchar_t kUpdatesKey[] = L"Software\\Korvane Corp.\\Korvane\\Updates";

bool PackageExists(const wchar_t* path)
{
    CFileStatus status;
    // A package counts as present when its file status can be read.
    return GetFileStatusSafe(path, status);
}

struct MsiHandleTraits {
    using Value = MSIHANDLE;
    static Value empty() { return 0; }
    static void close(Value h) { MsiCloseHandle(h); }
};
using UniqueMsiHandle = UniqueHandle<MsiHandleTraits>;

// The ProductCode property of a package file; empty when it cannot be read.
CString ReadPackageProductCode(const wchar_t* packagePath)
{
    // Declared in this order so that, destroyed in reverse, the record and view close before the
    // database.
    UniqueMsiHandle database;
    UniqueMsiHandle view;
    UniqueMsiHandle record;
    // The chain stops at the first failing step, and any failure gives an empty code.
    if (MsiOpenDatabaseW(packagePath, MSIDBOPEN_READONLY, database.put()) != ERROR_SUCCESS ||
        MsiDatabaseOpenViewW(database.get(), L"SELECT `Value` FROM `Property` WHERE `Property`='ProductCode'",
                             view.put()) != ERROR_SUCCESS ||
        MsiViewExecute(view.get(), 0) != ERROR_SUCCESS || MsiViewFetch(view.get(), record.put()) != ERROR_SUCCESS)
        return CString();
    wchar_t code[64] = {};
    DWORD size = 64;
    // A code longer than the 64-character buffer makes the read fail and also yields an empty
    // code.
    return MsiRecordGetStringW(record.get(), 1, code, &size) == ERROR_SUCCESS ? CString(code) : CString();
}

int RunMsiexec(const CString& arguments, const wchar_t* workingFolder)
{
    LaunchCommand command;
    command.program = L"msiexec.exe";
    command.systemProgram = true;
    command.arguments = arguments;
    if (workingFolder)
        command.workingFolder = workingFolder;
    command.run(true);
    // Returns -1 when msiexec could not be started, otherwise its exit code.
    return command.launchError != 0 ? -1 : command.exitCode;
}

} // namespace

CString BuildInstallArguments(unsigned flags, const CString& packagePath, const wchar_t* editionWord,
                              const CString& installFolder)
{
    CString arguments;
    // 0x10 is tested first, so with both bits set only /qn is added. With neither bit set, no
    // quiet switch is passed.
    if (flags & 0x10)
        arguments += L" /qn ";
    else if (flags & 0x20)
        arguments += L" /qb ";
    arguments += L"/i " + QuotedIfNeeded(packagePath);
    arguments += SetupLogArgument(CString(L"_") + editionWord + L"MSI");
    arguments += L" KRVSETUP=1";
    if (!installFolder.IsEmpty())
        arguments += L" INSTALLDIR=" + QuotedIfNeeded(installFolder);
    return arguments;
}

void CSetupState::install(unsigned flags)
{
    DebugLog(L"Beginning Install...", packagePath);
    // Any nonzero flags mean an unattended run: no message box on a missing package and no licence
    // record afterwards.
    if (flags != 0) {
        wchar_t text[48];
        swprintf(text, 48, L"%u (0x%x)", flags, flags);
        DebugLog(L"  Quiet = ", text);
    }
    if (!PackageExists(packagePath)) {
        const CString message = CString(L"Missing installation file: ") + packagePath;
        DebugLog(message.GetString());
        if (flags == 0)
            MessageBoxW(nullptr, message, L"Korvane Setup", MB_OK | MB_ICONERROR);
        return;
    }
    CString installFolder = brelvinProduct.InstallLocation;
    const wchar_t* edition = kBrelvinEditionWord;
    const char letter = currentItem.productLetter;
    // Items with letter Y, Z or P install into the second product's folder under its edition word;
    // all other items use the first product's.
    if (letter == 'Y' || letter == 'Z' || letter == 'P') {
        installFolder = mavrithProduct.InstallLocation;
        edition = kMavrithEditionWord;
    }
    // Dependencies are installed before the package itself.
    for (int i = 0; i < currentItem.dependencies.count(); ++i)
        InstallDependency(setupFolder, currentItem.dependencies[i]);
    const CString arguments = BuildInstallArguments(flags, packagePath, edition, installFolder);
    DebugLog(L"msiexec launched with cmdLine: ", arguments);
    LaunchCommand command;
    command.program = L"msiexec.exe";
    command.systemProgram = true;
    command.arguments = arguments;
    command.workingFolder = setupFolder;
    command.run(true);
    DebugLog("Return value = ", command.exitCode);
    // Only exit codes 0, 1641 and 3010 count as success. Any other outcome skips both the extra
    // files and the licence record.
    if (command.launchError != 0 || (command.exitCode != 0 && command.exitCode != 1641 && command.exitCode != 3010))
        return;
    copyExtraFiles();
    if (flags != 0)
        return;
    LicenseAssentRecord record;
    // The record is logged even when reading it failed, marked " error", but only a successful one
    // is saved. saveToRegistry without force keeps a higher version that is already recorded.
    const bool ok = record.fromInstallation();
    DString text;
    record.format(text, nullptr);
    text.append(ok ? " OK" : " error");
    DebugLog("License agreement:", text.str());
    if (ok) {
        record.saveToRegistry("setup", false);
        record.appendToFile("setup");
    }
}

void CSetupState::copyExtraFiles()
{
    // Status is refreshed first so the installed flags and install locations reflect the install
    // just run.
    refreshInstallStatus();
    if (!brelvinProduct.installed && !mavrithProduct.installed) {
        DebugLog("CopyExtraFiles -- not installed");
        return;
    }
    const DStringList& files = currentItem.extraFiles;
    if (files.count() == 0)
        DebugLog("CEF: No additional files to copy");
    // The list holds source and target names in pairs, and an unpaired last name gets an empty
    // target name.
    for (int i = 0; i < files.count(); i += 2) {
        const CString sourceName = Utf16(files.item(i));
        const CString targetName = Utf16(i + 1 < files.count() ? files.item(i + 1) : "");
        // Both names come from a configuration file: neither may leave its folder.
        if (!IsContainedName(sourceName) || !IsContainedName(targetName)) {
            DebugLog(L"Extra file refused (names must stay inside their folders): ", sourceName, targetName);
            continue;
        }
        for (const CMsiProductInfo* product : {&brelvinProduct, &mavrithProduct}) {
            // The file is copied into each product that has a non-blank install location, so into
            // both when both are set.
            if (!Utf8(product->InstallLocation).isBlank())
                CopyExtraFile(setupFolder, sourceName, product->InstallLocation, targetName);
        }
    }
}

bool CopyExtraFile(const wchar_t* setupFolder, const wchar_t* sourceName, const wchar_t* productFolder,
                   const wchar_t* targetName)
{
    const CString source = JoinSetupPath(setupFolder, sourceName);
    const CString target = JoinSetupPath(productFolder, targetName);
    // A link would copy another file than the one named, or write somewhere else.
    if (!IsPlainFileInFolder(setupFolder, sourceName) || !HasNoLinkBelow(productFolder, targetName)) {
        DebugLog(L"Extra file refused (a file inside its folder, through no link): ", source, target);
        return false;
    }
    DebugLog(L"Copy extra file: ", source, CString(L" --> ") + target);
    return CopyFileOverridingReadOnly(source, target);
}

void CSetupState::refreshInstallStatus()
{
    try {
        // The first product is looked for by upgrade code and, failing that, by its old product
        // code. An installed product with no recorded location gets the default install folder.
        if (!brelvinProduct.FindByUpgradeCode(kBrelvinUpgradeCode))
            brelvinProduct.QueryProduct(kBrelvinOldProductCode);
        if (brelvinProduct.installed && brelvinProduct.InstallLocation.IsEmpty())
            GetDefaultInstallFolder(brelvinProduct.InstallLocation, true);
        mavrithProduct.FindByUpgradeCode(kMavrithUpgradeCode);
        if (mavrithProduct.installed && mavrithProduct.InstallLocation.IsEmpty())
            GetDefaultInstallFolder(mavrithProduct.InstallLocation, false);
        quelletProduct.QueryProduct(kQuelletProductCode);
    } catch (...) {
        DebugLog("Exception thrown trying to call MsiQueryProductState");
    }
    DebugLog(L"Korvane Brelvin install status: ", brelvinProduct.Dump());
    DebugLog(L"Korvane Mavrith install status: ", mavrithProduct.Dump());
    DebugLog(L"Korvane Quellet install status: ", quelletProduct.Dump());
}

bool CopyFileOverridingReadOnly(const wchar_t* source, const wchar_t* target)
{
    // Passing FALSE lets an existing target be overwritten. After a successful copy, the read-only
    // attribute is cleared from the target.
    if (CopyFileW(source, target, FALSE))
        return ClearReadOnlyAttribute(target), true;
    // When the target is read-only, its attribute is removed before the copy is tried once more.
    // Access denied for any other reason still gets the one retry.
    if (GetLastError() == ERROR_ACCESS_DENIED) {
        const DWORD attributes = GetFileAttributesW(target);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
            DebugLog("  overriding file attribute");
            if (!SetFileAttributesW(target, attributes & ~FILE_ATTRIBUTE_READONLY))
                DebugLog("  set failed -- error = ", static_cast<int32>(GetLastError()));
        }
        if (CopyFileW(source, target, FALSE))
            return ClearReadOnlyAttribute(target), true;
    }
    // The error reported is that of the last failing call.
    DebugLog("  copy failed -- error = ", static_cast<int32>(GetLastError()));
    return false;
}

void UpdateFile(const wchar_t* targetFolder, const wchar_t* sourceFolder, const wchar_t* name)
{
    const CString target = JoinSetupPath(targetFolder, name);
    const CString source = JoinSetupPath(sourceFolder, name);
    DebugLog(L"    UpdateFile", source, target);
    CFileStatus sourceStatus;
    CFileStatus targetStatus;
    if (!GetFileStatusSafe(source, sourceStatus)) {
        DebugLog(L"        No source file:", sourceFolder);
        return;
    }
    if (GetFileStatusSafe(target, targetStatus)) {
        // A target at least as new as the source, by modification time, is left alone. A missing
        // target is always copied.
        if (targetStatus.m_mtime.GetTime() >= sourceStatus.m_mtime.GetTime()) {
            DebugLog(L"        Same file version: ", target, source);
            return;
        }
        DebugLog(L"Older file version: ", target, source);
    }
    DebugLog(L"    Copying file ->: ", source, target);
    if (CopyFileW(source, target, FALSE))
        DebugLog("       Copy succeeded");
    else
        DebugLog("       Copy failed, error = ", static_cast<int32>(GetLastError()));
}

unsigned DoUninstall(const CSetupState& state, unsigned flags)
{
    DebugLog("DoUninstall", static_cast<uint32>(flags));
    // Settings are removed only when no installed product stays behind. If kRemoveSettings is set
    // but an installed product is missing from the uninstall flags, clean is dropped. The state
    // used is the one captured before the uninstalls run.
    bool clean = (flags & kRemoveSettings) != 0;
    if (clean && ((state.mavrithProduct.installed && !(flags & kUninstallMavrith)) ||
                  (state.brelvinProduct.installed && !(flags & kUninstallBrelvin)))) {
        DebugLog("Unable to clean registry because another product is still installed");
        clean = false;
    }
    if (state.mavrithProduct.installed && (flags & kUninstallMavrith))
        UninstallMavrith(flags);
    if (state.brelvinProduct.installed && (flags & kUninstallBrelvin))
        UninstallBrelvin(flags);
    if (state.quelletProduct.installed && (flags & kUninstallQuellet))
        UninstallQuellet(flags);
    // The licence record goes first: its file is found through a setting that the clean removes.
    if (flags & kRemoveLicenseAssent)
        ClearLicenseAssent();
    if (clean)
        RemoveSettingsKeys();
    if (flags & kRemoveUpdates)
        RemoveUpdatesKeys();
    // Returns kRemoveSettings only when the clean ran, plus the flag bits of 0x203 passed through
    // unchanged.
    return (clean ? kRemoveSettings : 0u) | (flags & 0x203u);
}

int UninstallProductCode(const wchar_t* productCode, unsigned flags)
{
    DebugLog(L"Uninstalling product code: ", productCode);
    CString arguments = CString(L" /x ") + productCode + SetupLogArgument(L"_Uninstall");
    arguments += (flags & kQuietUninstall) ? L" /q" : L" /qb";
    DebugLog(L"Executing Uninstall command", arguments);
    const int result = RunMsiexec(arguments, nullptr);
    DebugLog("Return value: ", result);
    return result;
}

int UninstallBrelvin(unsigned flags)
{
    DebugLog("Uninstalling Korvane Brelvin");
    CMsiProductInfo product;
    // The current product code comes from the upgrade code, and the old fixed product code is
    // tried next. Returns 0 when neither is installed.
    if (product.FindByUpgradeCode(kBrelvinUpgradeCode)) {
        DebugLog("Found version 7.21 or later, uninstalling");
        return UninstallProductCode(product.ProductCode, flags);
    }
    if (product.QueryProduct(kBrelvinOldProductCode)) {
        DebugLog("Found version 7.20 or earlier, uninstalling");
        return UninstallProductCode(kBrelvinOldProductCode, flags);
    }
    return 0;
}

int UninstallMavrith(unsigned flags)
{
    DebugLog("Uninstalling Korvane Mavrith");
    CMsiProductInfo product;
    // Returns 0 when no product carries the upgrade code.
    return product.FindByUpgradeCode(kMavrithUpgradeCode) ? UninstallProductCode(product.ProductCode, flags) : 0;
}

int UninstallQuellet(unsigned flags)
{
    // Runs without checking that the product is installed; DoUninstall checks before calling it.
    return UninstallProductCode(kQuelletProductCode, flags);
}

int RepairPackage(const wchar_t* packagePath)
{
    // Returns 2 when the package file is missing. Otherwise the product code read from the package
    // decides whether a repair runs.
    if (!PackageExists(packagePath))
        return 2;
    // A reinstall of a product that is not installed installs nothing and still answers 0.
    const CString productCode = ReadPackageProductCode(packagePath);
    if (productCode.IsEmpty()) {
        DebugLog(L"Repair refused: the package's product code cannot be read: ", packagePath);
        return ERROR_INSTALL_PACKAGE_INVALID;
    }
    CMsiProductInfo product;
    if (!product.QueryProduct(productCode)) {
        DebugLog(L"Repair refused: the package's product is not installed: ", packagePath, productCode);
        return ERROR_UNKNOWN_PRODUCT;
    }
    DebugLog(L"Beginning /fvomus reinstall of ", packagePath);
    // The property form of /fvomus: the same reinstall on Windows, and the form wine's msiexec
    // carries out (its /f takes the package path for a product code).
    const CString arguments = CString(L" /i ") + QuotedIfNeeded(packagePath) + L" REINSTALL=ALL REINSTALLMODE=vomus" +
                              SetupLogArgument(L"_Repair");
    const int result = RunMsiexec(arguments, nullptr);
    DebugLog("Return value = ", result);
    return result;
}

uint32 RemoveSettingsKeys()
{
    // All four settings keys are deleted from HKCU but only the first from HKLM, and only that
    // last deletion's result is returned.
    for (const wchar_t* key : kSettingsKeys)
        DeleteRegistryTree(HKEY_CURRENT_USER, key);
    return DeleteRegistryTree(HKEY_LOCAL_MACHINE, kSettingsKeys[0]);
}

uint32 RemoveUpdatesKeys()
{
    // The result is that of the HKLM deletion; the HKCU one is not checked.
    DeleteRegistryTree(HKEY_CURRENT_USER, kUpdatesKey);
    return DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUpdatesKey);
}
