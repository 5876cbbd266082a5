/*
 * Opens or creates the key with full access below the user's own HKEY_CURRENT_USER, then points
 * the process-wide HKEY_CURRENT_USER handle at it with RegOverridePredefKey. Passing null to that
 * call undoes the mapping, and the restore ignores its status.
 */
#include "CurrentUserOverride.h"

#include "DWString.h"
#include "RegistryKeyHandle.h"

bool OverrideCurrentUser(const std::string& keyPath, unsigned long& error)
{
    HKEY opened = nullptr;
    error = RegCreateKeyExW(HKEY_CURRENT_USER, DWString(keyPath.c_str()).str(), 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &opened, nullptr);
    if (error != ERROR_SUCCESS)
        return false;
    // The mapping keeps a key of its own: ours can close.
    const RegistryKeyHandle key(opened);
    error = RegOverridePredefKey(HKEY_CURRENT_USER, key.get());
    return error == ERROR_SUCCESS;
}

void RestoreCurrentUser()
{
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
}
