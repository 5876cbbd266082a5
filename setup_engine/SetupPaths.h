#pragma once
// Paths and texts of the setup engine: UTF-8/UTF-16 at the boundary, folder-plus-name joins, and
// the check that a name taken from a configuration file stays inside its folder.

#include "CString.h"
#include "DString.h"
#include "SetupNames.h"

CString Utf16(const char* text);
DString Utf8(const wchar_t* text);
// text in double quotes unless it starts with one (QuoteIfNeeded over the UTF-8 form).
CString QuotedIfNeeded(const wchar_t* text);

// folder, '\' unless name starts with '/' or '\', name.
CString JoinSetupPath(const wchar_t* folder, const wchar_t* name);

// True when path names an existing regular file that is no link (reparse point).
bool IsPlainExistingFile(const wchar_t* path);

// name passes IsContainedName and no part of folder joined with name that exists is a link
// (reparse point): neither a linked file nor a path through a linked folder.
bool HasNoLinkBelow(const wchar_t* folder, const wchar_t* name);
// HasNoLinkBelow, and folder joined with name is an existing regular file.
bool IsPlainFileInFolder(const wchar_t* folder, const wchar_t* name);
