// The environment through GetEnvironmentVariableW: the name and the value travel in UTF-16.
#include "Environment.h"

#include "DWString.h"

#include <windows.h>

namespace {

// The value may change between the call that reports its size and the next read.
const int kReadAttempts = 4;

} // namespace

bool ReadEnvironmentVariable(const char* name, DString& value)
{
    value.clear();
    if (!name)
        return false;
    const DWString wideName(name);
    DWString wideValue;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        const int64 room = MinOf(static_cast<int64>(wideValue.capacity()), static_cast<int64>(MAXDWORD));
        SetLastError(ERROR_SUCCESS);
        const DWORD units = GetEnvironmentVariableW(wideName.str(), wideValue.data(), static_cast<DWORD>(room));
        if (units == 0)
            return GetLastError() != ERROR_ENVVAR_NOT_FOUND; // set but empty, or missing
        if (units < room) {
            value.assignWide(wideValue.str(), units);
            return true;
        }
        // Too small: units is the size the value needs, its NUL included.
        wideValue.clearAndReserve(static_cast<ptrdiff_t>(units));
    }
    return false;
}
