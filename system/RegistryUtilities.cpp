/*
 * Writes and deletes values across registry views and deletes key trees. The _3264 functions open
 * one path up to three times: with no view flag, with KEY_WOW64_32KEY, and with KEY_WOW64_64KEY
 * only when IsWin64 holds. Only the first two affect the result. DeleteRegistryTree recurses
 * through subkeys found by EnumRegistrySubkey.
 */
#include "RegistryUtilities.h"

#include "DRegistryKey.h"
#include "DWString.h"
#include "DebugLog.h"
#include "RegistryCalls.h"
#include "RegistryKeyHandle.h"

bool IsWin64()
{
#ifdef _WIN64
    return true;
#else
    BOOL wow64 = FALSE;
    // A 32-bit build reports true only under WOW64; a failing IsWow64Process gives false.
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
#endif
}

int ClearValue_3264(HKEY root, const char* path, const char* valueName)
{
    DebugLog("ClearValue_3264", path, valueName);
    const DWString name(valueName);
    int result = -1;
    DRegistryKey key;
    if (key.openrwExisting(root, path, 0) == 0) {
        // The delete's result is ignored; result reflects only that the key opened.
        key.deleteValue(name.str());
        result = 0;
    }
    DRegistryKey key32;
    if (key32.openrwExisting(root, path, KEY_WOW64_32KEY) == 0) {
        key32.deleteValue(name.str());
        result = 0;
    } else {
        DebugLog("openrw32 failed", key32.lastError());
    }
    // The 64-bit view is tried but never changes result.
    if (IsWin64()) {
        DRegistryKey key64;
        if (key64.openrwExisting(root, path, KEY_WOW64_64KEY) == 0)
            key64.deleteValue(name.str());
        else
            DebugLog("openrw64 failed", key64.lastError());
    } else {
        DebugLog("Not Win64");
    }
    return result;
}

int SetValue_3264(HKEY root, const char* path, const char* valueName, const char* text)
{
    int result = -1;
    DRegistryKey key;
    // openrw, unlike openrwExisting, creates missing keys.
    if (key.openrw(root, path, 0) == 0 && key.writeString(valueName, text) == 0)
        result = 0;
    DRegistryKey key32;
    if (key32.openrw(root, path, KEY_WOW64_32KEY) == 0 && key32.writeString(valueName, text) == 0)
        result = 0;
    if (IsWin64()) {
        DRegistryKey key64;
        if (key64.openrw(root, path, KEY_WOW64_64KEY) == 0)
            key64.writeString(valueName, text);
    }
    return result;
}

uint32 DeleteRegistryTree(HKEY parent, const wchar_t* subkey)
{
    if (!subkey || !*subkey)
        return ERROR_BADKEY;
    RegistryKeyHandle child;
    LONG status = RegOpenKeyExW(parent, subkey, 0, DELETE | KEY_ENUMERATE_SUB_KEYS, child.put());
    if (status != ERROR_SUCCESS)
        return static_cast<uint32>(status);
    DWString name;
    for (;;) {
        // Index 0 each time: the subkey found before is gone.
        status = EnumRegistrySubkey(child.get(), 0, name);
        if (status == ERROR_NO_MORE_ITEMS) {
            // The key is deleted through its parent only after it has no subkeys left. Example:
            // A\B\C removes C, then B, then A.
            status = RegDeleteKeyW(parent, subkey);
            break;
        }
        if (status != ERROR_SUCCESS)
            break;
        // The first failure deep in the tree ends every level above it.
        status = static_cast<LONG>(DeleteRegistryTree(child.get(), name.str()));
        if (status != ERROR_SUCCESS)
            break;
    }
    return static_cast<uint32>(status);
}
