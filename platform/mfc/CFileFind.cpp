/*
 * Walks directory entries one step behind the system. FindFile fetches the first match into next_,
 * and each FindNextFile moves next_ into current_ before asking for the one after. The entry
 * accessors therefore report current_, while hasNext_ says whether another entry waits. root_
 * keeps the searched folder text for building full paths.
 */
#include "CFileFind.h"

#include <cwchar>

void CFileFind::SearchHandle::reset(HANDLE handle)
{
    // The old handle is closed before the new one is taken, so at most one search stays open;
    // resetting to INVALID_HANDLE_VALUE only closes.
    if (handle_ != INVALID_HANDLE_VALUE)
        FindClose(handle_);
    handle_ = handle;
}

BOOL CFileFind::FindFile(const wchar_t* name, DWORD)
{
    Close();
    const CString pattern(name ? name : L"*.*");
    int cut = -1;
    // The last slash of either kind marks the folder: for C:\logs\*.log, cut is 7 and root_
    // becomes C:\logs.
    for (int i = 0; i < pattern.GetLength(); ++i) {
        const wchar_t unit = pattern.GetAt(i);
        if (unit == L'\\' || unit == L'/')
            cut = i;
    }
    root_ = pattern.Left(cut < 0 ? 0 : cut);
    if (cut == 0)
        root_ = L"\\"; // the root of the current drive
    // A failed FindFirstFileW gives INVALID_HANDLE_VALUE, which leaves the handle closed and
    // hasNext_ false.
    search_.reset(::FindFirstFileW(pattern, &next_));
    hasNext_ = search_.isOpen();
    return hasNext_ ? TRUE : FALSE;
}

BOOL CFileFind::FindNextFile()
{
    if (!hasNext_)
        return FALSE;
    // The entry fetched earlier becomes current; when FindNextFileW then finds nothing, FALSE
    // comes back but this entry stays readable.
    current_ = next_;
    hasCurrent_ = true;
    hasNext_ = ::FindNextFileW(search_.get(), &next_) != FALSE;
    return hasNext_ ? TRUE : FALSE;
}

void CFileFind::Close()
{
    search_.reset(INVALID_HANDLE_VALUE);
    root_.Empty();
    current_ = WIN32_FIND_DATAW {};
    hasCurrent_ = false;
    hasNext_ = false;
}

CString CFileFind::GetFileName() const
{
    return hasCurrent_ ? CString(current_.cFileName) : CString();
}

CString CFileFind::GetFilePath() const
{
    if (!hasCurrent_)
        return CString();
    if (root_.IsEmpty())
        return GetFileName();
    CString path(root_);
    const wchar_t last = root_.GetAt(root_.GetLength() - 1);
    if (last != L'\\' && last != L'/')
        path += L'\\';
    return path + GetFileName();
}

ULONGLONG CFileFind::GetLength() const
{
    if (!hasCurrent_)
        return 0;
    // The two 32-bit halves make the 64-bit size: high 1 and low 5 give 4294967301.
    return (static_cast<ULONGLONG>(current_.nFileSizeHigh) << 32) | current_.nFileSizeLow;
}

BOOL CFileFind::GetLastWriteTime(FILETIME* time) const
{
    if (!hasCurrent_ || !time)
        return FALSE;
    *time = current_.ftLastWriteTime;
    return TRUE;
}

BOOL CFileFind::GetLastWriteTime(CTime& time) const
{
    if (!hasCurrent_)
        return FALSE;
    time = CTime(current_.ftLastWriteTime);
    return TRUE;
}

BOOL CFileFind::IsDots() const
{
    return hasCurrent_ && (wcscmp(current_.cFileName, L".") == 0 || wcscmp(current_.cFileName, L"..") == 0);
}
