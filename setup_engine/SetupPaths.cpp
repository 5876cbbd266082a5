#include "SetupPaths.h"

#include "DWString.h"
#include "MsiCommandLines.h"

#include <windows.h>

CString Utf16(const char* text)
{
    const DWString wide = DWString::fromUtf8(text ? text : "");
    return CString(wide.str());
}

DString Utf8(const wchar_t* text)
{
    DString out;
    out.assignWideText(text);
    return out;
}

CString JoinSetupPath(const wchar_t* folder, const wchar_t* name)
{
    CString path(folder);
    if (!name || (name[0] != L'/' && name[0] != L'\\'))
        path += L'\\';
    path += name;
    return path;
}

bool IsContainedName(const wchar_t* name)
{
    if (!name)
        return false;
    while (*name == L'/' || *name == L'\\')
        ++name; // a leading separator is only the join's separator
    if (!*name)
        return false;
    if (name[0] && name[1] == L':')
        return false;
    const wchar_t* part = name;
    for (const wchar_t* p = name;; ++p) {
        if (*p == L'/' || *p == L'\\' || *p == 0) {
            const ptrdiff_t length = p - part;
            if (length == 2 && part[0] == L'.' && part[1] == L'.')
                return false;
            if (*p == 0)
                break;
            part = p + 1;
        } else if (*p == L':' || *p == L'?' || *p == L'*') {
            return false; // streams, devices and wildcards
        }
    }
    return true;
}

bool IsPlainExistingFile(const wchar_t* path)
{
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

CString QuotedIfNeeded(const wchar_t* text)
{
    DString quoted;
    QuoteIfNeeded(quoted, Utf8(text ? text : L"").str());
    return Utf16(quoted.str());
}
