#include "ZipLocalTime.h"

DDateTime ZipLocalTimeOf(const DDateTime& utc)
{
    // SystemTimeToTzSpecificLocalTime with the system's current zone.
    SYSTEMTIME local;
    utc.toSystemTime(local, true);
    DDateTime result;
    result.setFromSystemTime(local);
    return result;
}
