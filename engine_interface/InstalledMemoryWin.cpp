/*
 * Total physical memory in whole GiB, rounded down; 0 when the query fails.
 */
#include "ConfigTables.h"

#include <windows.h>

int64 InstalledMemoryGiB()
{
    MEMORYSTATUSEX status {};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status))
        return 0;
    return static_cast<int64>(status.ullTotalPhys >> 30);
}
