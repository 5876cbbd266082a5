/*
 * Implements BrowseWindowCalls over Win32, the MFC application object and the shell dialogs, and
 * SystemBrowseWindowCalls hands out a single static instance. Reads through a missing window or
 * application give empty text, and writes through them do nothing. Folder picking uses the shell's
 * file-open dialog in folder mode; file picking uses the common open or save dialog with the
 * request's '|'-separated filter. Every failure or cancel in either picker answers IDCANCEL.
 */
#include "BrowseWindowCalls.h"

#include "CWinApp.h"
#include "ComPtr.h"

#include <commdlg.h>
#include <shobjidl.h>

#include <vector>

namespace {

// Frees a text the shell allocated.
class CoTaskText {
public:
    // CoTaskMemFree takes null, so a holder the shell never filled frees nothing.
    ~CoTaskText() { CoTaskMemFree(text_); }
    wchar_t** out() { return &text_; }
    const wchar_t* get() const { return text_; }

private:
    wchar_t* text_ = nullptr;
};

HWND HandleOf(CWnd* window)
{
    return window ? window->GetSafeHwnd() : nullptr;
}

class SystemCalls : public BrowseWindowCalls {
public:
    CString loadString(UINT id) override
    {
        const wchar_t* text = nullptr;
        // With a buffer length of 0, LoadStringW stores a pointer to the resource's own text and
        // returns its length; that text has no terminating NUL, so the CString is built from the
        // length.
        const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<wchar_t*>(&text), 0);
        return length > 0 && text ? CString(text, length) : CString();
    }

    CString windowText(CWnd* window) override
    {
        // Longer window texts are cut to MAX_PATH - 1 characters.
        wchar_t buffer[MAX_PATH] = {};
        if (HandleOf(window))
            GetWindowTextW(HandleOf(window), buffer, MAX_PATH);
        return buffer;
    }

    CString itemText(CWnd* parent, int itemId) override
    {
        wchar_t buffer[MAX_PATH] = {};
        if (HandleOf(parent))
            GetDlgItemTextW(HandleOf(parent), itemId, buffer, MAX_PATH);
        return buffer;
    }

    void setItemText(CWnd* parent, int itemId, const wchar_t* text) override
    {
        if (HandleOf(parent))
            SetDlgItemTextW(HandleOf(parent), itemId, text);
    }

    CWnd* mainWindow() override
    {
        CWinApp* app = AfxGetApp();
        return app ? app->m_pMainWnd : nullptr;
    }

    CString profileString(const wchar_t* section, const wchar_t* entry) override
    {
        CWinApp* app = AfxGetApp();
        return app ? app->GetProfileString(section, entry, L"") : CString();
    }

    void writeProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* value) override
    {
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileString(section, entry, value);
    }

    INT_PTR pickFolder(CWnd* owner, const wchar_t* startFolder, CString& chosen) override
    {
        ComPtr<IFileOpenDialog> dialog;
        if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                reinterpret_cast<void**>(dialog.put()))))
            return IDCANCEL;
        FILEOPENDIALOGOPTIONS options = 0;
        dialog.get()->GetOptions(&options);
        // Keeps the dialog's default options and adds folder picking.
        dialog.get()->SetOptions(options | FOS_PICKFOLDERS);
        if (startFolder && *startFolder) {
            ComPtr<IShellItem> start;
            // A start folder the shell cannot parse is skipped and the dialog opens at its own
            // default.
            if (SUCCEEDED(SHCreateItemFromParsingName(startFolder, nullptr, IID_IShellItem,
                    reinterpret_cast<void**>(start.put()))))
                dialog.get()->SetFolder(start.get());
        }
        if (FAILED(dialog.get()->Show(HandleOf(owner))))
            return IDCANCEL;
        ComPtr<IShellItem> result;
        CoTaskText path;
        // A chosen item with no file-system path fails here and counts as a cancel.
        if (FAILED(dialog.get()->GetResult(result.put())) || FAILED(result.get()->GetDisplayName(SIGDN_FILESYSPATH, path.out())))
            return IDCANCEL;
        chosen = path.get();
        return IDOK;
    }

    INT_PTR pickFile(FileDialogRequest& request, DWORD& error) override
    {
        // The dialog's filter: the pairs with NUL instead of '|', ending in two NULs.
        std::vector<wchar_t> filter(request.filter, request.filter + wcslen(request.filter));
        // Text files|*.txt becomes Text files\0*.txt, then the two pushes end it with the double
        // NUL.
        for (wchar_t& unit : filter)
            if (unit == L'|')
                unit = L'\0';
        filter.push_back(L'\0');
        filter.push_back(L'\0');

        wchar_t name[MAX_PATH] = {};
        // Cut to MAX_PATH - 1 characters so the zeroed last element keeps the name terminated.
        wcsncpy(name, request.fileName, MAX_PATH - 1);
        OPENFILENAMEW dialog {};
        dialog.lStructSize = sizeof(dialog);
        dialog.hwndOwner = HandleOf(request.owner);
        // Only the two NULs means an empty filter, passed as null so the dialog shows no filter
        // list.
        dialog.lpstrFilter = filter.size() > 2 ? filter.data() : nullptr;
        dialog.nFilterIndex = 1;
        dialog.lpstrFile = name;
        dialog.nMaxFile = MAX_PATH;
        dialog.lpstrTitle = request.title;
        dialog.Flags = request.flags;
        dialog.lpstrDefExt = request.defaultExtension;
        const BOOL chosen = request.openDialog ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
        if (!chosen) {
            // CommDlgExtendedError gives 0 when the user cancelled and a code when the dialog
            // itself failed.
            error = CommDlgExtendedError();
            return IDCANCEL;
        }
        // The request changes only on success, taking the chosen path and the 1-based filter pair.
        request.fileName = name;
        request.filterIndex = static_cast<int>(dialog.nFilterIndex);
        return IDOK;
    }
};

} // namespace

BrowseWindowCalls& SystemBrowseWindowCalls()
{
    static SystemCalls calls;
    return calls;
}
