/*
 * Total physical memory in whole GiB (pages times page size, shifted right 30); 0 when unknown.
 */
#include "ConfigTables.h"

#include <unistd.h>

int64 InstalledMemoryGiB()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return (static_cast<int64>(pages) * pageSize) >> 30;
}
