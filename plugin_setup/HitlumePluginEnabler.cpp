// KrvHitlumePluginEnabler: the plug-in file, the browser user-agent tag and the whitelist.
#include "PluginEnabler.h"

#include "DRegistryKey.h"
#include "DebugLog.h"

#include <windows.h>

// Enable writes the tag only under this key, while Disable removes it from this key and from the
// Wow6432Node one below.
const char kUserAgentTagKey[] =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\5.0\\User Agent\\Post Platform";
const char kUserAgentTagKey32[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Internet "
                                  "Settings\\5.0\\User Agent\\Post Platform";
const char kUserAgentTag[] = "krvPdfZm";

namespace {

// The tag's value removed from the key; false when the key cannot be opened.
bool RemoveUserAgentTag(const char* keyPath)
{
    DRegistryKey key;
    // The value's removal is not checked, so an absent tag still counts as removed; only a key
    // that cannot be opened fails.
    if (key.openrw(HKEY_LOCAL_MACHINE, keyPath) != 0) {
        SetLastError(key.lastError());
        return false;
    }
    key.deleteValue(DWString(kUserAgentTag).str());
    return true;
}

} // namespace

KrvHitlumePluginEnabler::KrvHitlumePluginEnabler()
{
    BuildOptionsProgramPath();
}

void KrvHitlumePluginEnabler::BuildOptionsProgramPath()
{
    optionsProgramPath.clear();
    if (!status.installed || status.InstallDir.isBlank())
        return;
    optionsProgramPath = status.InstallDir;
    // InstallDir is not blank past the check above, so reading its last character stays in range.
    if (optionsProgramPath[optionsProgramPath.length() - 1] != L'\\')
        optionsProgramPath.append(L'\\');
    // For example, "C:\Krv" with a 64-bit install gives "C:\Krv\krvpdfcfg64.exe".
    optionsProgramPath.append(status.Is64Bit ? L"krvpdfcfg64.exe" : L"krvpdfcfg.exe");
}

void KrvHitlumePluginEnabler::RefreshStatus()
{
    AdobePluginEnabler::RefreshStatus();
    // When the product is not installed, the previous path is kept rather than cleared.
    if (status.installed)
        BuildOptionsProgramPath();
}

bool KrvHitlumePluginEnabler::Enable()
{
    // The steps run in order and stop at the first failure, and earlier steps are not undone.
    if (!AdobePluginEnabler::Enable())
        return false;

    DRegistryKey key;
    int result = key.openrw(HKEY_LOCAL_MACHINE, kUserAgentTagKey);
    if (result == 0)
        result = key.writeDword(kUserAgentTag, uint32(1));
    else
        result = static_cast<int>(key.lastError());
    if (result != 0) {
        // A result of -1 becomes ERROR_INVALID_HANDLE, and any other code is set as the thread's
        // last error before Fail.
        SetLastError(result == -1 ? ERROR_INVALID_HANDLE : static_cast<DWORD>(result));
        return Fail("Unable to report plug-in in Internet Explorer user agent", nullptr);
    }
    AppendReportLine("Added user agent tag", kUserAgentTag);

    if (!EnableWhiteList())
        return false;
    if (!status.Write())
        return Fail("Unable to record the plug-in status in", status.keyPath().str());
    return true;
}

bool KrvHitlumePluginEnabler::Disable()
{
    // Each step runs even after one fails. The result is false when the base Disable, the tag
    // removal from the first key or DisableWhitelist fails, while the Wow6432Node key only adds a
    // report line.
    bool result = AdobePluginEnabler::Disable();
    if (RemoveUserAgentTag(kUserAgentTagKey)) {
        AppendReportLine("Removed user agent tag", kUserAgentTag);
    } else {
        Fail("Unable to remove plug-in from Internet Explorer user agent", nullptr);
        result = false;
    }
    if (RemoveUserAgentTag(kUserAgentTagKey32))
        AppendReportLine("Removed user agent tag (x64)", kUserAgentTag);
    // The installer's values (InstallDir, Is64Bit, Version, ArVersion) stay recorded.
    if (!DisableWhitelist())
        result = false;
    return result;
}
