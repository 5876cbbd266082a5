#pragma once
// Size arithmetic of the growable buffers, without overflow.

#include "Types.h"

#include <cstdint>
#include <limits>

// a + b for non-negative sizes, capped at the largest int64.
inline int64 AddSaturating(int64 a, int64 b)
{
    const int64 maxValue = std::numeric_limits<int64>::max();
    return a > maxValue - b ? maxValue : a + b;
}

// Element index of p inside [block, block + count), or -1 when it lies elsewhere: a source that
// lies in a buffer's own block must be re-based when the block is replaced.
template <typename T>
int64 OffsetInBlock(const T* p, const T* block, int64 count)
{
    if (!p || !block)
        return -1;
    const auto address = reinterpret_cast<uintptr_t>(p);
    const auto start = reinterpret_cast<uintptr_t>(block);
    if (address < start || (address - start) / sizeof(T) >= static_cast<uint64>(count))
        return -1;
    return static_cast<int64>((address - start) / sizeof(T));
}
