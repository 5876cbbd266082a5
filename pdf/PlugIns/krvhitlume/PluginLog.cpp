/*
 * Builds the debug log objects of the viewer plug-in and of the browser helper on first use, and
 * starts them under a name or at a built path with a fallback folder. Each object is allocated
 * once and never deleted, and its banner product name is set just before it is constructed. A
 * log's banner is written only after its file has opened, with any name line first.
 */
#include "PluginLog.h"

#include "DiagnosticDumps.h"
#include "PathFunctions.h"
#include "SpecialFolders.h"

namespace {

// Lines are split and echoed to the debugger in both deliverables' logs.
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

bool StartDeliverableLogWithFallback(CDebugLog& log, const DeliverableLogStart& start, DString& path)
{
    // A null or blank first folder means the user's temporary folder.
    if (start.firstFolder == nullptr || DString(start.firstFolder).isBlank()) {
        GetTempFilePath(path, start.fileName);
    } else {
        path = start.firstFolder;
        path.appendPath(start.fileName);
    }
    bool opened = log.StartLogging(path.str(), false);
    // Only when the first file fails is the low-integrity folder tried; path then holds that
    // second path.
    if (!opened) {
        DString folder;
        if (GetLowIntegrityTempFolder(folder)) {
            path = folder;
            path.appendPath(start.fileName);
            opened = log.StartLogging(path.str(), false);
        }
    }
    if (!opened)
        return false;
    // The name line carries the path that finally opened, and it comes before the banner.
    if (start.nameLine != nullptr) {
        DString line(start.nameLine);
        line << path;
        log.Log(line.str());
    }
    // The banner text is set first so that the banner written next includes it.
    log.setBannerText(start.bannerText);
    WriteLogBanner(log);
    return true;
}
