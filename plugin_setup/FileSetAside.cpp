#include "FileSetAside.h"

#include "DebugLog.h"

#include <windows.h>

namespace {

bool ClearReadOnly(const wchar_t* path)
{
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY))
        return true;
    if (SetFileAttributesW(path, attributes & ~FILE_ATTRIBUTE_READONLY))
        return true;
    DebugLog("Read-only attribute not cleared, error", static_cast<uint32>(GetLastError()));
    return false;
}

// Renames path to the first free "<folder>\<stem>-<n>.old".
bool RenameAside(const DWString& path, DWString& aside)
{
    const ptrdiff_t slash = path.findLast(L'\\');
    const ptrdiff_t dot = path.findLast(L'.');
    DWString stem;
    stem.assign(path.str(), dot > slash ? dot : path.length());
    stem.append(L'-');
    for (int n = 1; n < 1000; ++n) {
        aside = stem;
        aside << n << L".old";
        if (MoveFileExW(path.str(), aside.str(), 0))
            return true;
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}

} // namespace

FileRemoval RemoveOrSetAside(const wchar_t* path, DWString& setAsidePath)
{
    setAsidePath.clear();
    const DWString original(path);
    ClearReadOnly(original.str());
    DWString aside;
    if (!RenameAside(original, aside))
        return DeleteFileW(original.str()) ? FileRemoval::kRemoved : FileRemoval::kFailed;
    if (DeleteFileW(aside.str()))
        return FileRemoval::kRemoved;
    if (!MoveFileExW(aside.str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
        // Back in place: nothing is left behind that no one deletes.
        const DWORD error = GetLastError();
        MoveFileExW(aside.str(), original.str(), 0);
        SetLastError(error);
        return FileRemoval::kFailed;
    }
    setAsidePath = aside;
    return FileRemoval::kSetAside;
}
