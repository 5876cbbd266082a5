// The ANSI code page and OLE Automation strings through the system (Windows build only).
#include "AnsiCodePage.h"

#include "MemoryExceptions.h"

#include <windows.h>
#include <oleauto.h>

#include <climits>

namespace {

// The count as the int the system calls take; allocator_bad_alloc when it does not fit.
int SystemCount(int64 count)
{
    if (count > INT_MAX)
        throw allocator_bad_alloc(static_cast<uint64>(count));
    return static_cast<int>(count);
}

// Room for the output: a larger buffer is offered as INT_MAX.
int SystemRoom(int64 room)
{
    return room > INT_MAX ? INT_MAX : static_cast<int>(room);
}

// WideCharToMultiByte refuses a default character for the UTF-8 page, which a system may use
// as its ANSI page.
bool AnsiPageTakesDefaultChar()
{
    return GetACP() != CP_UTF8;
}

int WideToAnsiCall(const wchar_t* text, int count, char* out, int outBytes)
{
    if (AnsiPageTakesDefaultChar()) {
        BOOL usedDefault = FALSE;
        return WideCharToMultiByte(CP_ACP, 0, text, count, out, outBytes, "?", &usedDefault);
    }
    return WideCharToMultiByte(CP_ACP, 0, text, count, out, outBytes, nullptr, nullptr);
}

} // namespace

int64 AnsiToWideLength(const char* text, int64 count)
{
    if (!text || count <= 0)
        return 0;
    return MultiByteToWideChar(CP_ACP, 0, text, SystemCount(count), nullptr, 0);
}

int64 AnsiToWide(const char* text, int64 count, wchar_t* out, int64 outUnits)
{
    if (!text || count <= 0 || !out || outUnits <= 0)
        return 0;
    return MultiByteToWideChar(CP_ACP, 0, text, SystemCount(count), out, SystemRoom(outUnits));
}

int64 WideToAnsiLength(const wchar_t* text, int64 count)
{
    if (!text || count <= 0)
        return 0;
    return WideToAnsiCall(text, SystemCount(count), nullptr, 0);
}

int64 WideToAnsi(const wchar_t* text, int64 count, char* out, int64 outBytes)
{
    if (!text || count <= 0 || !out || outBytes <= 0)
        return 0;
    return WideToAnsiCall(text, SystemCount(count), out, SystemRoom(outBytes));
}

wchar_t* AllocateBstr(const wchar_t* text, int64 count)
{
    if (count < 0)
        count = 0;
    // SysAllocStringLen takes a UINT count of units; its byte size must stay below 4 GiB.
    if (count > (UINT_MAX / 2) - 8)
        return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(count));
}
