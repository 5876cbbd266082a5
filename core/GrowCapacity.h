#pragma once

#include "Types.h"

// The element count for a block that holds capacity elements and must hold request elements.
// No block yet: exactly request. Otherwise at least twice the capacity, with results above 512
// raised to 1024, 2048 or at least 4096 (half-open bands: 1024 becomes 2048). Never overflows:
// a doubling past the int64 range is capped.
int64 GrowCapacity(int64 capacity, int64 request);
