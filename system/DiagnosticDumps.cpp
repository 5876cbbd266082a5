/*
 * Walks a folder tree with the wide Find API depth first, collecting the paths of files whose
 * names match a wildcard.
 */
#include "DiagnosticDumps.h"

#include "DFile.h"
#include "DWString.h"
#include "UniqueHandle.h"
#include "Wildcard.h"

#include <cwchar>

#include <windows.h>

namespace {


bool IsDotEntry(const wchar_t* name)
{
    // Each folder's search lists these two, and following "." alone would repeat the same folder
    // forever.
    return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0;
}

} // namespace

void FindFilesRecursive(const char* folder, const char* pattern, DStringList& out)
{
    DString search(folder ? folder : "");
    search.appendPath("*");
    DWString wideSearch(search.str());
    AddLongPathPrefix(wideSearch, false);
    WIN32_FIND_DATAW entry;
    const UniqueFindHandle find(FindFirstFileW(wideSearch.str(), &entry));
    if (!find)
        return;
    do {
        // Reparse points are skipped, so a junction or link cannot lead the walk back into the
        // tree.
        if (IsDotEntry(entry.cFileName) || (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        DString path(folder ? folder : "");
        DString name;
        name.assignWide(entry.cFileName, -1);
        path.appendPath(name.str());
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            FindFilesRecursive(path.str(), pattern, out);
        else if (WildcardMatchNoCase(name.str(), pattern ? pattern : "*"))
            out.append(path.str(), path.length());
    } while (FindNextFileW(find.get(), &entry));
}
