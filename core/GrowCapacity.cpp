/*
 * Picks a block's new size: the request when no block exists, otherwise the larger of the request
 * and the doubled capacity, banded above 512 (capacity 300 gives 600, then 1024).
 */
#include "GrowCapacity.h"

#include <limits>

int64 GrowCapacity(int64 capacity, int64 request)
{
    if (capacity <= 0)
        return request;
    const int64 maxValue = std::numeric_limits<int64>::max();
    const int64 doubled = capacity > maxValue / 2 ? maxValue : 2 * capacity;
    int64 n = request > doubled ? request : doubled;
    if (n > 512) {
        if (n < 1024)
            n = 1024;
        else if (n < 2048)
            n = 2048;
        else if (n < 4096)
            n = 4096;
    }
    return n;
}
