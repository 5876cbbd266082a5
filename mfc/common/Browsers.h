#pragma once
// The two browse dialogs: FolderBrowser (the system's folder picker) and FileBrowser (the open or
// save dialog). Each may be tied to an edit control of the calling dialog, whose text is the
// starting point and receives the choice, and remembers the last choice per purpose in the
// application's profile ("DirectoryBrowser" and "FileBrowser", one value per key).

#include "BrowseWindowCalls.h"
#include "CString.h"
#include "Types.h"

class FolderBrowser {
public:
    // key = the string-table text keyStringId; the start is the profile value, or the edit
    // control's text when it is not blank.
    FolderBrowser(CWnd* parent, UINT keyStringId, int itemId,
        BrowseWindowCalls& calls = SystemBrowseWindowCalls());
    // key = title ("Select Folder" for null; the parent's caption for a null or blank title when
    // it has one); the start is startFolder, or the profile value when that is empty.
    FolderBrowser(CWnd* parent, const wchar_t* title, const wchar_t* startFolder,
        BrowseWindowCalls& calls = SystemBrowseWindowCalls());

    // The picker's result; on IDOK folder holds the choice (ending in '\' when longer than one
    // character), written to the edit control and the profile.
    INT_PTR doModal();

    CString folder;
    CString overrideFolder;
    CString startFolder;
    CString key;
    CWnd* parent = nullptr;
    int32 itemId = 0;

private:
    BrowseWindowCalls& calls_;
};

class FileBrowser {
public:
    // key = the parent's caption (the main window's without a parent; "OpenFile" or "SaveFile"
    // with neither).
    FileBrowser(CWnd* parent, int itemId, bool openDialog, const wchar_t* defaultExtension,
        BrowseWindowCalls& calls = SystemBrowseWindowCalls());

    // 1 when a file was chosen (path holds it, written to the profile and the edit control), 2
    // when the dialog was cancelled or failed (lastError holds its extended error).
    int doModal();

    CString path;
    DWORD lastError = 0;
    CWnd* parent = nullptr;
    CString key;
    bool openDialog = true;
    int32 itemId = 0;
    DWORD flags = 0;
    const wchar_t* defaultExtension = nullptr;
    CString filter;
    CString startPath;

private:
    BrowseWindowCalls& calls_;
};
