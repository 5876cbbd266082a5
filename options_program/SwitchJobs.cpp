#include "SwitchJobs.h"

#include "DebugLog.h"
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

// The package installer and the dialogs come with later parts of the program.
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
        DebugLog("Uninstalling...");
        return NotAvailable("Uninstalling the plug-in package");
    case ProgramSwitch::AutoSetup:
    case ProgramSwitch::Setup:
        return NotAvailable("The upgrade dialog");
    case ProgramSwitch::TestDialog:
        return RunHighlightingTestDialog(action.argument) != -1;
    }
    return false;
}
