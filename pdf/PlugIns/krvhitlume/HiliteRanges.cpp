/*
 * Turns parallel offset and length arrays into the viewer's 16-bit selection ranges. A pair with
 * either value outside 0 to 0xFFFF is dropped whole and reported through the optional callback,
 * and is never clipped.
 */
#include "HiliteRanges.h"

#include "DString.h"

namespace {

bool FitsSelectionField(int32 value)
{
    return value >= 0 && value <= 0xFFFF;
}

} // namespace

void BuildHiliteRanges(int32 count, const int32* offsets, const int32* lengths, std::vector<HiliteRange>& out,
                       HitDataReport report, void* user)
{
    // out is emptied first, so a zero or negative count leaves an empty vector.
    out.clear();
    if (count <= 0)
        return;
    out.reserve(static_cast<size_t>(count));
    for (int32 i = 0; i < count; ++i) {
        // Example: offset 70000 with length 5 is skipped, while offset 10 with length 65535 is
        // kept.
        if (!FitsSelectionField(offsets[i]) || !FitsSelectionField(lengths[i])) {
            if (report != nullptr) {
                DString line("Hit skipped, does not fit the selection: pos=");
                line << offsets[i] << " len=" << lengths[i];
                report(user, line.str());
            }
            continue;
        }
        out.push_back(HiliteRange {static_cast<uint16>(offsets[i]), static_cast<uint16>(lengths[i])});
    }
}
