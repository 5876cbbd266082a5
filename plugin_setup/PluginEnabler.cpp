/*
 * Carries out the enabler's two main operations. Enable finds the plug-in source, walks the
 * product list and, for each product, copies, keeps or records the plug-in. Disable removes each
 * recorded copy. Both start by clearing the error state and send every failure through Fail, so
 * the error flag and the error text build up. They add a report line per product or file. Both end
 * by writing the status, so the recorded copy list persists even after a partial failure. Copying
 * and removal share RemovePluginCopy, which may set a held file aside instead of deleting it.
 */
#include "PluginEnabler.h"

#include "AdobeProducts.h"
#include "DebugLog.h"
#include "DebugLogScope.h"
#include "FileSetAside.h"
#include "FileSystem.h"
#include "TextCompare.h"

#include <windows.h>

namespace {

const char kPluginFileName[] = "krvhitlume.api";

// The file that Enable copies: the recorded installation's copy, else the one beside this
// program. Never a file of the current folder.
void GetPluginSourcePath(const KrvHitlumePluginRegistryStatus& status, DString& source)
{
    // A recorded source path wins even when that file is gone; Enable then fails with file not
    // found rather than falling back to the program folder.
    if (!status.pluginSourcePath.isBlank()) {
        source = DString(status.pluginSourcePath.str());
        return;
    }
    GetProgramFolder(source);
    source.appendPath(status.pluginFile.str());
}

} // namespace

void AppendSystemErrorText(DString& text, int code)
{
    // -1 reads the thread's last error; 0, whether given or read, appends nothing, so a caller can
    // pass a code it captured earlier.
    if (code == -1)
        code = static_cast<int>(GetLastError());
    if (code == 0)
        return;
    DString message;
    message.setSystemErrorText(code);
    text << message;
}

AdobePluginEnabler::AdobePluginEnabler() : pluginFile(kPluginFileName)
{
    ReadStatus();
}

AdobePluginEnabler::~AdobePluginEnabler() = default;

void AdobePluginEnabler::ReadStatus()
{
    // The 64-bit view is tried first; the 32-bit view is read when that read fails or records no
    // installation.
    if (!status.Read64(true) || !status.installed)
        status.Read32(true);
}

void AdobePluginEnabler::RefreshStatus()
{
    ReadStatus();
}

void AdobePluginEnabler::clearError()
{
    errorText.clear();
    errorFlag = false;
}

bool AdobePluginEnabler::ReportError(const char* message, const char* detail)
{
    // Read first, before the appends and the log call, which could overwrite the thread's last
    // error.
    const DWORD code = GetLastError();
    // Messages accumulate: a second failure in the same operation is joined with ", " rather than
    // replacing the first.
    if (!errorText.isEmpty())
        errorText << ", ";
    errorText << TextOrEmpty(message);
    if (!IsBlank(detail))
        errorText << ' ' << detail;
    if (code != 0) {
        errorText << ' ';
        AppendSystemErrorText(errorText, static_cast<int>(code));
    }
    DebugLog("Error enabling plugin: ", errorText.str());
    return false;
}

bool AdobePluginEnabler::Fail(const char* message, const char* detail)
{
    errorFlag = true;
    return ReportError(message, detail);
}

void AdobePluginEnabler::AppendReportLine(const char* label, const char* text)
{
    report << TextOrEmpty(label);
    if (!IsBlank(text))
        report << ' ' << text;
    report << "\r\n";
    DebugLog(TextOrEmpty(label), TextOrEmpty(text));
}

bool AdobePluginEnabler::Enable()
{
    clearError();
    CDebugLogScope scope("PluginEnabler::Enable");
    DString source;
    GetPluginSourcePath(status, source);
    if (!IsExistingFile(source.str())) {
        // Set so that ReportError appends the system's file-not-found text to the message.
        SetLastError(ERROR_FILE_NOT_FOUND);
        return Fail("Unable to install plug-in: file not found", source.str());
    }

    AdobeProductList products;
    for (int i = 0; i < products.count(); ++i) {
        const AdobeProductInfo& product = products.item(i);
        // Products before version 10 are skipped entirely and get no report line.
        if (!product.isVersion10OrLater())
            continue;
        if (!product.IsInstalled()) {
            AppendReportLine(product.displayName, "not installed");
        } else if (product.HasPlugin(pluginFile.str())) {
            AppendReportLine(product.displayName, "plug-in found");
            // A copy in a viewer of the plug-in's bitness is ours: replaced when older than the
            // installed plug-in, recorded either way. Any other copy is left alone.
            DString target;
            // IsNewerFile compares by file version when both files have one and they differ,
            // otherwise by time; a copy with the same version and timestamp is only recorded.
            if (product.is64Bit == status.Is64Bit) {
                if (IsNewerFile(source.str(), PluginTarget(product, target).str()))
                    CopyPlugin(source, target, "Replaced older plugin: ");
                else
                    RecordPlugin(target);
            }
        } else if (product.is64Bit != status.Is64Bit) {
            AppendReportLine(product.displayName, "installed plug-in incompatible (32-64)");
        } else {
            DString target;
            CopyPlugin(source, PluginTarget(product, target), "Added plugin: ");
        }
    }
    // Enabled is set only when every product succeeded; the status is written either way, so the
    // copies recorded so far are kept.
    if (!errorFlag) {
        DebugLog("Plugin enabled OK");
        status.SetEnabled(true);
    }
    if (!status.Write())
        Fail("Unable to record the plug-in status in", status.keyPath().str());
    return !errorFlag;
}

const DString& AdobePluginEnabler::PluginTarget(const AdobeProductInfo& product, DString& target) const
{
    // For example, install path C:\X\Reader gives C:\X\Reader\plug_ins\krvhitlume.api.
    product.ReadInstallPath(target);
    target.appendPath("plug_ins");
    target.appendPath(pluginFile.str());
    return target;
}

void AdobePluginEnabler::CopyPlugin(const DString& source, const DString& target, const char* label)
{
    // The older copy goes first, so that one a viewer holds never blocks the new one.
    DString setAside;
    // When removal fails the old copy is still there, so it is recorded to let Disable try to
    // remove it later.
    if (IsExistingFile(target.str()) && RemovePluginCopy(target, setAside) == FileRemoval::kFailed) {
        Fail("Unable to install", target.str());
        RecordPlugin(target); // still in place
        return;
    }
    // With the old copy removed or set aside, the target is missing, so UpdateFile copies without
    // comparing.
    if (UpdateFile(target.str(), source.str())) {
        AppendReportLine(label, target.str());
        RecordPlugin(target);
    } else {
        Fail("Unable to install", target.str());
    }
    // Runs on both outcomes, so a copy set aside is reported even when the new copy failed.
    ReportSetAside(setAside);
}

void AdobePluginEnabler::RecordPlugin(const DString& path)
{
    AppendUniqueNoCase(status.InstalledPlugins, DWString(path.str()).str());
}

FileRemoval AdobePluginEnabler::RemovePluginCopy(const DString& path, DString& setAside)
{
    DWString aside;
    const FileRemoval result = RemoveOrSetAside(DWString(path.str()).str(), aside);
    setAside = DString(aside.str());
    return result;
}

void AdobePluginEnabler::ReportSetAside(const DString& setAside)
{
    if (!setAside.isEmpty())
        AppendReportLine("Old plugin in use; a restart finishes its removal:", setAside.str());
}

bool AdobePluginEnabler::Disable()
{
    clearError();
    CDebugLogScope scope("PluginEnabler::Disable");
    DWStringList kept;
    for (int i = 0; i < status.InstalledPlugins.count(); ++i) {
        const DString path(status.InstalledPlugins.item(i));
        // Only paths that name the plug-in file and end in .api are deleted; such an entry is not
        // put into kept, so it drops out of the record without being removed.
        if (path.findNoCase(pluginFile.str()) < 0 || !path.endsWithNoCase(".api")) {
            SetLastError(0); // no system error to show
            Fail("Unable to remove plugin with unexpected name", path.str());
            continue;
        }
        DString setAside;
        // A set-aside copy counts as removed: it is reported and dropped from the record.
        if (RemovePluginCopy(path, setAside) != FileRemoval::kFailed) {
            AppendReportLine("Removed plugin", path.str());
            ReportSetAside(setAside);
        } else {
            Fail("Unable to remove plugin", path.str());
            kept.append(status.InstalledPlugins.item(i));
        }
    }
    status.InstalledPlugins = kept;
    // Enabled is cleared only when no copy remains recorded; a copy that could not be removed
    // keeps it set.
    if (kept.count() == 0)
        status.SetEnabled(false);
    if (!status.Write())
        Fail("Unable to record the plug-in status in", status.keyPath().str());
    return !errorFlag;
}

bool AdobePluginEnabler::DisableAndRecord()
{
    const bool ok = Disable();
    // Disable has already written the status once; Enabled is now cleared even if copies remain,
    // and the result is false when either Disable or this second write fails.
    status.SetEnabled(false);
    return status.Write() && ok;
}
