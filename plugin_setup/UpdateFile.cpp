/*
 * Decides whether a source file should replace a target and copies it when it should.
 * DFileFindInfo reads a file's three times and size from its directory entry. The comparison first
 * uses the files' version resources and falls back to modification time only when the versions tie
 * or either one cannot be read. IsNewerFile only answers the question, while UpdateFile also logs
 * each step and overwrites the target.
 */
#include "PluginEnabler.h"

#include "DFileVersionInfo.h"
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
    // Cleared first so that a failed read leaves empty times and a zero size, not the values of an
    // earlier file.
    clear();
    WIN32_FIND_DATAW entry;
    // A null path is searched as an empty string instead of being passed on as null.
    UniqueFindHandle search(FindFirstFileW(path ? path : L"", &entry));
    if (!search)
        return false;
    modified.setFromFileTime(&entry.ftLastWriteTime);
    created.setFromFileTime(&entry.ftCreationTime);
    accessed.setFromFileTime(&entry.ftLastAccessTime);
    // The cast to int64 comes before the shift, because shifting a 32-bit value by 32 would be
    // undefined; for example high 1 and low 16 give 4294967312.
    size = (static_cast<int64>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
    return true;
}

namespace {

// -1, 0 or 1 as a's file version is below, equal to or above b's; 0 when either has none.
int CompareFileVersions(const wchar_t* a, const wchar_t* b)
{
    DFileVersionInfo first;
    DFileVersionInfo second;
    // If either file has no readable version, the result is a tie, so the caller falls back to the
    // times.
    if (!first.read(a) || !second.read(b))
        return 0;
    const int32 left[] = {first.major, first.minor, first.build, first.revision};
    const int32 right[] = {second.major, second.minor, second.build, second.revision};
    for (int i = 0; i < 4; ++i) {
        if (left[i] != right[i])
            return left[i] < right[i] ? -1 : 1;
    }
    return 0;
}

// Whether the present source replaces the present target: a higher file version, else (equal
// or unknown versions) a later modification time.
bool IsNewerThanTarget(const wchar_t* source, const DFileFindInfo& sourceInfo, const wchar_t* target,
                       const DFileFindInfo& targetInfo)
{
    const int byVersion = CompareFileVersions(source, target);
    if (byVersion != 0)
        return byVersion > 0;
    // Equal times do not count as newer, so a file with the same version and the same time is left
    // alone.
    return sourceInfo.modified.isLaterThan(targetInfo.modified);
}

} // namespace

bool IsNewerFile(const char* source, const char* target)
{
    const DWString sourcePath(source);
    const DWString targetPath(target);
    DFileFindInfo sourceInfo;
    DFileFindInfo targetInfo;
    // A missing source is never newer, while a missing target makes any readable source newer.
    if (!sourceInfo.read(sourcePath.str()))
        return false;
    if (!targetInfo.read(targetPath.str()))
        return true;
    return IsNewerThanTarget(sourcePath.str(), sourceInfo, targetPath.str(), targetInfo);
}

bool UpdateFile(const char* target, const char* source)
{
    DebugLog("    UpdateFile", source, target);
    const DWString sourcePath(source);
    const DWString targetPath(target);
    DFileFindInfo sourceInfo;
    DFileFindInfo targetInfo;
    const bool haveSource = sourceInfo.read(sourcePath.str());
    const bool haveTarget = targetInfo.read(targetPath.str());
    if (!haveSource) {
        DebugLog("        No source file:", source);
        return false;
    }
    if (haveTarget) {
        if (!IsNewerThanTarget(sourcePath.str(), sourceInfo, targetPath.str(), targetInfo)) {
            DebugLog("        Same file version: ", target, source);
            // A target that is as new or newer counts as success, and nothing is copied.
            return true;
        }
        DebugLog("Older file version: ", target, source);
    }
    DebugLog("    Copying file ->: ", source, target);
    // FALSE lets the copy overwrite an existing target.
    if (CopyFileW(sourcePath.str(), targetPath.str(), FALSE)) {
        DebugLog("       Copy succeeded");
        return true;
    }
    DebugLog("       Copy failed, error = ", static_cast<uint32>(GetLastError()));
    return false;
}
