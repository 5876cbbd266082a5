#include "CFile.h"

#include <string>

namespace {

// The full path of path, in a buffer grown to the size the system asks for.
bool ReadFullPath(const wchar_t* path, CString& out)
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD units = GetFullPathNameW(path, static_cast<DWORD>(buffer.size()), &buffer[0], nullptr);
        if (units == 0)
            return false;
        if (units < buffer.size()) {
            out = CString(buffer.c_str(), static_cast<int>(units));
            return true;
        }
        buffer.assign(units, L'\0'); // units counts the NUL when the buffer was too small
    }
}

} // namespace

BOOL CFile::GetStatus(const wchar_t* path, CFileStatus& status)
{
    if (!path || !*path)
        return FALSE;
    WIN32_FILE_ATTRIBUTE_DATA data;
    CString fullName;
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data) || !ReadFullPath(path, fullName))
        return FALSE;
    status.m_ctime = CTime(data.ftCreationTime);
    status.m_mtime = CTime(data.ftLastWriteTime);
    status.m_atime = CTime(data.ftLastAccessTime);
    status.m_size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    status.m_attribute = data.dwFileAttributes;
    status.m_szFullName = fullName;
    return TRUE;
}
