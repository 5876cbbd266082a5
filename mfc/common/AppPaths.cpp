/*
 * These helpers work on the extension of wide path texts, where only a dot after the last
 * backslash or slash counts as an extension's dot. GetExtension, RemoveExtension and
 * SetFileExtension all find that dot through ExtensionDot. GetTempFilePath wraps the UTF-8
 * temporary-path helper, converting the name to UTF-8 and the result back.
 */
#include "AppPaths.h"

#include "COleException.h"
#include "DString.h"
#include "DWString.h"
#include "PathFunctions.h"

#include <algorithm>
#include <cwctype>

namespace {

int LastSeparator(const CString& path)
{
    return std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
}

// The index of the extension's dot, or -1.
int ExtensionDot(const CString& path)
{
    const int dot = path.ReverseFind(L'.');
    // For C:\a.b\file the dot at 4 lies before the separator at 6, so the path has no extension.
    return dot > LastSeparator(path) ? dot : -1;
}

bool EqualNoCase(const wchar_t* a, const wchar_t* b)
{
    for (; *a && *b; ++a, ++b) {
        if (std::towlower(*a) != std::towlower(*b))
            return false;
    }
    // Equal only when both texts end together, so txt does not match tx.
    return *a == *b;
}

} // namespace

void GetExtension(const CString& path, CString& out)
{
    const int dot = ExtensionDot(path);
    out = dot < 0 ? CString() : path.Mid(dot + 1);
    // For page.asp?id=1 the text after the dot holds '?', so the result is empty.
    if (out.Find(L'?') >= 0)
        out.Empty();
}

bool HasExtension(const CString& path, const wchar_t* ext)
{
    if (!ext)
        throw COleException(COleException::kFail);
    if (*ext == L'.')
        ++ext;
    CString actual;
    GetExtension(path, actual);
    return EqualNoCase(actual, ext);
}

void RemoveExtension(CString& path)
{
    const int dot = ExtensionDot(path);
    if (dot >= 0)
        path = path.Left(dot);
}

void SetFileExtension(CString& path, const wchar_t* ext)
{
    while (ext && *ext == L'.')
        ++ext;
    // A null ext, or one of only dots and blanks, removes the extension; report.txt with doc gives
    // report.doc, and report with doc gives report.doc too.
    bool blank = true;
    for (const wchar_t* p = ext; p && *p; ++p)
        blank = blank && std::iswspace(*p);
    if (blank) {
        RemoveExtension(path);
        return;
    }
    const int dot = ExtensionDot(path);
    if (dot < 0)
        path += L".";
    else
        path = path.Left(dot + 1);
    path += ext;
}

void GetTempFilePath(CString& out, const wchar_t* name)
{
    DString utf8Name;
    utf8Name.assignWide(name && *name ? name : L"TempFile.tmp");
    DString path;
    GetTempFilePath(path, utf8Name.str());
    out = DWString::fromUtf8(path.str()).str();
}

void CloseHandleIfValid(HANDLE* handle)
{
    if (*handle != INVALID_HANDLE_VALUE)
        CloseHandle(*handle);
    *handle = INVALID_HANDLE_VALUE;
}
