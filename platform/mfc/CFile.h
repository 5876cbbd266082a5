#pragma once
// CFile: only the framework's file-status query, which our code calls without opening a file.

#include "CString.h"
#include "CTime.h"

#include <windows.h>

struct CFileStatus {
    CTime m_ctime; // creation
    CTime m_mtime; // last write
    CTime m_atime; // last access
    ULONGLONG m_size = 0;
    DWORD m_attribute = 0;
    CString m_szFullName; // the full path of the file
};

class CFile {
public:
    // The times, size, attributes and full path of the file or folder at path; FALSE (status
    // unchanged) when the system cannot read its attributes or full path.
    static BOOL GetStatus(const wchar_t* path, CFileStatus& status);
};
