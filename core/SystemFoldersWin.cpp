// The folder queries through the system: UTF-16 calls into a zero-filled work buffer.
#include "SystemFolders.h"

#include "TextEncodings.h"

#include <windows.h>

namespace {

// The text of a call that returned units into buffer: the call failed (0) or needed more room
// when units is not below the capacity.
bool TakeResult(DWORD units, const DWideTextBuffer& buffer, DString& out)
{
    if (units == 0 || units >= static_cast<DWORD>(buffer.capacity()))
        return false;
    out.assignWide(buffer.data(), static_cast<int64>(units));
    return true;
}

const DWORD kShortPathBytes = 256;

} // namespace

bool ReadTempFolder(DString& out)
{
    out.clear();
    DWideTextBuffer buffer;
    return TakeResult(GetTempPathW(static_cast<DWORD>(buffer.capacity()), buffer.data()), buffer, out);
}

bool ReadCurrentFolder(DString& out)
{
    out.clear();
    DWideTextBuffer buffer;
    return TakeResult(GetCurrentDirectoryW(static_cast<DWORD>(buffer.capacity()), buffer.data()), buffer, out);
}

bool ReadShortPath(const char* path, DString& out)
{
    out.clear();
    char buffer[kShortPathBytes] = {};
    const DWORD bytes = GetShortPathNameA(path ? path : "", buffer, kShortPathBytes);
    if (bytes == 0 || bytes >= kShortPathBytes)
        return false;
    out.append(buffer, static_cast<int64>(bytes));
    return true;
}
