#pragma once
// DFileDate: a calendar date and time held as separate fields, as the search engine's interface
// records carry file times. No time zone: both sides of a comparison are in the same zone.

#include "Types.h"

struct DFileDate {
    uint16 year = 0;
    uint8 month = 0;
    uint8 day = 0;
    uint8 hour = 0;
    uint8 minute = 0;
    uint8 second = 0;

    // Every field 0: earlier than any real date.
    void clear() { *this = DFileDate(); }
    // Strictly later: the first of year, month, day, hour, minute, second that differs decides.
    bool isLaterThan(const DFileDate& other) const;
    // All six fields equal.
    bool isSameAs(const DFileDate& other) const;
    bool isDifferentFrom(const DFileDate& other) const { return !isSameAs(other); }
};
