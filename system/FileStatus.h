#pragma once
// File status and file times in the framework's types, without exceptions.

#include "CFile.h"
#include "CTime.h"

#include <windows.h>

// CFile::GetStatus for path; false for a null path, one of 260 characters or more, or a failure.
bool GetFileStatusSafe(const wchar_t* path, CFileStatus& status);
// The local-time CTime of a file time; 0 for the time 0, a local year before 1970 or a time the
// run-time library cannot represent. The file time is one 64-bit value: a half of 0 is valid.
CTime FileTimeToCTime(const FILETIME& time);
