/*
 * Takes a file out of its place even while a program holds it. RemoveOrSetAside renames the file
 * aside within its folder, then deletes it or schedules its deletion at restart, and moves it back
 * if neither works.
 */
#include "FileSetAside.h"

#include "FileSystem.h"

#include <windows.h>

namespace {

// Renames path to the first free "<folder>\<stem>-<n>.old".
bool RenameAside(const DWString& path, DWString& aside)
{
    const ptrdiff_t slash = path.findLast(L'\\');
    const ptrdiff_t dot = path.findLast(L'.');
    DWString stem;
    // The stem is cut at the last dot only when that dot lies in the file name. For example,
    // "C:\p\krv.dll" gives "C:\p\krv-1.old", then "-2.old", up to "-999.old".
    stem.assign(path.str(), dot > slash ? dot : path.length());
    stem.append(L'-');
    for (int n = 1; n < 1000; ++n) {
        aside = stem;
        aside << n << L".old";
        if (MoveFileExW(path.str(), aside.str(), 0))
            return true;
        const DWORD error = GetLastError();
        // An existing target moves on to the next number, and any other error stops the search.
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
    ClearReadOnlyAttribute(original.str());
    DWString aside;
    if (!RenameAside(original, aside))
        return DeleteFileW(original.str()) ? FileRemoval::kRemoved : FileRemoval::kFailed;
    if (DeleteFileW(aside.str()))
        return FileRemoval::kRemoved;
    if (!MoveFileExW(aside.str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
        // Back in place: nothing is left behind that no one deletes.
        const DWORD error = GetLastError();
        MoveFileExW(aside.str(), original.str(), 0);
        // The scheduling error is restored after the move back, so the caller sees why the removal
        // failed.
        SetLastError(error);
        return FileRemoval::kFailed;
    }
    setAsidePath = aside;
    return FileRemoval::kSetAside;
}
