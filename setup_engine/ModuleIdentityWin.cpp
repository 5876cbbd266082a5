/*
 * Windows versions of the three calls, built on the RPC UUID functions, the system clock and the
 * loader's module lookup.
 */
#include "ModuleIdentity.h"

#include <windows.h>
#include <rpc.h>

bool AssignNewUuid(DString& text)
{
    UUID uuid;
    // Any status other than RPC_S_OK makes the call fail, warnings included.
    if (UuidCreate(&uuid) != RPC_S_OK)
        return false;
    RPC_CSTR chars = nullptr;
    if (UuidToStringA(&uuid, &chars) != RPC_S_OK || !chars)
        return false;
    text = reinterpret_cast<const char*>(chars);
    RpcStringFreeA(&chars);
    text.toLowerAscii();
    return true;
}

void AppendUtcTimestamp(DString& text)
{
    SYSTEMTIME now;
    GetSystemTime(&now);
    text.appendDate(now.wYear, now.wMonth, now.wDay, '-');
    text.append('T');
    text.appendTime(now.wHour, now.wMinute, now.wSecond);
    text.append('Z');
}

bool AssignModulePath(DString& path, const void* address)
{
    path.clear();
    HMODULE module = nullptr;
    // FROM_ADDRESS makes the second argument an address rather than a name. UNCHANGED_REFCOUNT
    // means no FreeLibrary is owed.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
        return false;
    wchar_t name[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, name, MAX_PATH);
    // A length of MAX_PATH means the name was truncated, so it is refused and path stays empty.
    if (length == 0 || length >= MAX_PATH)
        return false;
    path.appendWideAsUtf8(name, length);
    return true;
}
