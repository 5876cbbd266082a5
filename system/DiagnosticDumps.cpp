#include "DiagnosticDumps.h"

#include "DFile.h"
#include "DWString.h"
#include "Wildcard.h"

#include <cwchar>

#include <windows.h>

namespace {

// The find handle of one folder search.
class FindHandle {
public:
    explicit FindHandle(HANDLE handle) : handle_(handle) {}
    ~FindHandle()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            FindClose(handle_);
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

bool IsDotEntry(const wchar_t* name)
{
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
    const FindHandle find(FindFirstFileW(wideSearch.str(), &entry));
    if (!find)
        return;
    do {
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
