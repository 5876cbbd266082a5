/*
 * Reads and writes the plug-in's status record under the registry key path and turns it into a
 * status code and text. The key path is set at construction and used by every read, write and
 * delete. Read tries the 64-bit view of the machine key, then the 32-bit view, and ReadValues
 * fills the public fields, letting the current-user key decide Enabled. GetStatus combines those
 * fields with a viewer major version and, for a working install, calls NeedReinstall to scan the
 * installed viewer products; the text for the reinstall code uses the reinstallList that scan
 * left, so GetStatus must run before GetStatusText(kReinstallNeeded).
 */
#include "PluginRegistryStatus.h"

#include "AdobeProducts.h"
#include "CommandLineProgram.h"
#include "DRegistryKey.h"
#include "DebugLog.h"
#include "FileStatus.h"
#include "FileSystem.h"
#include "PluginOptions.h"
#include "RegistryUtilities.h"
#include "TextCompare.h"

#include <atomic>
#include <cstdio>

namespace {

// Initial pluginFile: setKeyPath builds the default key path from it, and NeedReinstall looks for
// this file in each product's plug-in folder.
const char kPluginFileName[] = "krvhitlume.api";

// Value names under the status key. Enabled is read from the user key, or from the machine key
// when the user key does not open; Write deletes it through the literal L"Enabled", which must
// stay in step with kEnabled.
const char kIs64Bit[] = "Is64Bit";
const char kInstallDir[] = "InstallDir";
const char kVersion[] = "Version";
const char kArVersion[] = "ArVersion";
const char kInstalledPlugins[] = "InstalledPlugins";
const char kWhitelistFiles[] = "WhitelistFiles";
const char kEnabled[] = "Enabled";

// The first three reinstall checks of the process are logged.
std::atomic<int> g_reinstallChecksLogged {0};

// Separates items with ", " and adds no trailing separator; an empty list appends nothing after
// the caller's label.
void JoinItems(const DWStringList& list, DString& out)
{
    for (int i = 0; i < list.count(); ++i) {
        if (i > 0)
            out << ", ";
        out << list.item(i);
    }
}

// "mm/dd/yyyy hh:mm:ss" of the local fields; zeros for the time 0.
void AppendLocalTime(const CTime& time, DString& out)
{
    char text[32];
    // A normal date and time takes 19 characters, well inside the 32-byte buffer; snprintf cuts
    // anything longer instead of overrunning.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", time.GetMonth(), time.GetDay(), time.GetYear(),
                  time.GetHour(), time.GetMinute(), time.GetSecond());
    out << text;
}

} // namespace

// Returns the list's own answer, so callers such as the whitelist enabler can tell whether the
// path was new.
bool AppendUniqueNoCase(DWStringList& list, const wchar_t* item)
{
    return list.appendUniqueNoCase(item);
}

// pluginFile is set in the initializer list so that setKeyPath(nullptr) can build the default key
// from it in the body.
KrvHitlumePluginRegistryStatus::KrvHitlumePluginRegistryStatus() : pluginFile(kPluginFileName)
{
    setKeyPath(nullptr);
}

void KrvHitlumePluginRegistryStatus::setKeyPath(const char* path)
{
    // A null or blank path both select the default key; any other text is used as given below each
    // root.
    if (IsBlank(path))
        GetPluginRegistryPath(keyPath_, pluginFile.str());
    else
        keyPath_ = path;
}

void KrvHitlumePluginRegistryStatus::ReleaseValues()
{
    // Is64Bit, ArVersion, Enabled, installed, keyPath_ and the two status texts keep their values.
    pluginFile.freeStorage();
    InstalledPlugins.clear();
    WhitelistFiles.clear();
    pluginSourcePath.clear();
    InstallDir.clear();
    Version.clear();
}

bool KrvHitlumePluginRegistryStatus::ReadView(REGSAM view, bool keepExistingOnly)
{
    DRegistryKey key;
    // A nonzero result (key missing or not readable in that view) returns false without touching
    // any field.
    if (key.open(HKEY_LOCAL_MACHINE, keyPath_.str(), static_cast<int>(view)) != 0)
        return false;
    return ReadValues(key, keepExistingOnly);
}

bool KrvHitlumePluginRegistryStatus::Read64(bool keepExistingOnly)
{
    return ReadView(KEY_WOW64_64KEY, keepExistingOnly);
}

bool KrvHitlumePluginRegistryStatus::Read32(bool keepExistingOnly)
{
    return ReadView(KEY_WOW64_32KEY, keepExistingOnly);
}

bool KrvHitlumePluginRegistryStatus::Read(bool keepExistingOnly)
{
    // The 32-bit view is read only when the 64-bit key is missing or records no installation; its
    // values then overwrite what the 64-bit read set. If the 32-bit key does not open either, the
    // fields keep the 64-bit values and false is returned.
    if (Read64(keepExistingOnly) && installed)
        return true;
    return Read32(keepExistingOnly);
}

bool KrvHitlumePluginRegistryStatus::ReadValues(DRegistryKey& key, bool keepExistingOnly)
{
    // is64 starts false so it stays false when the value cannot be read.
    bool is64 = false;
    ReadRegistryFlag(key, kIs64Bit, is64, false);
    Is64Bit = is64;

    DString text;
    // InstallDir and pluginSourcePath change only when the value reads and is not blank, so
    // reading a second key without InstallDir keeps the earlier ones.
    if (key.readString(kInstallDir, text) == 0 && !text.isBlank()) {
        InstallDir = DWString(text.str());
        DString source(text);
        source.appendPath(pluginFile.str());
        pluginSourcePath = DWString(source.str());
    }
    key.readString(kVersion, text);
    Version = DWString(text.str());

    uint32 arVersion = 0;
    // Without an ArVersion value the highest supported viewer major comes from the version text:
    // 11 when IsPluginVersion102 accepts it, else 10. Example: such a record with a text the test
    // rejects gets 10, so GetStatus(11) on an installed record gives kNewerPluginNeeded.
    if (key.readDword(kArVersion, &arVersion) == 0)
        ArVersion = arVersion;
    else
        ArVersion = IsPluginVersion102(text) ? 11 : 10;

    // On a failed read the list is emptied instead of keeping what the read may have left.
    if (key.readStringList(kInstalledPlugins, InstalledPlugins) != 0)
        InstalledPlugins.clear();
    // Filtering runs before Enabled is derived, so with keepExistingOnly a record whose plug-in
    // files are all gone reads as not enabled. WhitelistFiles is never filtered.
    if (keepExistingOnly)
        KeepExistingPlugins();
    if (key.readStringList(kWhitelistFiles, WhitelistFiles) != 0)
        WhitelistFiles.clear();

    // Enabled starts as "some plug-in copy is recorded", while installed also counts a recorded
    // install folder with no copies. The stored Enabled value is consulted only when copies exist.
    Enabled = InstalledPlugins.count() > 0;
    installed = Enabled || !pluginSourcePath.isBlank();
    if (Enabled) {
        DRegistryKey user;
        uint32 value = 0;
        // The user key wins whenever it opens: if it lacks the value, Enabled stays true and the
        // machine value is not read.
        if (user.open(HKEY_CURRENT_USER, keyPath_.str()) == 0) {
            if (user.readDword(kEnabled, &value) == 0)
                Enabled = value != 0;
        } else if (key.readDword(kEnabled, &value) == 0) {
            Enabled = value != 0;
        }
    }
    // Values that fail to read never make this false; callers see missing data through installed
    // and the empty lists.
    return true;
}

void KrvHitlumePluginRegistryStatus::KeepExistingPlugins()
{
    DWStringList kept;
    // Existence is checked on the narrow form of each path, but the original wide string is kept,
    // in order of first appearance.
    for (int i = 0; i < InstalledPlugins.count(); ++i) {
        const wchar_t* path = InstalledPlugins.item(i);
        if (IsExistingFile(DString(path).str()))
            AppendUniqueNoCase(kept, path);
    }
    InstalledPlugins = kept;
}

bool KrvHitlumePluginRegistryStatus::Write()
{
    DRegistryKey key;
    // If the machine key cannot be opened nothing is written, not even the user's Enabled value.
    if (key.openrw(HKEY_LOCAL_MACHINE, keyPath_.str()) != 0) {
        DebugLog("Plug-in status: cannot open key", keyPath_.str());
        return false;
    }
    bool ok = true;
    // Both lists are attempted even when the first fails, so ok turns false for either failure.
    if (key.writeStringList(kInstalledPlugins, InstalledPlugins) != 0) {
        DebugLog("Plug-in status: cannot write", kInstalledPlugins);
        ok = false;
    }
    if (key.writeStringList(kWhitelistFiles, WhitelistFiles) != 0) {
        DebugLog("Plug-in status: cannot write", kWhitelistFiles);
        ok = false;
    }
    DRegistryKey user;
    // The user-key write is best effort: failing to open it or to write it does not change the
    // result.
    if (user.openrw(HKEY_CURRENT_USER, keyPath_.str()) == 0) {
        if (Enabled)
            user.writeDword(kEnabled, uint32(1));
        else
            user.deleteValue(L"Enabled");
    }
    return ok;
}

void KrvHitlumePluginRegistryStatus::DeleteKey()
{
    // Only logged on failure; the caller is not told whether the key went.
    const LONG result = RegDeleteKeyW(HKEY_LOCAL_MACHINE, DWString(keyPath_.str()).str());
    if (result != ERROR_SUCCESS)
        DebugLog("Plug-in status: key not deleted, error", static_cast<int32>(result));
}

int KrvHitlumePluginRegistryStatus::GetStatus(uint32 v)
{
    // 0 stands for an unknown viewer version (ReportStatus passes it when the version could not be
    // read) and wins over every other check.
    if (v == 0)
        return kNoHighlighting;
    // Checks run in order and the first match wins, so a working install is tested before the
    // version cut-off. Example: enabled, ArVersion 10, viewer 9 runs the reinstall scan and never
    // reaches kNoPluginNeeded.
    if (installed && Enabled && ArVersion >= v)
        return NeedReinstall() ? kReinstallNeeded : kOk;
    if (v < 10)
        return kNoPluginNeeded;
    // From here a viewer of 10 or later is known. Example: not installed with viewer 11 gives
    // kPluginNeeded.
    if (!installed)
        return kPluginNeeded;
    // Installed with ArVersion 10 and viewer 11 gives kNewerPluginNeeded; installed with ArVersion
    // 11 and viewer 11 only gets here when Enabled is false, hence kDisabled.
    if (ArVersion < v)
        return kNewerPluginNeeded;
    return kDisabled;
}

const char* KrvHitlumePluginRegistryStatus::GetStatusText(int code)
{
    switch (code) {
    case kDisabled:
        return "Disabled (The Korvane Lumivex plug-in is installed but disabled.)";
    case kOk:
        return "OK (the Korvane Lumivex plug-in is installed)";
    case kPluginNeeded:
        return "A plug-in is needed to enable hit highlighting in this version of Adobe Reader.";
    case kNoHighlighting:
        return "Korvane cannot highlight hits in PDF files using this program.";
    case kNewerPluginNeeded:
        return "The plug-in to enable hit highlighting is installed, but a newer version is needed to highlight "
               "hits in this version of Adobe Reader.";
    case kNoPluginNeeded:
        return "The installed version of Adobe Reader supports hit highlighting without a plug-in.";
    case kReinstallNeeded:
        // statusText is a member so the returned pointer stays valid until the next
        // kReinstallNeeded call or the record is destroyed; every other code returns a string
        // literal.
        statusText = "Reinstall needed.  The Korvane plug-in to enable hit highlighting needs to be reinstalled "
                     "because of updates to: ";
        statusText << reinstallList;
        return statusText.str();
    // Covers 7 and any other value outside the enumeration.
    default:
        return "Error detecting plug-in status.";
    }
}

bool KrvHitlumePluginRegistryStatus::NeedReinstall()
{
    // Cleared first so the list names only products from this scan.
    reinstallList.clear();
    DString log("KrvHitlumePluginRegistryStatus::NeedReinstall checking\n");
    bool result = false;
    AdobeProductList products;
    // Products before version 10 are skipped. Each other product is classed as not installed,
    // carrying the plug-in, of the other bitness, or missing the plug-in; only the last case sets
    // result and joins reinstallList. Example: two products of matching bitness without the file
    // give "A, B".
    for (int i = 0; i < products.count(); ++i) {
        const AdobeProductInfo& product = products.item(i);
        if (!product.isVersion10OrLater())
            continue;
        log << "    " << product.displayName;
        if (!product.IsInstalled()) {
            log << " not installed\n";
        } else if (product.HasPlugin(pluginFile.str())) {
            log << " plug-in found\n";
        } else if (product.is64Bit != Is64Bit) {
            // Enable never puts the plug-in there, so a reinstall cannot either.
            log << " installed plug-in incompatible (32-64)\n";
        } else {
            log << " plug-in missing\n";
            if (!reinstallList.isBlank())
                reinstallList << ", ";
            reinstallList << product.displayName;
            result = true;
        }
    }
    log << "Result: " << (result ? 1 : 0);
    // fetch_add counts every call, logged or not, so only the first three scans of the process can
    // reach the log, and only if logging is on at that moment.
    if (g_reinstallChecksLogged.fetch_add(1) < 3 && IsDebugLogOn())
        DebugLog(log.str());
    return result;
}

void KrvHitlumePluginRegistryStatus::Dump(DString& out) const
{
    // Lines are separated by CR LF; the 64-bit line appears only when Is64Bit is set.
    out << "Plugin: " << pluginFile;
    if (Is64Bit)
        out << "\r\n" << "  64-bit: Yes";
    out << "\r\n" << "  Enabled: " << YesNo(Enabled);
    out << "\r\n" << "  Installed locations: ";
    JoinItems(InstalledPlugins, out);
    out << "\r\n" << "  Whitelist files: ";
    JoinItems(WhitelistFiles, out);
    out << "\r\n" << "  Version: " << Version.str();
    out << "\r\n" << "  MaxReaderVersion: ";
    out.append(ArVersion);
    out << "\r\n";
    for (int i = 0; i < InstalledPlugins.count(); ++i) {
        // A file whose status cannot be read is listed with a default-constructed status instead
        // of stale values.
        CFileStatus status;
        if (!GetFileStatusSafe(InstalledPlugins.item(i), status))
            status = CFileStatus();
        DString time;
        AppendLocalTime(status.m_mtime, time);
        char line[64];
        // %20.20s pads or cuts the time to exactly 20 characters and %10d right-aligns the size;
        // the 37-character prefix fits the 64-byte buffer, and the path is appended afterwards so
        // long paths are not cut.
        std::snprintf(line, sizeof line, "   %20.20s  %10d  ", time.str(), static_cast<int>(status.m_size));
        out << line << InstalledPlugins.item(i) << "\r\n";
    }
}
