#include "SwitchJobs.h"

#include "DebugLog.h"
#include "InstallDlg.h"
#include "MsiInstaller.h"
#include "MsiInstallerCalls.h"
#include "PluginEnabler.h"
#include "PluginRegistryStatus.h"
#include "ProgramDialogs.h"

bool WriteStatusReport(const char* fileName)
{
    DString report;
    ReportStatus(report);
    const uint32 error = report.saveToFile(fileName, false);
    if (error != 0) {
        DebugLog("Status report not written:", fileName);
        return false;
    }
    DebugLog("Status report written:", fileName);
    return true;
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
