#include "SwitchJobs.h"

#include <cstring>

#include "DebugLog.h"
#include "InstallDlg.h"
#include "MsiInstaller.h"
#include "MsiInstallerCalls.h"
#include "PluginEnabler.h"
#include "PluginRegistryStatus.h"
#include "ProgramDialogs.h"
#include "UrlForLog.h"

bool WriteStatusReport(const char* fileName)
{
    DString report;
    ReportStatus(report);
    // The name comes from the command line. "://" is never part of a file path: such a name is a
    // URL, which is not opened (the file layer would log it whole) and is logged masked.
    const bool isUrl = strstr(fileName, "://") != nullptr;
    const uint32 error = isUrl ? ERROR_INVALID_NAME : report.saveToFile(fileName, false);
    DString shownName;
    AppendUrlForLog(shownName, fileName);
    DebugLog(error != 0 ? "Status report not written:" : "Status report written:", shownName.str());
    return error == 0;
}

namespace {

bool Enable()
{
    KrvHitlumePluginEnabler enabler;
    return enabler.Enable();
}

bool Disable()
{
    KrvHitlumePluginEnabler enabler;
    return enabler.Disable();
}

// Every installed version of the package uninstalled on this thread; succeeds when none is left.
bool RemovePackage()
{
    CMsiInstaller& installer = CMsiInstaller::Instance();
    if (!installer.UninstallAll()) {
        DebugLog("Uninstalling refused: the installer is busy");
        return false;
    }
    return installer.products.count() == 0;
}

// The upgrade dialog's automatic upgrade; it closes when the job is done.
bool RunUpgradeDialog(bool basicUi)
{
    CMsiInstaller& installer = CMsiInstaller::Instance();
    MsiInstallerCalls calls(installer);
    CInstallDlg dialog(calls);
    dialog.autoUpgrade = true;
    if (basicUi)
        dialog.extraArguments = "/qb";
    const INT_PTR shown = dialog.DoModal();
    // The dialog does not close under a running job; a job started otherwise ends before we go on.
    installer.WaitForJob(INFINITE);
    if (shown == -1) {
        DebugLog("The upgrade dialog could not be shown");
        return false;
    }
    return installer.UpgradeLeftOwnVersionOrNewer();
}

// The dialogs that come with later parts of the program.
bool NotAvailable(const char* name)
{
    DebugLog(name, "is not available in this build");
    return false;
}

} // namespace

bool RunSwitch(const SwitchAction& action)
{
    switch (action.kind) {
    case ProgramSwitch::Report:
        return WriteStatusReport(action.argument.c_str());
    case ProgramSwitch::Enable:
        return Enable();
    case ProgramSwitch::Disable:
        return Disable();
    case ProgramSwitch::Remove:
        return RemovePackage();
    case ProgramSwitch::AutoSetup:
        return RunUpgradeDialog(true);
    case ProgramSwitch::Setup:
        return RunUpgradeDialog(false);
    case ProgramSwitch::TestDialog:
        return RunHighlightingTestDialog(action.argument) != -1;
    }
    return false;
}
