#include "FileStatus.h"

#include <cwchar>
#include <exception>

bool GetFileStatusSafe(const wchar_t* path, CFileStatus& status)
{
    if (!path || std::wcslen(path) >= 260)
        return false;
    try {
        return CFile::GetStatus(path, status) != FALSE;
    } catch (const std::exception&) {
        return false;
    }
}

CTime FileTimeToCTime(const FILETIME& time)
{
    if (time.dwLowDateTime == 0 && time.dwHighDateTime == 0)
        return CTime();
    SYSTEMTIME utc;
    SYSTEMTIME local;
    if (!FileTimeToSystemTime(&time, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return CTime();
    if (local.wYear < 1970 || local.wMonth < 1 || local.wMonth > 12 || local.wDay < 1 || local.wDay > 31 ||
        local.wHour > 23 || local.wMinute > 59 || local.wSecond > 59)
        return CTime();
    return CTime(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond, -1);
}
