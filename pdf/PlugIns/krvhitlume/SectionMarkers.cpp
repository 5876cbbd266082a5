/*
 * Writes marker lines around named sections of the current debug log and records the exceptions
 * that GuardCallback catches. The section writers do nothing unless a current log exists and is
 * on.
 */
#include "SectionMarkers.h"

#include "DebugLog.h"
#include "DString.h"

namespace {

const char kSectionLine[] = "==============================================================";
// Checks that the line is 62 characters long, as SectionMarkers.h states.
static_assert(sizeof kSectionLine == 63, "a section line is 62 characters");

bool LogIsOn()
{
    CDebugLog* log = CurrentDebugLog();
    return log != nullptr && log->isOn();
}

} // namespace

void DebugLogSectionStart(const char* name, const char* detail)
{
    if (!LogIsOn())
        return;
    DebugLog(kSectionLine);
    if (detail != nullptr)
        DebugLog(name, detail);
    else
        DebugLog(name);
    DebugLog(kSectionLine);
}

void DebugLogSectionDone(const char* name)
{
    if (!LogIsOn())
        return;
    DebugLog("Done", name);
    DebugLog(kSectionLine);
}

void LogCallbackException(const char* callback, const char* what)
{
    // GuardCallback is noexcept, so an exception escaping from here would call std::terminate;
    // this is why everything is caught.
    try {
        DString line("Exception in ");
        line << TextOrEmpty(callback) << ": " << TextOrEmpty(what);
        DebugLog(line.str());
    } catch (...) {
        // Nothing more can be told; the viewer must not see it.
    }
}
