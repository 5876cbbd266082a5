#pragma once
// Paths and texts of the setup engine: UTF-8/UTF-16 at the boundary, folder-plus-name joins, and
// the check that a name taken from a configuration file stays inside its folder.

#include "CString.h"
#include "DString.h"

CString Utf16(const char* text);
DString Utf8(const wchar_t* text);
// text in double quotes unless it starts with one (QuoteIfNeeded over the UTF-8 form).
CString QuotedIfNeeded(const wchar_t* text);

// folder, '\' unless name starts with '/' or '\', name.
CString JoinSetupPath(const wchar_t* folder, const wchar_t* name);

// True for a relative name that stays below its folder: not blank, no drive or device prefix, no
// UNC or rooted form, no ".." component and no component that names a device (nul, con, prn, aux,
// com1-9, lpt1-9, conin$, conout$; with or without an extension). Names from configuration files run or copied by the
// engine (which may run elevated) must pass it.
bool IsContainedName(const wchar_t* name);

// True when path names an existing regular file that is no link (reparse point).
bool IsPlainExistingFile(const wchar_t* path);

// name passes IsContainedName and no part of folder joined with name that exists is a link
// (reparse point): neither a linked file nor a path through a linked folder.
bool HasNoLinkBelow(const wchar_t* folder, const wchar_t* name);
// HasNoLinkBelow, and folder joined with name is an existing regular file.
bool IsPlainFileInFolder(const wchar_t* folder, const wchar_t* name);
