#pragma once
// The debug logs of the viewer plug-in and of the browser helper: each deliverable has one log
// object for the life of its process, named after it, echoed to the debugger and started only
// when the options ask for logging.

#include "DebugLog.h"

// Built on first use (file "Korvane_HitlumePlugin.log" in the temporary folder, not started);
// the banner names "krvhitlume.api".
CDebugLog& PluginDebugLog();
// Built on first use (file "Korvane_HitlumeBHO.log", not started); the banner names
// "Korvane Ostiva".
CDebugLog& BrowserHelperDebugLog();
// Starts log under name (a relative name lies in the temporary folder) and writes its banner;
// false when the file cannot be opened.
bool StartDeliverableLog(CDebugLog& log, const char* name);

// How a deliverable starts its log once its options ask for logging.
struct DeliverableLogStart {
    const char* fileName = "";
    // The folder tried first; null or blank: the user's temporary folder.
    const char* firstFolder = nullptr;
    // The banner's extra text.
    const char* bannerText = "";
    // When not null, logged before the banner followed by the path of the log tried last.
    const char* nameLine = nullptr;
};

// Starts log as fileName in the first folder or, when that file cannot be opened, in the
// low-integrity temporary folder (unless GetLowIntegrityTempFolder finds none), then writes the
// name line and the banner. path = the log file tried last. false (nothing written) when
// neither file could be opened.
bool StartDeliverableLogWithFallback(CDebugLog& log, const DeliverableLogStart& start, DString& path);
