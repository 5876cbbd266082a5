/*
 * Orders and compares two file dates field by field, from year down to second.
 */
#include "DFileDate.h"

namespace {

// The six fields in the order that decides which date is later.
void FieldsInOrder(const DFileDate& date, uint32 (&fields)[6])
{
    fields[0] = date.year;
    fields[1] = date.month;
    fields[2] = date.day;
    fields[3] = date.hour;
    fields[4] = date.minute;
    fields[5] = date.second;
}

} // namespace

bool DFileDate::isLaterThan(const DFileDate& other) const
{
    uint32 mine[6];
    uint32 theirs[6];
    FieldsInOrder(*this, mine);
    FieldsInOrder(other, theirs);
    // The first differing field decides: a date in month 1 on day 31 is earlier than one in month
    // 2 on day 1. Equal dates are not later.
    for (int i = 0; i < 6; ++i) {
        if (mine[i] != theirs[i])
            return mine[i] > theirs[i];
    }
    return false;
}

bool DFileDate::isSameAs(const DFileDate& other) const
{
    return day == other.day && month == other.month && year == other.year && hour == other.hour &&
           minute == other.minute && second == other.second;
}
