#include "SystemEnvironment.h"

#include "DWString.h"

#include <windows.h>

namespace {

const wchar_t* kEnvironmentKey = L"System\\CurrentControlSet\\Control\\Session Manager\\Environment";

// The value may grow between the call that reports its size and the next read.
const int kReadAttempts = 4;

} // namespace

bool GetSystemEnvironmentVariable(const char* name, DString& value)
{
    value.clear();
    if (!name)
        return false;
    const DWString wideName(name);
    DWString text;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        // RRF_RT_REG_SZ also takes REG_EXPAND_SZ values, which the call expands.
        DWORD bytes = static_cast<DWORD>(text.capacity() * sizeof(wchar_t));
        const LONG status = RegGetValueW(HKEY_LOCAL_MACHINE, kEnvironmentKey, wideName.str(),
                                         RRF_RT_REG_SZ, nullptr, text.data(), &bytes);
        if (status == ERROR_SUCCESS) {
            value.assignWide(text.str());
            return true;
        }
        if (status != ERROR_MORE_DATA)
            return false;
        text.clearAndReserve(static_cast<ptrdiff_t>(bytes / sizeof(wchar_t)));
    }
    return false;
}
