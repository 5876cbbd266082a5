/*
 * Converts text between UTF-8 and UTF-16 at the engine's boundaries, joins folders with names, and
 * checks that a name taken from configuration is a plain file inside its folder. HasNoLinkBelow
 * walks the name one component at a time, and IsPlainFileInFolder adds the final existence check.
 */
#include "SetupPaths.h"

#include "DWString.h"
#include "MsiCommandLines.h"

#include <windows.h>

CString Utf16(const char* text)
{
    // A null text becomes an empty string.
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
    // Example: "C:\S" with "a.exe" gives "C:\S\a.exe", and with "\a.exe" it also gives
    // "C:\S\a.exe", without a doubled separator.
    if (!name || (name[0] != L'/' && name[0] != L'\\'))
        path += L'\\';
    path += name;
    return path;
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

bool HasNoLinkBelow(const wchar_t* folder, const wchar_t* name)
{
    if (!IsContainedName(name))
        return false;
    CString path(folder);
    const wchar_t* part = name;
    while (*part == L'/' || *part == L'\\')
        ++part;
    // Each component is appended and tested in turn, so a link anywhere from the first folder down
    // to the file itself is caught.
    for (const wchar_t* p = part;; ++p) {
        if (*p != L'/' && *p != L'\\' && *p != 0)
            continue;
        if (p > part) {
            path += L'\\';
            path += CString(part, static_cast<int>(p - part));
            const DWORD attributes = GetFileAttributesW(path);
            if (attributes == INVALID_FILE_ATTRIBUTES)
                return true; // nothing further exists, so no link either
            if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
                return false;
        }
        if (*p == 0)
            return true;
        part = p + 1;
    }
}

bool IsPlainFileInFolder(const wchar_t* folder, const wchar_t* name)
{
    // The second check refuses folders and missing names, which HasNoLinkBelow lets through.
    return HasNoLinkBelow(folder, name) && IsPlainExistingFile(JoinSetupPath(folder, name));
}
