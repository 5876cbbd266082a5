#include "PluginEnabler.h"

#include "DebugLog.h"
#include "FileSystem.h"
#include "UniqueHandle.h"

#include <windows.h>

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
    modified.setFromFileTime(&entry.ftLastWriteTime);
    created.setFromFileTime(&entry.ftCreationTime);
    accessed.setFromFileTime(&entry.ftLastAccessTime);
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
