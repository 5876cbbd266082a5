#pragma once
// The window, dialog and profile calls of the browse dialogs behind one interface, so that their
// logic runs in tests without a screen. SystemBrowseWindowCalls makes the real calls.

#include "CString.h"
#include "CWnd.h"

#include <windows.h>
#include <commdlg.h>

// What the system's open or save dialog is shown with and what it answers.
struct FileDialogRequest {
    bool openDialog = true;
    const wchar_t* defaultExtension = nullptr;
    DWORD flags = 0;
    // Description and pattern pairs separated by '|'.
    const wchar_t* filter = L"";
    // Null for the dialog's own title.
    const wchar_t* title = nullptr;
    CWnd* owner = nullptr;
    // In: the starting name; out: the chosen path.
    CString fileName;
    // Out: the chosen filter, counted from 1.
    int filterIndex = 1;
};

class BrowseWindowCalls {
public:
    virtual ~BrowseWindowCalls() = default;

    virtual CString loadString(UINT id) = 0;
    // Window and edit-control texts are read with room for 260 characters.
    virtual CString windowText(CWnd* window) = 0;
    virtual CString itemText(CWnd* parent, int itemId) = 0;
    virtual void setItemText(CWnd* parent, int itemId, const wchar_t* text) = 0;
    // The application's main window; null when there is none.
    virtual CWnd* mainWindow() = 0;

    // The application's profile value; empty when missing.
    virtual CString profileString(const wchar_t* section, const wchar_t* entry) = 0;
    virtual void writeProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* value) = 0;

    // Shows the folder picker at startFolder; IDOK with the chosen folder, else IDCANCEL.
    virtual INT_PTR pickFolder(CWnd* owner, const wchar_t* startFolder, CString& chosen) = 0;
    // Shows the open or save dialog; IDOK when a file was chosen, else IDCANCEL with the
    // dialog's extended error (0 for a plain cancel) in error.
    virtual INT_PTR pickFile(FileDialogRequest& request, DWORD& error) = 0;
};

BrowseWindowCalls& SystemBrowseWindowCalls();
