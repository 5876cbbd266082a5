/*
 * Turns CFile::GetStatus into a plain true or false, refusing null or overlong paths and catching
 * std::exception.
 */
#include "FileStatus.h"

#include <cwchar>
#include <exception>

bool GetFileStatusSafe(const wchar_t* path, CFileStatus& status)
{
    if (!path || std::wcslen(path) >= 260)
        return false;
    try {
        return CFile::GetStatus(path, status) != FALSE;
    } catch (const std::exception&) {
        return false;
    }
}
