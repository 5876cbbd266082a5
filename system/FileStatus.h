#pragma once
// File status and file times in the framework's types, without exceptions.

#include "CFile.h"
#include "CTime.h"
#include "ProcessInfo.h"

#include <windows.h>

// CFile::GetStatus for path; false for a null path, one of 260 characters or more, or a failure.
bool GetFileStatusSafe(const wchar_t* path, CFileStatus& status);
// The local-time CTime of a file time (FileTimeToLocalTime under the name the report code uses);
// 0 for the time 0 or a local year before 1970. A half of 0 is a valid time.
inline CTime FileTimeToCTime(const FILETIME& time)
{
    return FileTimeToLocalTime(time);
}
