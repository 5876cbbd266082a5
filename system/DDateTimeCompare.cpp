/*
 * Holds the comparisons of DDateTime, which build on every platform. isLaterThan decides at the
 * first member that differs, from the year down to the second. Equality and emptiness compare all
 * six members directly.
 */
#include "DDateTime.h"

#include <cstdint>

bool DDateTime::isEmpty() const
{
    return year == 0 && month == 0 && day == 0 && hour == 0 && minute == 0 && second == 0;
}

bool DDateTime::isLaterThan(const DDateTime& other) const
{
    // The year decides alone when it differs, compared as an unsigned 16-bit number.
    if (year != other.year)
        return static_cast<uint16>(year) > static_cast<uint16>(other.year);
    const int8_t mine[] = {static_cast<int8_t>(month), static_cast<int8_t>(day), static_cast<int8_t>(hour),
                           static_cast<int8_t>(minute), static_cast<int8_t>(second)};
    const int8_t theirs[] = {static_cast<int8_t>(other.month), static_cast<int8_t>(other.day),
                             static_cast<int8_t>(other.hour), static_cast<int8_t>(other.minute),
                             static_cast<int8_t>(other.second)};
    // Month, day, hour, minute and second in turn; the first difference decides.
    for (int i = 0; i < 5; ++i) {
        if (mine[i] != theirs[i])
            return mine[i] > theirs[i];
    }
    // Equal values are not later, so isEarlierThan is false for them too.
    return false;
}

bool DDateTime::operator==(const DDateTime& other) const
{
    return year == other.year && month == other.month && day == other.day && hour == other.hour &&
           minute == other.minute && second == other.second;
}
