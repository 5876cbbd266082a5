/*
 * Lists folder entries with CFileFind, finds a file along a search path and reads a drive's free
 * space. Folder arguments may be string-table ids, which are turned into text first, and the
 * search text joins folder and pattern with a matching separator. ANSI paths are converted by the
 * helpers here for the wide-character Windows calls.
 */
#include "FolderListing.h"

#include "AnsiCodePage.h"
#include "CFileFind.h"
#include "DStringList.h"
#include "FileQueries.h"
#include "ProcessInfo.h"

#include <windows.h>

namespace {

DWString AnsiToWideText(const char* text)
{
    DWString wide;
    wide.assignAnsi(text);
    return wide;
}

DString WideToAnsiText(const wchar_t* text)
{
    DString narrow;
    const int64 units = text ? static_cast<int64>(wcslen(text)) : 0;
    // The length is measured first, then the text is converted into a buffer of exactly that size;
    // a null or empty text gives an empty result.
    const int64 bytes = WideToAnsiLength(text, units);
    if (bytes <= 0)
        return narrow;
    std::string buffer(static_cast<size_t>(bytes), '\0');
    WideToAnsi(text, units, &buffer[0], bytes);
    narrow.assignText(buffer.c_str(), bytes);
    return narrow;
}

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// The folder text, loaded from the string table when folder is an id.
DWString FolderText(const wchar_t* folder)
{
    DWString text;
    if (!folder)
        return text;
    if (IS_INTRESOURCE(folder)) {
        const wchar_t* loaded = nullptr;
        // A zero buffer size makes LoadStringW return a read-only pointer into the resource, which
        // need not be terminated, so the text is copied by its length.
        const int length = LoadStringW(GetModuleHandleW(nullptr),
            static_cast<UINT>(reinterpret_cast<ULONG_PTR>(folder)), reinterpret_cast<wchar_t*>(&loaded), 0);
        if (length > 0 && loaded)
            text.assign(loaded, length);
        return text;
    }
    text = folder;
    return text;
}

template <typename Keep>
void AppendMatches(DWStringList& out, const wchar_t* folder, const wchar_t* pattern, Keep keep)
{
    const DWString search = FolderSearchText(FolderText(folder).str(), pattern);
    CFileFind finder;
    BOOL more = finder.FindFile(search.str());
    while (more) {
        // FindNextFile returns false on the last entry but still loads it, so keep is checked
        // after each call, the last one included.
        more = finder.FindNextFile();
        if (keep(finder))
            out.append(finder.GetFilePath().GetString());
    }
}

} // namespace

DWString FolderSearchText(const wchar_t* folder, const wchar_t* pattern)
{
    DWString text(folder ? folder : L"");
    const bool patternHasSeparator = pattern && IsSeparator(pattern[0]);
    if (!patternHasSeparator && !text.isEmpty() && !IsSeparator(text.lastChar())) {
        wchar_t separator = L'\\';
        for (int64 i = text.length() - 1; i >= 0; --i) {
            if (IsSeparator(text.str()[i])) {
                separator = text.str()[i];
                break;
            }
        }
        text.append(separator);
    }
    if (pattern)
        text.append(pattern);
    return text;
}

void ListSubfolders(DWStringList& out, const wchar_t* folder, const wchar_t* pattern)
{
    const bool blank = !pattern || DWString(pattern).isBlank();
    // Only folders are kept, without "." and "..".
    AppendMatches(out, folder, blank ? L"*" : pattern,
        [](const CFileFind& found) { return found.IsDirectory() && !found.IsDots(); });
}

void ListFolderEntries(DWStringList& out, const wchar_t* folder, const wchar_t* pattern)
{
    if (!pattern || !*pattern)
        return;
    AppendMatches(out, folder, pattern, [](const CFileFind&) { return true; });
}

int FindFileOnSearchPath(DString& out, const char* fileName, const char* baseFolder, const char* searchPath)
{
    DString base(baseFolder ? baseFolder : "");
    if (base.isBlank())
        base = WideToAnsiText(GetModuleFolder().GetString());
    DStringList pieces;
    pieces.appendQuotedTokens(searchPath ? searchPath : "", ",; ", '"', false);
    // The pieces are tried in order against the base, and out is assigned only on the first hit; a
    // search path with no pieces gives -1.
    for (int i = 0; i < pieces.count(); ++i) {
        DString candidate(base);
        candidate.appendPath(pieces.item(i));
        candidate.normalizePath(false);
        candidate.appendPath(fileName ? fileName : "");
        if (FindFileExists(candidate.str())) {
            out = candidate;
            return 0;
        }
    }
    return -1;
}

int64 GetDiskFreeBytes(const char* path)
{
    if (!path)
        return -1;
    DString root;
    DString(path).getRoot(root);
    if (root.isEmpty())
        return -1;
    // The root gets a trailing backslash, which GetDiskFreeSpaceExW needs for a share root.
    if (root.lastChar() != '\\')
        root.append("\\");
    ULARGE_INTEGER available {};
    // Only the bytes available to the caller are read, which can be fewer than the drive's free
    // bytes when quotas apply.
    if (!GetDiskFreeSpaceExW(AnsiToWideText(root.str()).str(), &available, nullptr, nullptr))
        return -1;
    return static_cast<int64>(available.QuadPart);
}
