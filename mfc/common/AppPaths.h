#pragma once
// Extensions of path texts, the temporary-file path and handle closing of the common module.

#include "CString.h"

#include <windows.h>

// out = the text after the last '.' when that dot follows the last '\' or '/', else empty;
// empty as well when that text holds '?'.
void GetExtension(const CString& path, CString& out);
// GetExtension equal to ext (one leading '.' skipped) ignoring case; a null ext throws
// COleException(E_FAIL).
bool HasExtension(const CString& path, const wchar_t* ext);
// Cuts the path at its last '.' when that follows its last separator.
void RemoveExtension(CString& path);
// ext without its leading dots replaces or adds the extension; a blank ext removes it.
void SetFileExtension(CString& path, const wchar_t* ext);
// out = the user's temporary folder joined with name ("TempFile.tmp" when null or empty).
void GetTempFilePath(CString& out, const wchar_t* name);
// Closes the handle unless it is INVALID_HANDLE_VALUE, then sets it to INVALID_HANDLE_VALUE.
void CloseHandleIfValid(HANDLE* handle);
