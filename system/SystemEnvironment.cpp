/*
 * Reads one text value from the machine-wide environment key, checking the value's type before
 * reading it, so a value that is not text gives false.
 */
#include "SystemEnvironment.h"

#include "DRegistryKey.h"

namespace {

const char* kEnvironmentKey = "System\\CurrentControlSet\\Control\\Session Manager\\Environment";

} // namespace

bool GetSystemEnvironmentVariable(const char* name, DString& value)
{
    value.clear();
    DRegistryKey key;
    uint32 type = REG_NONE;
    // A null name would read the key's default value.
    if (!name || key.open(HKEY_LOCAL_MACHINE, kEnvironmentKey) != 0 || key.readValueType(name, &type) != 0 ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    return key.readString(name, value) == 0;
}
