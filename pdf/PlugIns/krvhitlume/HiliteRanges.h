#pragma once
// The (offset, length) pairs of a page's text selection, in the viewer's 16-bit fields. Free of
// Windows calls.

#include "HitDataText.h"

#include <vector>

struct HiliteRange {
    uint16 offset;
    uint16 length;
};

// out = one range per pair (offsets[i], lengths[i]), i < count. A pair whose offset or length
// does not fit in 16 bits (or is negative) is skipped with one report line, never cut down.
void BuildHiliteRanges(int32 count, const int32* offsets, const int32* lengths, std::vector<HiliteRange>& out,
                       HitDataReport report, void* user);
