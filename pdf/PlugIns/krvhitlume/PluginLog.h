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
