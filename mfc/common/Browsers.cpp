/*
 * Runs the folder picker and the open or save dialog through calls_, so every window, dialog and
 * profile access can be replaced in tests. Each constructor works out the profile key and a
 * starting point, and doModal shows the dialog. On IDOK, doModal writes the choice to the bound
 * edit control when there is one and to the profile under the key. A cancel leaves folder or path
 * and the profile unchanged.
 */
#include "Browsers.h"

#include "CurrentFolderKeeper.h"
#include "DWString.h"
#include "SaveDialogExtension.h"

namespace {

// Browsers that end up with the same key share one remembered choice in their section.
const wchar_t kFolderSection[] = L"DirectoryBrowser";
const wchar_t kFileSection[] = L"FileBrowser";

bool IsBlank(const wchar_t* text)
{
    // Null counts as blank, so a null title or caption falls back the same way an empty one does.
    return !text || DWString(text).isBlank();
}

} // namespace

FolderBrowser::FolderBrowser(CWnd* parentWindow, UINT keyStringId, int item, BrowseWindowCalls& calls)
    : parent(parentWindow), itemId(item), calls_(calls)
{
    key = calls_.loadString(keyStringId);
    startFolder = calls_.profileString(kFolderSection, key);
    // Item 0 means no bound control. The profile value is read first so that a non-blank typed
    // text can replace it.
    if (parent && itemId != 0) {
        const CString typed = calls_.itemText(parent, itemId);
        if (!IsBlank(typed))
            startFolder = typed;
    }
}

FolderBrowser::FolderBrowser(CWnd* parentWindow, const wchar_t* title, const wchar_t* start, BrowseWindowCalls& calls)
    : startFolder(start), parent(parentWindow), calls_(calls)
{
    key = title ? title : L"Select Folder";
    if (IsBlank(title) && parent) {
        const CString caption = calls_.windowText(parent);
        if (!IsBlank(caption))
            key = caption;
    }
    if (startFolder.IsEmpty())
        startFolder = calls_.profileString(kFolderSection, key);
}

INT_PTR FolderBrowser::doModal()
{
    // On every call, overrideFolder wins over whatever start the constructor chose.
    if (!overrideFolder.IsEmpty())
        startFolder = overrideFolder;
    CString chosen;
    const INT_PTR result = calls_.pickFolder(parent, startFolder, chosen);
    if (result != IDOK)
        return result;
    folder = chosen;
    // Example: C:\Data becomes C:\Data\, while a one-character choice is left as it is.
    if (folder.GetLength() > 1 && folder.GetAt(folder.GetLength() - 1) != L'\\')
        folder += L'\\';
    if (itemId != 0 && parent)
        calls_.setItemText(parent, itemId, folder);
    calls_.writeProfileString(kFolderSection, key, folder);
    return result;
}

FileBrowser::FileBrowser(CWnd* parentWindow, int item, bool open, const wchar_t* extension, BrowseWindowCalls& calls)
    : parent(parentWindow), openDialog(open), itemId(item), defaultExtension(extension), calls_(calls)
{
    if (!parent)
        parent = calls_.mainWindow();
    if (parent)
        key = calls_.windowText(parent);
    else
        key = openDialog ? L"OpenFile" : L"SaveFile";
    flags = OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING;
    if (!openDialog)
        flags |= OFN_OVERWRITEPROMPT;
}

int FileBrowser::doModal()
{
    const bool hasItem = parent && itemId > 0;
    if (hasItem)
        startPath = calls_.itemText(parent, itemId);
    if (startPath.IsEmpty())
        startPath = calls_.profileString(kFileSection, key);
    lastError = 0;

    FileDialogRequest request;
    request.openDialog = openDialog;
    request.defaultExtension = defaultExtension;
    request.flags = flags;
    request.filter = filter;
    // An empty key passes null, so the dialog shows its own title.
    request.title = key.IsEmpty() ? nullptr : key.GetString();
    request.owner = parent;
    request.fileName = startPath.Left(MAX_PATH - 1);
    if (request.fileName.IsEmpty() && hasItem)
        request.fileName = calls_.itemText(parent, itemId);

    // This is created before the dialog so that the current folder, if the dialog changes it, is
    // put back afterwards on both the chosen and the cancelled path.
    CurrentFolderKeeper folderKeeper;
    DWORD error = 0;
    int result = 2;
    if (calls_.pickFile(request, error) == IDOK) {
        path = request.fileName;
        // For a save, the text that SaveDialogExtension gives for the chosen filter is appended
        // before the path is stored anywhere.
        if (!openDialog)
            path += SaveDialogExtension(path, filter, request.filterIndex).str();
        calls_.writeProfileString(kFileSection, key, path);
        if (itemId > 0 && parent)
            calls_.setItemText(parent, itemId, path);
        result = 1;
    } else {
        lastError = error;
    }
    folderKeeper.restore();
    return result;
}
