/*
 * Builds the process-wide record, taking the system's temporary path only when it fits, and runs
 * the queued temporary-file deletions when the record is destroyed at exit.
 */
#include "KorvaneApp.h"

#include "DynamicLib.h"

#include <windows.h>

KorvaneAppGlobals::KorvaneAppGlobals() : programShortName(L"krvpdfcfg"), registryRoot("software\\Korvane Corp.\\Korvane")
{
    wchar_t folder[MAX_PATH + 1] = L"";
    const DWORD length = GetTempPathW(MAX_PATH, folder);
    if (length > 0 && length < MAX_PATH)
        tempFolder = folder;
    EnableSafeDllSearch();
}

KorvaneAppGlobals::~KorvaneAppGlobals()
{
    tempFileDeleter.execute();
}
