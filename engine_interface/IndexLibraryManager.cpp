/*
 * Keeps the user's library paths in libraryPaths, with libraryNames as a parallel list that is
 * always appended to and removed from at the same positions. defaultLibraryPath names the library
 * that a blank library argument resolves to. Each change to an index works on a fresh
 * CInternalIndexLibrary: the file is read, edited in memory and written back through
 * setFileNameAndWrite. Changes set modified, which makes the next getAllIndexes rebuild the cached
 * mergedLibrary from every file. Failures go through reportError, which logs them and throws a
 * CAppException only when throwErrors is set; otherwise the calling method returns -1 or just
 * returns.
 */
#include "IndexLibraryManager.h"

#include "DebugLog.h"
#include "DebugLogScope.h"
#include "FileSystem.h"
#include "IndexLibraryDocument.h"
#include "TextCompare.h"

#include <cwchar>

// In each message, %1 is filled from the first text passed to reportError, which sets it as
// parameter 1 of the exception.
const char kCannotReadLibrary[] = "Cannot read index library '%1'";
const char kCannotWriteLibrary[] = "Cannot write index library '%1'";
const char kIndexNameConflict[] = "Cannot add index '%1' to index library because of name conflict";

namespace {

// Converts a wide path to the narrow DString that CInternalIndexLibrary::read and write take; a
// null pointer gives an empty string.
DString Utf8(const wchar_t* text)
{
    return DString(text ? text : L"");
}

} // namespace

CIndexLibraryManager::CIndexLibraryManager() = default;

const wchar_t* CIndexLibraryManager::resolveLibrary(const wchar_t* library) const
{
    return IsBlank(library) ? defaultLibraryPath.str() : library;
}

DWStringList CIndexLibraryManager::allLibraries() const
{
    // The default library is added only when it is not already listed, ignoring case. The "all
    // libraries" loops therefore visit it exactly once, even when it was never added to
    // libraryPaths.
    DWStringList libraries(libraryPaths);
    if (!defaultLibraryPath.isBlank() && libraries.findNoCase(defaultLibraryPath.str()) < 0)
        libraries.append(defaultLibraryPath.str());
    return libraries;
}

int CIndexLibraryManager::addIndex(const IndexLibraryItem& item, const wchar_t* library)
{
    CDebugLogScope scope("CIndexLibraryManager::addIndex - index = ", item.IndexName.str());
    DebugLog("                                 path  = ", item.IndexPath.str(), L"");
    DebugLog("                                 lib   = ", TextOrEmpty(library), L"");
    const DWString path(resolveLibrary(library));
    const DString path8 = Utf8(path.str());

    CInternalIndexLibrary contents;
    // Reading a missing file is not an error here. The empty contents go on to be written at the
    // end, which creates the file. A timeout, a blank file or a parse failure all leave
    // fileIsMissing false.
    if (contents.read(path8.str()) != 0) {
        if (!contents.fileIsMissing()) {
            // The file is there but unreadable (or did not answer): writing would lose it.
            reportErrorWide(CannotRead, kCannotReadLibrary, path.str());
            return -1;
        }
        DebugLog("Warning: index library not found -- recreating...", path8.str());
    }
    // modified is set before any outcome, including the early "already present" return, so the
    // next getAllIndexes rebuilds its cache.
    modified = true;

    const int position = contents.findPath(item.IndexPath.str());
    if (position >= 0) {
        // Example: the library holds "C:\Idx\A" named "A", and the item is "C:\Idx\A\" named "B".
        // findPath strips the separator and finds position 0, but findName("B") gives -1. The old
        // entry is therefore removed and the item is added under "B".
        if (contents.findName(item.IndexName.str()) == position) {
            DebugLog("   addIndex -- index is already in the library with this name");
            return 0;
        }
        DebugLog("   addIndex -- index is already in the library with a different name -- replacing");
        contents.removeAt(position);
    }
    // With its path entry removed, the item can fail here only on its name. A taken name first
    // becomes "name #2" and so on, and -1 comes back only when all 997 variants are taken.
    if (contents.addUnique(item) == -1) {
        reportErrorWide(NameConflict, kIndexNameConflict, item.IndexName.str());
        return -1;
    }
    const int result = contents.setFileNameAndWrite(path.str());
    if (result == -1)
        reportErrorWide(CannotWrite, kCannotWriteLibrary, path.str());
    return result;
}

void CIndexLibraryManager::addLibrary(const wchar_t* path)
{
    const DString path8 = Utf8(path);
    DebugLog("CIndexLibraryManager::addLibrary, path = ", path8.str());
    // Duplicates are detected ignoring case, and a null path counts as empty.
    if (libraryPaths.findNoCase(path ? path : L"") >= 0) {
        DebugLog("  addLibrary failed, path already exists in library");
        return;
    }
    CInternalIndexLibrary contents;
    if (contents.read(path8.str()) != 0) {
        // A missing file is handed to newLibrary, which creates it under the name "Library" and
        // also registers it and sets the default. That is why this method returns right after.
        if (!contents.fileIsMissing()) {
            reportErrorWide(CannotRead, kCannotReadLibrary, path);
            return;
        }
        DebugLog("  no library found, creating library in", path8.str());
        newLibrary("Library", path);
        return;
    }
    DebugLog("  addLibrary succeeded, library read from", path8.str());
    libraryPaths.append(path);
    libraryNames.append(contents.libraryName.str());
    modified = true;
    // The first library listed becomes the default.
    if (libraryPaths.count() == 1)
        setDefaultLibrary(path);
}

void CIndexLibraryManager::newLibrary(const char* name, const wchar_t* path)
{
    const DString path8 = Utf8(path);
    DebugLog("CIndexLibraryManager::newLibrary", path8.str());
    CInternalIndexLibrary contents;
    contents.libraryName = name ? name : "";
    // A new library is written with absolute paths. If the write fails without throwErrors, the
    // path is still registered below. With throwErrors, the throw skips the registration.
    if (contents.write(path8.str(), false) == -1)
        reportErrorWide(CannotWrite, kCannotWriteLibrary, path);
    // This check compares with case, unlike addLibrary's findNoCase.
    if (libraryPaths.find(path ? path : L"") < 0) {
        libraryPaths.append(path);
        libraryNames.append(name);
        modified = true;
    }
    if (libraryPaths.count() == 1)
        setDefaultLibrary(path);
}

int CIndexLibraryManager::removeIndex(const wchar_t* indexPath, const wchar_t* library)
{
    CDebugLogScope scope("CIndexLibraryManager::removeIndex, path = ", indexPath);
    const DWString path(resolveLibrary(library));
    const DString path8 = Utf8(path.str());
    DebugLog("Library path = ", path8.str());
    CInternalIndexLibrary contents;
    // Any read failure returns -1 without reportError, including a missing file.
    if (contents.read(path8.str()) != 0) {
        DebugLog("FAILED: library could not be read from", path8.str());
        return -1;
    }
    const int position = contents.findPath(indexPath);
    // An index that is not listed counts as removed, so 0 is returned and the file is left
    // unwritten.
    if (position < 0) {
        DebugLog("Index not found in library", path8.str());
        return 0;
    }
    contents.removeAt(position);
    if (contents.setFileNameAndWrite(path.str()) == -1) {
        reportErrorWide(CannotWrite, kCannotWriteLibrary, path.str());
        return -1;
    }
    // Unlike addIndex, modified is set only once the write has succeeded.
    modified = true;
    return 0;
}

int CIndexLibraryManager::removeIndexFromAllLibraries(const wchar_t* indexPath)
{
    CDebugLogScope scope("CIndexLibraryManager::removeIndexFromAllLibraries, path = ", indexPath);
    const DWStringList libraries = allLibraries();
    bool anySucceeded = false;
    for (int i = 0; i < libraries.count(); ++i) {
        // Example: with three libraries where the first two cannot be read and the third is
        // rewritten, the result is 0. A throw from reportError stops the loop.
        if (removeIndex(indexPath, libraries.item(i)) != -1)
            anySucceeded = true;
    }
    return anySucceeded ? 0 : -1;
}

void CIndexLibraryManager::removeLibrary(const wchar_t* path)
{
    DebugLog("CIndexLibraryManager::removeLibrary", Utf8(path).str());
    const int index = libraryPaths.findNoCase(path ? path : L"");
    if (index >= 0) {
        libraryPaths.removeAt(index);
        libraryNames.removeAt(index);
        modified = true;
    }
    if (SameIndexText(path, defaultLibraryPath.str()))
        setDefaultLibrary(L"");
}

void CIndexLibraryManager::renameInLibrary(const wchar_t* library, const wchar_t* indexPath, const wchar_t* newName)
{
    CInternalIndexLibrary contents;
    // Unlike addIndex, a missing library file is reported here as unreadable.
    if (contents.read(Utf8(library).str()) != 0) {
        reportErrorWide(CannotRead, kCannotReadLibrary, library);
        return;
    }
    const int position = contents.findPath(indexPath);
    // Libraries that do not list the path are left alone, with no error.
    if (position < 0)
        return;
    // The rename is made in memory and written once: a name that cannot be given leaves the
    // file as it was, with the index under its old name.
    IndexLibraryItem renamed(contents.items[position]);
    // A null newName becomes an empty name, which addUnique replaces with the last component of
    // the path. For example, "D:\Idx\Mail" gets the name "Mail".
    renamed.IndexName.assign(newName ? newName : L"");
    // The old entry is removed first, so its own name and path do not count as taken when the
    // renamed copy is added. removeAt moves the last item into the gap, so the order of the
    // written file changes.
    contents.removeAt(position);
    if (contents.addUnique(renamed) == -1) {
        reportErrorWide(NameConflict, kIndexNameConflict, newName ? newName : indexPath);
        return;
    }
    modified = true;
    if (contents.setFileNameAndWrite(library) == -1)
        reportErrorWide(CannotWrite, kCannotWriteLibrary, library);
}

int CIndexLibraryManager::replaceIndexInAllLibraries(const wchar_t* indexPath, const wchar_t* newName)
{
    CDebugLogScope scope("CIndexLibraryManager::replaceIndexInAllLibraries, path = ", indexPath);
    const DWStringList libraries = allLibraries();
    // Each library's exception is caught so that later libraries are still renamed. Only the last
    // error is kept, and it is rethrown after the loop when throwErrors is set.
    CAppException kept;
    bool haveKept = false;
    for (int i = 0; i < libraries.count(); ++i) {
        try {
            renameInLibrary(libraries.item(i), indexPath, newName);
        } catch (const CAppException& error) {
            kept = error;
            haveKept = true;
        }
    }
    if (!haveKept)
        return 0;
    if (throwErrors)
        throw kept;
    return -1;
}

int CIndexLibraryManager::getAllIndexes(CInternalIndexLibrary& out, bool force)
{
    DebugLog("CIndexLibraryManager::getAllIndexes...");
    int changed = 0;
    // Without modified or force, no file is read and the cached mergedLibrary is used as it
    // stands.
    if (modified || force) {
        defaultLibraryName.clear();
        CInternalIndexLibrary combined;
        for (int i = 0; i < libraryPaths.count(); ++i) {
            const wchar_t* path = libraryPaths.item(i);
            CInternalIndexLibrary contents;
            if (contents.read(Utf8(path).str()) != 0)
                continue;
            for (int k = 0; k < contents.count(); ++k)
                combined.addUnique(contents.items[k]);
            // An exact, case-sensitive comparison picks out the default library so its name can be
            // recorded.
            if (std::wcscmp(defaultLibraryPath.str(), path) == 0)
                defaultLibraryName.assign(contents.libraryName.str(), -1);
        }
        modified = false;
        // Only the count, and the paths and names position by position, are compared. A change in
        // SearchForm or in the server fields alone leaves changed at 0 and keeps the old cache.
        if (!combined.sameIndexes(mergedLibrary)) {
            mergedLibrary.assign(combined);
            changed = 1;
        }
    }
    // The extra index goes into the cache itself, even on calls that did not rebuild it. Once it
    // is there, findPath finds it, so it is not appended again.
    if (!extraIndex.IndexPath.isBlank() && mergedLibrary.findName(extraIndex.IndexName.str()) < 0 &&
        mergedLibrary.findPath(extraIndex.IndexPath.str()) < 0)
        mergedLibrary.appendItem(extraIndex);
    out.assign(mergedLibrary);
    // Only the copy is sorted; mergedLibrary keeps the order in which libraries and items were
    // merged.
    out.sortByName();
    DebugLog("CIndexLibraryManager::getAllIndexes... Done");
    return changed;
}

int CIndexLibraryManager::getLocalIndexes(CInternalIndexLibrary& out)
{
    CInternalIndexLibrary all;
    // The merge is forced on every call. Its changed result is dropped, and the method always
    // returns 1.
    getAllIndexes(all, true);
    for (int i = 0; i < all.count(); ++i) {
        const IndexLibraryItem& item = all.items[i];
        // Items with a server URL are skipped. A local item whose name or path out already holds
        // is dropped rather than renamed.
        if (item.ServerUrl.isBlank() && out.findName(item.IndexName.str()) < 0 &&
            out.findPath(item.IndexPath.str()) < 0)
            out.appendItem(item);
    }
    return 1;
}

void CIndexLibraryManager::loadLibraries(const DWStringList& paths, const wchar_t* defaultPath)
{
    libraryPaths.clear();
    libraryNames.clear();
    defaultLibraryPath.clear();
    mergedLibrary.clear();
    for (int i = 0; i < paths.count(); ++i) {
        const wchar_t* path = paths.item(i);
        const DString path8 = Utf8(path);
        CInternalIndexLibrary contents;
        // The result is not checked. Every path is listed, and libraryNames gets whatever name
        // read left, so the two lists stay parallel.
        contents.read(path8.str());
        libraryPaths.append(path);
        libraryNames.append(contents.libraryName.str());
        for (int k = 0; k < contents.count(); ++k)
            mergedLibrary.addUnique(contents.items[k]);
        // The default library is written anew only when it was not read as XML and does not exist
        // on disk. Its local index paths are written relative to its folder.
        if (contents.readState != CInternalIndexLibrary::ReadFromXml && SameIndexText(path, defaultPath) &&
            !FileExists(path8.str()))
            contents.write(path8.str(), true);
    }
    // The default is stored as given, not checked against the list. modified is cleared because
    // mergedLibrary has just been built from every file.
    defaultLibraryPath.assign(defaultPath ? defaultPath : L"");
    modified = false;
}

void CIndexLibraryManager::setDefaultLibrary(const wchar_t* path)
{
    // A blank path falls back to the first listed library, or clears the default when the list is
    // empty.
    if (!IsBlank(path))
        defaultLibraryPath.assign(path);
    else if (libraryPaths.count() > 0)
        defaultLibraryPath.assign(libraryPaths.item(0));
    else
        defaultLibraryPath.clear();
}

void CIndexLibraryManager::reportError(int code, const char* format, const char* text1, const char* text2)
{
    if (IsDebugLogOn()) {
        DString line("Index Library Exception: ");
        line << code << " = " << format;
        DebugLog(line.str(), TextOrEmpty(text1), TextOrEmpty(text2));
    }
    // Without throwErrors, the error is only logged, and the caller decides what to return.
    if (!throwErrors)
        return;
    CAppException error;
    error.setText(DWString(format).str());
    // A null or empty text leaves that parameter unset on the exception.
    if (text1 && *text1)
        error.setParameter(1, text1);
    if (text2 && *text2)
        error.setParameter(2, text2);
    error.setCode(code);
    throw error;
}

void CIndexLibraryManager::reportErrorWide(int code, const char* format, const wchar_t* text1)
{
    reportError(code, format, Utf8(text1).str(), nullptr);
}
