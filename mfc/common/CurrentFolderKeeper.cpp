/*
 * Records the current folder at construction and sets it back once, through restore or from the
 * destructor.
 */
#include "CurrentFolderKeeper.h"

#include <windows.h>

namespace {

CString CurrentFolder()
{
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, buffer);
    // A folder of MAX_PATH characters or more reads as empty, so restore then does nothing.
    return length > 0 && length < MAX_PATH ? CString(buffer) : CString();
}

} // namespace

CurrentFolderKeeper::CurrentFolderKeeper() : saved_(CurrentFolder()) {}

void CurrentFolderKeeper::restore()
{
    if (restored_)
        return;
    restored_ = true;
    if (!saved_.IsEmpty() && CurrentFolder() != saved_)
        SetCurrentDirectoryW(saved_);
}
