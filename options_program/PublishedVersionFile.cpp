// The downloaded version information read from its file.
#include "PublishedVersionInfo.h"

#include "DebugLog.h"

int ReadProductVersionItem(const char* fileName, PublishedVersionInfoItem& item,
                           DString& problem)
{
    CPublishedVersionInfo info;
    const int loaded = info.load(fileName);
    if (SelectProductItem(info, loaded, item, problem) == 0)
        return 0;
    DebugLog(problem.str(), fileName);
    return -1;
}
