#include "PluginLog.h"

#include "DiagnosticDumps.h"

namespace {

const int kDeliverableLogFlags = LogSplitLines | LogDebuggerEcho;

} // namespace

CDebugLog& PluginDebugLog()
{
    // Lives until the process ends: the viewer may call in while it unloads.
    static CDebugLog* const log = [] {
        SetLogBannerProductName("krvhitlume.api");
        return new CDebugLog("Korvane_HitlumePlugin.log", "", kDeliverableLogFlags, "", nullptr);
    }();
    return *log;
}

CDebugLog& BrowserHelperDebugLog()
{
    static CDebugLog* const log = [] {
        SetLogBannerProductName("Korvane Ostiva");
        return new CDebugLog("Korvane_HitlumeBHO.log", "", kDeliverableLogFlags, "", nullptr);
    }();
    return *log;
}

bool StartDeliverableLog(CDebugLog& log, const char* name)
{
    if (!log.StartLogging(name, false))
        return false;
    WriteLogBanner(log);
    return true;
}
