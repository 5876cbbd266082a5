// DString::expandEnvironment: environment references expanded by the system, in UTF-16.
#include "DString.h"

#include "DWString.h"

#include <windows.h>

namespace {

// The environment may change between the call that reports the size and the next one.
const int kExpandAttempts = 4;
const DWORD kFirstUnits = 256;

} // namespace

void DString::expandEnvironment()
{
    if (isBlank())
        return;
    const DWString source(str());
    DWString expanded(static_cast<ptrdiff_t>(kFirstUnits));
    for (int attempt = 0; attempt < kExpandAttempts; ++attempt) {
        const DWORD room = static_cast<DWORD>(expanded.capacity());
        // The units written with the NUL, or the units needed when room is too small.
        const DWORD units = ExpandEnvironmentStringsW(source.str(), expanded.data(), room);
        if (units == 0)
            return;
        if (units <= room) {
            assignWide(expanded.str());
            return;
        }
        expanded.clearAndReserve(static_cast<ptrdiff_t>(units));
    }
}
