// The library's entry points: DllMain, the exported PlugInMain, the set-up routine that imports
// the viewer's host function tables, and the handshake with its initialisation and unload
// callbacks.

#include "BuildStamp.h"
#include "DebugLog.h"
#include "HostTables.h"
#include "PlugIn.h"
#include "PluginCallbacks.h"
#include "PluginLog.h"
#include "PluginOptionsLoading.h"
#include "SectionMarkers.h"

#include <windows.h>

namespace {

// The extension name that PIHandshake turns into an atom and gives the viewer in the handshake
// record.
const char kExtensionName[] = "KRVC_KorvaneHitHlt";
const char kPluginLogName[] = "Korvane_HitlumePlugin.log";

// Opens the plug-in's log when the options ask for it: in the temporary folder, else in the
// low-integrity temporary folder.
void StartPluginLogging()
{
    // A fresh options record is read here, so whether the log opens is settled once, at the
    // handshake; later option changes do not start or stop it.
    if (!ReadLoggingSwitch()) {
        DebugOutput("Diagnostic logging disabled");
        return;
    }
    DebugOutput("Diagnostic logging enabled");
    DeliverableLogStart start;
    start.fileName = kPluginLogName;
    start.bannerText = kPluginBannerText;
    DString path;
    // With no first folder set, the log goes to the temporary folder, then the low-integrity one;
    // if neither opens, the log stays off and the handshake carries on.
    StartDeliverableLogWithFallback(PluginDebugLog(), start, path);
}

// Called by the viewer through the init callback that PIHandshake registers; an exception is
// caught and reported as 0.
ASBool PluginInit()
{
    return GuardCallback<ASBool>("PluginInit", 0, []() -> ASBool {
        DebugLog(kPluginInitBanner);
        DebugLog("InitPlugIn...\r\n");
        return ThePlugIn().Init() ? 1 : 0;
    });
}

// The guard's failed result is 1 here, unlike the other callbacks, so an exception during unload
// still reports 1 to the viewer.
ASBool PluginUnload()
{
    return GuardCallback<ASBool>("PluginUnload", 1, []() -> ASBool {
        DebugOutput("PluginUnload");
        DebugOutput("OnPluginUnload...");
        return ThePlugIn().Unload() ? 1 : 0;
    });
}

ASBool PIHandshake(ASUns32 handshakeVersion, void* handshakeData)
{
    return GuardCallback<ASBool>("PIHandshake", 0, [handshakeVersion, handshakeData]() -> ASBool {
        DebugOutput("PIHandshake");
        StartPluginLogging();
        DebugLog("krvhitlume.api: PIHandshake, version = ", static_cast<int64>(handshakeVersion));
        // The version must equal ours exactly; PlugInMain has already told the viewer the lower of
        // its version and ours.
        if (handshakeVersion != kPIHandshakeVersion || handshakeData == nullptr) {
            DebugLog("Unknown version, returning false");
            return 0;
        }
        PIHandshakeRecord* record = static_cast<PIHandshakeRecord*>(handshakeData);
        ASAtom name = ASAtomNull;
        // ASAtomFromString runs inside a host frame, so a host error comes back as a code rather
        // than leaving this lambda.
        const ASErrorCode error = RunInHostFrame([&name] { name = ASAtomFromString(kExtensionName); });
        if (error != kASErrNone) {
            ReportViewerError(error, "PIHandshake", "ASAtomFromString");
            return 0;
        }
        record->extensionName = name;
        // No tables are exported and nothing is registered; only the init and unload callbacks are
        // given.
        record->exportTablesCallback = nullptr;
        record->registerCallback = nullptr;
        record->initCallback = CreateCallback(&PluginInit);
        record->unloadCallback = CreateCallback(&PluginUnload);
        DebugLog("krvhitlume.api:    returning true");
        // Only the init callback decides the result; an unload callback that could not be created
        // does not make the handshake fail.
        return record->initCallback != nullptr ? 1 : 0;
    });
}

// Reached through the setupProc that PlugInMain hands out; it in turn hands out PIHandshake, which
// hands out PluginInit and PluginUnload.
ASBool PluginSetup(ASUns32 handshakeVersion, void* setupData)
{
    return GuardCallback<ASBool>("PluginSetup", 0, [handshakeVersion, setupData]() -> ASBool {
        PISetupRecord* record = static_cast<PISetupRecord*>(setupData);
        if (handshakeVersion != kPIHandshakeVersion || record == nullptr || record->version != kPIHandshakeVersion)
            return 0;
        // The record's version is checked before any of its fields are read.
        ThePluginState().extensionId = record->extensionId;
        // When the host tables cannot be imported, no handshake callback is given and setup
        // reports 0.
        if (!ImportHostTables(record->coreTable))
            return 0;
        record->handshakeCallback = CreateCallback(&PIHandshake);
        return record->handshakeCallback != nullptr ? 1 : 0;
    });
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        // Stops thread attach and detach notifications; only process attach does any work here.
        DisableThreadLibraryCalls(instance);
        // A fallback for when PlugInMain's Windows data carries no module instance.
        ThePluginState().moduleInstance = instance;
    }
    return TRUE;
}

extern "C" ASBool PlugInMain(ASUns32 appHandshakeVersion, ASUns32* handshakeVersion, PISetupProc* setupProc,
                             void* windowsData)
{
    return GuardCallback<ASBool>("PlugInMain", 0, [=]() -> ASBool {
        if (const PIWindowsData* data = static_cast<const PIWindowsData*>(windowsData)) {
            ThePluginState().hostWindow = static_cast<HWND>(data->hostWindow);
            if (data->moduleInstance != nullptr)
                ThePluginState().moduleInstance = static_cast<HINSTANCE>(data->moduleInstance);
        }
        if (handshakeVersion != nullptr)
            *handshakeVersion = appHandshakeVersion < kPIHandshakeVersion ? appHandshakeVersion : kPIHandshakeVersion;
        if (setupProc != nullptr)
            *setupProc = &PluginSetup;
        return 1;
    });
}

PluginState& ThePluginState()
{
    // Built on first call and kept until the process ends.
    static PluginState state;
    return state;
}
