#pragma once
// Free functions on paths and URLs held as text: classification, extensions, reserved device
// names and the system's temporary and current folders. The path members of DString and
// DWString (DStringPaths.cpp, DWStringPaths.cpp) build on them.
//
// A separator is a backslash or a slash. A null text counts as the empty text. The UTF-16 forms
// test units the same way the UTF-8 forms test bytes.

#include "DString.h"

#include <cstddef>

inline bool IsPathSeparator(char c)
{
    return c == '\\' || c == '/';
}
inline bool IsPathSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// Longer than 2 characters: an ASCII letter, ':' and a separator ('C:\x', 'c:/').
bool IsDrivePath(const char* path);
bool IsDrivePath(const wchar_t* path);
// Longer than 3 characters: two backslashes, a third character that is not a backslash and a
// backslash somewhere after the first two ('\\server\share'). Slashes make no UNC path.
bool IsUncPath(const char* path);
bool IsUncPath(const wchar_t* path);
// ASCII letters (possibly none), then "://". The UTF-16 form takes only units below 128.
bool IsUrl(const char* text);
bool IsUrl(const wchar_t* text);
// Not starting with a separator and neither a drive path, a UNC path nor a URL. The empty text
// and a drive-relative form such as 'C:name' are relative.
bool IsRelativePath(const char* path);
bool IsRelativePath(const wchar_t* path);
// The text is exactly "." / exactly "..".
bool IsDot(const char* text);
bool IsDotDot(const char* text);
// Longer than 7 characters and starting with "http://" or "https://", ignoring case.
bool IsHttpUrl(const char* text);
bool IsHttpUrl(const wchar_t* text);

// The pointer just after the last separator of path, or path itself when it has none. Without
// lastCharCounts the search starts one character before the end, so a trailing separator is no
// boundary ('dir\' gives 'dir\'). Null for a null or empty path, and for a one-character path
// without lastCharCounts.
const char* FindFileNamePart(const char* path, bool lastCharCounts);

// The index of the '.' that starts the extension of length units of text: the last '.' within
// the last 12 units, searching from the end and stopping without result at a blank, a
// separator, '?', '"', '\'', '<', '>', ',', ':' or ';'. -1 when there is none.
ptrdiff_t FindExtensionDot(const char* text, ptrdiff_t length);
ptrdiff_t FindExtensionDot(const wchar_t* text, ptrdiff_t length);
// name is longer than ext (one leading '.' of ext skipped), has a '.' just before its last
// ext-length characters and ends in ext, ignoring case. No 12-character window here.
bool NameHasExtension(const char* name, const char* ext);
// a and b, each without one leading '.', are equal ignoring case.
bool SameExtension(const char* a, const char* b);

// CON, PRN, AUX, NUL, COM1-COM9 or LPT1-LPT9, ignoring case, alone or followed by a '.' and
// anything ('AUX.txt', 'com9.tar.gz'). Only the first 6 characters are looked at.
bool IsReservedDeviceName(const char* name);

// path = the user's temporary folder as the system gives it ("c:\" when that is blank), then
// joined with fileName (DString::appendPath) when fileName is not blank.
void GetTempFilePath(DString& path, const char* fileName);
// out = the process's current folder; empty when the system cannot give it.
void GetCurrentFolder(DString& out);
