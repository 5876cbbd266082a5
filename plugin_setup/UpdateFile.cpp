#include "PluginEnabler.h"

#include "DebugLog.h"
#include "FileSystem.h"
#include "UniqueHandle.h"

#include <windows.h>

namespace {

void ToFileDate(const FILETIME& time, DFileDate& date)
{
    SYSTEMTIME utc;
    date.clear();
    if (!FileTimeToSystemTime(&time, &utc))
        return;
    date.year = utc.wYear;
    date.month = static_cast<uint8>(utc.wMonth);
    date.day = static_cast<uint8>(utc.wDay);
    date.hour = static_cast<uint8>(utc.wHour);
    date.minute = static_cast<uint8>(utc.wMinute);
    date.second = static_cast<uint8>(utc.wSecond);
}

} // namespace

void DFileFindInfo::clear()
{
    modified.clear();
    created.clear();
    accessed.clear();
    size = 0;
}

bool DFileFindInfo::read(const wchar_t* path)
{
    clear();
    WIN32_FIND_DATAW entry;
    UniqueFindHandle search(FindFirstFileW(path ? path : L"", &entry));
    if (!search)
        return false;
    ToFileDate(entry.ftLastWriteTime, modified);
    ToFileDate(entry.ftCreationTime, created);
    ToFileDate(entry.ftLastAccessTime, accessed);
    size = (static_cast<int64>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
    return true;
}

bool UpdateFile(const char* target, const char* source)
{
    DebugLog("    UpdateFile", source, target);
    DFileFindInfo sourceInfo;
    DFileFindInfo targetInfo;
    const bool haveSource = sourceInfo.read(DWString(source).str());
    const bool haveTarget = targetInfo.read(DWString(target).str());
    if (!haveSource) {
        DebugLog("        No source file:", source);
        return false;
    }
    if (haveTarget) {
        if (!sourceInfo.modified.isLaterThan(targetInfo.modified)) {
            DebugLog("        Same file version: ", target, source);
            return true;
        }
        DebugLog("Older file version: ", target, source);
    }
    DebugLog("    Copying file ->: ", source, target);
    if (CopyFileW(DWString(source).str(), DWString(target).str(), FALSE)) {
        DebugLog("       Copy succeeded");
        return true;
    }
    DebugLog("       Copy failed, error = ", static_cast<uint32>(GetLastError()));
    return false;
}
