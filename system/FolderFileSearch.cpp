/*
 * Gathers folders and patterns; findFiles then pairs every folder with every pattern, and
 * searchOne enumerates the matches with CFileFind. Folders and found files are kept free of
 * case-insensitive duplicates, so overlapping sources collapse to one entry. Each findFiles call
 * rebuilds foundFiles_, and the sub-folder part of a pattern is checked before any search reaches
 * it.
 */
#include "FolderFileSearch.h"

#include "CFileFind.h"
#include "DFile.h"
#include "DebugLog.h"
#include "DebugLogScope.h"
#include "Environment.h"
#include "PathFunctions.h"
#include "SpecialFolders.h"
#include "SystemEnvironment.h"
#include "SystemFolders.h"

#include <windows.h>

namespace {

// The folder exists and is neither a file nor a link.
bool IsPlainFolder(const wchar_t* path)
{
    // GetPathAttributes takes UTF-8, so the wide path is converted first.
    const DWORD attributes = GetPathAttributes(DString(path).str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool IsLink(const wchar_t* path)
{
    const DWORD attributes = GetPathAttributes(DString(path).str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Checks the folder part of pattern below folder: no ".." and every sub-folder plain. false
// (logged) when the search must not go there.
bool IsSafeSubfolderPath(const DWString& folder, const wchar_t* pattern)
{
    DWString path(folder);
    ptrdiff_t start = 0;
    // Only parts followed by a separator are checked, never the final file-name part. Folder C:\T
    // with pattern sub\x\*.log tests C:\T\sub and C:\T\sub\x, but not *.log. Empty parts from a
    // leading or doubled separator are skipped.
    for (ptrdiff_t i = 0; pattern[i]; ++i) {
        if (!IsPathSeparator(pattern[i]))
            continue;
        DWString name;
        name.assign(pattern + start, i - start);
        start = i + 1;
        if (name.isEmpty())
            continue;
        if (wcscmp(name.str(), L"..") == 0) {
            DebugLog(L"CFolderFileSearch: pattern leaves its folder:", pattern);
            return false;
        }
        path.append(L'\\');
        path.append(name.str());
        // A missing sub-folder also stops the search, but only a link is logged.
        if (!IsPlainFolder(path.str())) {
            if (IsLink(path.str()))
                DebugLog(L"CFolderFileSearch: not searched through a link:", path.str());
            return false;
        }
    }
    return true;
}

} // namespace

void CFolderFileSearch::addFolder(const char* folder)
{
    addFolder(DWString(folder).str());
}

void CFolderFileSearch::addFolder(const wchar_t* folder)
{
    DWString path(folder);
    if (path.length() > 0 && path[path.length() - 1] == L'\\')
        path.truncate(-1);
    // The list keeps an empty item as one blank; look it up in that form.
    const wchar_t* item = path.isEmpty() ? L" " : path.str();
    if (folders_.findNoCase(item) < 0)
        folders_.append(item);
}

void CFolderFileSearch::addViewerSandboxFolders()
{
    for (const char* name : {"acrord32_sbx", "acrobat_sbx"}) {
        DString folder;
        GetTempFilePath(folder, name);
        addFolder(folder.str());
    }
}

void CFolderFileSearch::addTempFolders()
{
    // These sources often name the same folder; addFolder drops the repeats.
    DString folder;
    GetSystemEnvironmentVariable("TEMP", folder);
    addFolder(folder.str());
    ReadTempFolder(folder);
    addFolder(folder.str());
    ReadEnvironmentVariable("TEMP", folder);
    addFolder(folder.str());
    ReadEnvironmentVariable("TMP", folder);
    addFolder(folder.str());
    GetLowIntegrityTempFolder(folder);
    addFolder(folder.str());
    GetTempFilePath(folder, "Low");
    addFolder(folder.str());
}

int32 CFolderFileSearch::findFiles()
{
    CDebugLogScope scope("CFolderFileSearch::findFiles");
    // Cleared first so that repeated calls do not accumulate results.
    foundFiles_.clear();
    for (int32 f = 0; f < folders_.count(); ++f) {
        const DWString folder(folders_.item(f));
        if (folder.isBlank())
            continue;
        if (IsLink(folder.str())) {
            DebugLog(L"CFolderFileSearch: folder is a link, not searched:", folder.str());
            continue;
        }
        for (int32 p = 0; p < patterns_.count(); ++p)
            searchOne(folder, patterns_.item(p));
    }
    return foundFiles_.count();
}

void CFolderFileSearch::searchOne(const DWString& folder, const wchar_t* pattern)
{
    if (!IsSafeSubfolderPath(folder, pattern))
        return;
    DWString searchText(folder);
    if (!IsPathSeparator(pattern[0]))
        searchText.append(L'\\');
    searchText.append(pattern);

    CFileFind finder;
    BOOL more = finder.FindFile(searchText.str());
    while (more) {
        // FindNextFile must run before an entry can be read. more turns false on the last entry,
        // which is still handled in this pass.
        more = finder.FindNextFile();
        // MatchesMask is true when any of the bits is set, so both folders and files that are
        // reparse points are skipped.
        if (finder.IsDots() || finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        const CString path = finder.GetFilePath();
        // A file of exactly the limit passes: with the default of 67108864 bytes, only files of
        // 67108865 bytes and above are skipped.
        if (finder.GetLength() > maxFileSize_) {
            DString line("CFolderFileSearch: skipped, ");
            line.append(static_cast<unsigned long long>(finder.GetLength()));
            line << " bytes above the limit of ";
            line.append(static_cast<unsigned long long>(maxFileSize_));
            line << ": ";
            line.appendWide(path, -1);
            DebugLog(line.str());
            continue;
        }
        // A file reached by two patterns, such as *.log and a*.log, is listed only once.
        if (foundFiles_.findNoCase(path) < 0)
            foundFiles_.append(path);
    }
}
