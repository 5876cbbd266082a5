/*
 * Starts the helper's diagnostic log at most once per process. StartBhoLoggingOnce takes a mutex
 * and marks the start-up as done. Only then does it read the logging switch and open the log
 * through the shared deliverable-log helper. The folder override and the reset let tests redirect
 * the log and run the start-up again.
 */
#include "BhoLogging.h"

#include "DebugLog.h"
#include "PluginLog.h"
#include "PluginOptionsLoading.h"

#include <mutex>

namespace {

const char* const kLogFileName = "Korvane_HitlumeBHO.log";
const char* const kBannerLine = "KrvHitlumeBHO 64-bit 1.20.1053.0 " __DATE__ " " __TIME__;

DString& LogFolderOverride()
{
    // A function-local static exists before its first use, whatever order static objects are built
    // in.
    static DString folder;
    return folder;
}

std::mutex g_startLock;
bool g_started = false;

void StartBhoLogging()
{
    if (!ReadLoggingSwitch())
        return;
    DebugOutput("krvhitlume_bho: Enabling diagnostic logging");
    DeliverableLogStart start;
    start.fileName = kLogFileName;
    start.firstFolder = LogFolderOverride().str();
    start.bannerText = kBannerLine;
    start.nameLine = "krvhitlume_bho: log name ";
    DString path;
    StartDeliverableLogWithFallback(BrowserHelperDebugLog(), start, path);
}

} // namespace

void StartBhoLoggingOnce()
{
    std::lock_guard<std::mutex> hold(g_startLock);
    if (g_started)
        return;
    g_started = true; // set first: a start-up that fails is not tried again
    StartBhoLogging();
}

void SetBhoLogFolderForTesting(const char* folder)
{
    LogFolderOverride() = folder != nullptr ? folder : "";
}

void ResetBhoLoggingForTesting()
{
    std::lock_guard<std::mutex> hold(g_startLock);
    g_started = false;
}
