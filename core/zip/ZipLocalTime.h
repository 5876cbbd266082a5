#pragma once
// The local time the archive writer stores as an entry's DOS time: the UTC time converted by the
// system's own time-zone rules (daylight saving of that date included), as extractors show it.

#include "DDateTime.h"

// The local time of the UTC time utc; utc itself when the system cannot convert it.
DDateTime ZipLocalTimeOf(const DDateTime& utc);
