// The viewers' protected-mode whitelist: the policy flag in each product's FeatureLockDown key
// and the highlighter's lines in its ProtectedModeWhitelistConfig.txt.
#include "PluginEnabler.h"

#include "AdobeProducts.h"
#include "DRegistryKey.h"
#include "DStringList.h"
#include "DebugLog.h"
#include "DebugLogScope.h"
#include "FileSystem.h"
#include "TextCompare.h"
#include "WhitelistLines.h"

#include <windows.h>

namespace {

// DWORD under each product's policy key: EnableWhiteList sets it to 1, and DisableWhitelist sets
// it to 0 once the whitelist file holds none but the highlighter's lines.
const char kWhitelistFlag[] = "bUseWhitelistConfigFile";

// The same key object is reused; the 32-bit view is tried only when the 64-bit open fails.
bool KeyOpensInEitherView(const char* path)
{
    DRegistryKey key;
    return key.open(HKEY_LOCAL_MACHINE, path, KEY_WOW64_64KEY) == 0 ||
           key.open(HKEY_LOCAL_MACHINE, path, KEY_WOW64_32KEY) == 0;
}

// The policy key's parent: the product's version key under Policies.
void ParentKeyPath(const char* path, DString& parent)
{
    // Example: "A\B\FeatureLockDown" gives "A\B"; a path without a backslash is left whole.
    parent = path;
    const int64 slash = parent.findLast('\\');
    if (slash >= 0)
        parent.truncate(slash);
}

// The file's lines, blank lines kept; an empty or missing file has none. False when the file
// exists but cannot be read.
bool LoadWhitelist(const char* path, DStringList& lines)
{
    // Cleared first, so a failing call leaves no lines. A load error with the file absent is the
    // missing-file case and counts as success; a load error while the file exists is the
    // unreadable case.
    lines.clear();
    DString text;
    if (text.loadTextFromFile(path, 0) != 0)
        return !FileExists(path);
    if (!text.isEmpty())
        lines.setLines(text, true);
    return true;
}

// 0, or the system's code of the failed open or write.
uint32 WriteWhitelistFlag(const char* policyKey, uint32 value)
{
    DRegistryKey key;
    // When the open fails without a recorded system error, ERROR_ACCESS_DENIED is returned so a
    // failure is never 0. A write status of -1 becomes ERROR_INVALID_HANDLE; any other nonzero
    // status is passed on as the system code.
    if (key.openrw(HKEY_LOCAL_MACHINE, policyKey) != 0)
        return key.lastError() ? key.lastError() : ERROR_ACCESS_DENIED;
    const int status = key.writeDword(kWhitelistFlag, value);
    return status == 0 ? 0 : static_cast<uint32>(status == -1 ? ERROR_INVALID_HANDLE : status);
}

} // namespace

bool AdobePluginEnabler::EnableWhiteList()
{
    CDebugLogScope scope("EnableWhiteList");
    AppendReportLine("EnableWhiteList...", nullptr);
    AdobeProductList products;
    DStringList folders;
    for (int i = 0; i < products.count(); ++i) {
        const AdobeProductInfo& product = products.item(i);
        DString installPath;
        // Products whose install path cannot be read are skipped without a report line.
        if (!product.ReadInstallPath(installPath))
            continue;
        AppendReportLine("Product: ", product.displayName);
        AppendReportLine("Version: ", product.version);
        AppendReportLine("Path:    ", installPath.str());
        if (!product.isVersion11OrLater()) {
            AppendReportLine("No whitelist needed for this version", product.version);
            continue;
        }
        // A missing policy key is created only when its parent version key exists in either view,
        // which tells an absent product from one that only lacks FeatureLockDown. A failed create
        // is reported, but the flag write is still tried and reports its own failure.
        if (!KeyOpensInEitherView(product.policyKey)) {
            DString parent;
            ParentKeyPath(product.policyKey, parent);
            if (!KeyOpensInEitherView(parent.str())) {
                AppendReportLine("Not installed: ", product.policyKey);
                continue;
            }
            DRegistryKey created;
            if (created.create(HKEY_LOCAL_MACHINE, product.policyKey, 0) != 0) {
                SetLastError(created.lastError());
                Fail("Unable to create FeatureLockdown key for ", product.policyKey);
            } else {
                AppendReportLine("Created missing FeatureLockDown key for ", product.policyKey);
            }
        }
        const uint32 code = WriteWhitelistFlag(product.policyKey, 1);
        if (code != 0) {
            SetLastError(code);
            Fail("Unable to set whitelist flag for ", product.policyKey);
            continue;
        }
        AppendReportLine("Enabled whitelist flag: HKLM", product.policyKey);
        AppendReportLine("Folder for whitelist: ", installPath.str());
        // Folders are collected ignoring case, so products sharing a folder update its file once.
        if (folders.findNoCase(installPath.str()) < 0)
            folders.append(installPath.str());
    }

    if (folders.count() == 0) {
        AppendReportLine("No Whitelist folders found", nullptr);
    } else {
        DString joined;
        folders.joinQuoted(joined, ", ", 0, 0);
        AppendReportLine("Whitelist folders: ", joined.str());
    }

    // With no folders the call succeeds; otherwise it succeeds only when at least one file was
    // saved.
    bool result = folders.count() == 0;
    for (int i = 0; i < folders.count(); ++i) {
        DString path(folders.item(i));
        path.appendPath("ProtectedModeWhitelistConfig.txt");
        DStringList lines;
        if (!LoadWhitelist(path.str(), lines)) {
            ReportError("Error writing whitelist file", path.str());
            continue; // an unreadable file is never overwritten
        }
        AddWhitelistLines(lines);
        const uint32 code = lines.saveToFile(path.str());
        if (code != 0) {
            SetLastError(code);
            ReportError("Error writing whitelist file", path.str());
            continue;
        }
        AppendReportLine("Updated whitelist file", path.str());
        // Only files saved here are recorded, without duplicates; the record is written even when
        // every file failed.
        AppendUniqueNoCase(status.WhitelistFiles, DWString(path.str()).str());
        result = true;
    }
    if (!status.Write())
        Fail("Unable to record the plug-in status in", status.keyPath().str());
    return result;
}

bool AdobePluginEnabler::DisableWhitelist()
{
    CDebugLogScope scope("DisableWhitelist");
    AdobeProductList products;
    bool result = true;
    for (int i = 0; i < products.count(); ++i) {
        const AdobeProductInfo& product = products.item(i);
        if (!product.isVersion11OrLater())
            continue;
        uint32 flag = 0;
        // The read's result is not used: flag stays 0 when the value is missing, and such products
        // are skipped, file included.
        ReadRegistryDword(HKEY_LOCAL_MACHINE, product.policyKey, kWhitelistFlag, &flag);
        if (flag == 0)
            continue;
        DString installPath;
        if (!product.ReadInstallPath(installPath))
            continue;
        DString path(installPath);
        path.appendPath("ProtectedModeWhitelistConfig.txt");
        DStringList lines;
        // An unreadable file stops only this product: its flag stays set and the result turns
        // false.
        if (!LoadWhitelist(path.str(), lines)) {
            result = Fail("Error updating whitelist", path.str());
            continue;
        }
        if (lines.count() > 0)
            AppendReportLine("Found whitelist in ", path.str());
        RemoveWhitelistLines(lines);

        // Other lines remain, so the file is rewritten without the highlighter's lines and the
        // flag stays on for them.
        if (lines.count() > 0) {
            const uint32 code = lines.saveToFile(path.str());
            if (code == 0) {
                AppendReportLine("Updated whitelist file", path.str());
            } else {
                SetLastError(code);
                result = Fail("Error updating whitelist", path.str());
            }
            continue;
        }
        // Nothing but the highlighter's lines: the file and the policy go. A file that is missing
        // although the policy uses it is a failed deletion.
        if (DeleteFileW(DWString(path.str()).str())) {
            AppendReportLine("Removed empty whitelist file", path.str());
        } else {
            result = Fail("Error deleting whitelist", path.str());
        }
        // The flag is cleared whether or not the deletion succeeded.
        const uint32 code = WriteWhitelistFlag(product.policyKey, 0);
        if (code == 0) {
            AppendReportLine("Cleared whitelist enable flag at", product.policyKey);
        } else {
            SetLastError(code);
            result = Fail("Unable to clear registry flag for ", product.policyKey);
        }
    }
    AppendReportLine(result ? "Removing entries from ProtectedModeWhitelistConfig.txt...Done OK"
                            : "Removing entries from ProtectedModeWhitelistConfig.txt...Failed",
                     nullptr);
    // WhitelistFiles is emptied even when some product failed, then written with the rest of the
    // record.
    status.WhitelistFiles.clear();
    if (!status.Write())
        Fail("Unable to record the plug-in status in", status.keyPath().str());
    return result;
}
