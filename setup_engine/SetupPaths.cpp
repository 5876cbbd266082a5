#include "SetupPaths.h"

#include "DWString.h"
#include "MsiCommandLines.h"
#include "PathFunctions.h"
#include "TextCompare.h"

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

namespace {

// A path component that the system takes for a device ("nul", "CON.txt", "com1 .log", "LPT\u00b9",
// "conin$"): its part before the first '.', without trailing blanks, names one.
bool IsDeviceComponent(const wchar_t* part, ptrdiff_t length)
{
    ptrdiff_t end = 0;
    while (end < length && part[end] != L'.')
        ++end;
    while (end > 0 && part[end - 1] == L' ')
        --end;
    if (end < 3 || end > 7)
        return false;
    char base[8] = {};
    for (ptrdiff_t i = 0; i < end; ++i) {
        const wchar_t c = part[i];
        // The system also reads the superscript digits one to three as port numbers.
        base[i] = c == 0xB9 ? '1' : c == 0xB2 ? '2' : c == 0xB3 ? '3' : c < 0x80 ? static_cast<char>(c) : '?';
    }
    return IsReservedDeviceName(base) || CompareNoCase(base, "CONIN$") == 0 || CompareNoCase(base, "CONOUT$") == 0;
}

} // namespace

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
            if ((length == 2 && part[0] == L'.' && part[1] == L'.') || IsDeviceComponent(part, length))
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

bool HasNoLinkBelow(const wchar_t* folder, const wchar_t* name)
{
    if (!IsContainedName(name))
        return false;
    CString path(folder);
    const wchar_t* part = name;
    while (*part == L'/' || *part == L'\\')
        ++part;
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
    return HasNoLinkBelow(folder, name) && IsPlainExistingFile(JoinSetupPath(folder, name));
}
