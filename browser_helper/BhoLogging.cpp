#include "BhoLogging.h"

#include "DebugLog.h"
#include "DiagnosticDumps.h"
#include "PathFunctions.h"
#include "PluginLog.h"
#include "PluginOptionsLoading.h"
#include "SpecialFolders.h"

#include <mutex>

namespace {

const char* const kLogFileName = "Korvane_HitlumeBHO.log";
const char* const kBannerLine = "KrvHitlumeBHO 64-bit 1.20.1053.0 " __DATE__ " " __TIME__;

DString& LogFolderOverride()
{
    static DString folder;
    return folder;
}

void FirstLogPath(DString& path)
{
    if (LogFolderOverride().isBlank()) {
        GetTempFilePath(path, kLogFileName);
    } else {
        path = LogFolderOverride();
        path.appendPath(kLogFileName);
    }
}

void StartBhoLogging()
{
    if (!ReadLoggingSwitch())
        return;
    DebugOutput("krvhitlume_bho: Enabling diagnostic logging");
    CDebugLog& log = BrowserHelperDebugLog();
    DString path;
    FirstLogPath(path);
    if (!log.StartLogging(path.str(), false)) {
        GetLowIntegrityTempFolder(path);
        path.appendPath(kLogFileName);
        log.StartLogging(path.str(), false);
    }
    log.Log("krvhitlume_bho: log name ", path.str());
    log.setBannerText(kBannerLine);
    WriteLogBanner(log);
}

} // namespace

void StartBhoLoggingOnce()
{
    static std::once_flag once;
    std::call_once(once, StartBhoLogging);
}

void SetBhoLogFolderForTesting(const char* folder)
{
    LogFolderOverride() = folder != nullptr ? folder : "";
}
