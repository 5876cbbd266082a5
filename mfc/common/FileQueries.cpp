/*
 * Answers path questions with Windows find and create calls: whether a folder or entry exists, an
 * entry's size, a path's full form, and whether a file can be opened for writing.
 */
#include "FileQueries.h"

#include "CFileFind.h"
#include "UniqueHandle.h"

#include <windows.h>

bool FolderExists(const wchar_t* path)
{
    if (!path || !*path)
        return false;
    if (wcslen(path) == 3 && path[1] == L':' && path[2] == L'\\')
        return true;
    CString folder(path);
    // One trailing separator is dropped so the search is for the folder's own entry.
    if (folder.GetAt(folder.GetLength() - 1) == L'\\')
        folder = folder.Left(folder.GetLength() - 1);
    CFileFind finder;
    if (!finder.FindFile(folder))
        return false;
    // CFileFind needs FindNextFile before IsDirectory can describe the first match.
    finder.FindNextFile();
    return finder.IsDirectory() != FALSE;
}

void FullPathOf(CString& out, const wchar_t* name)
{
    wchar_t buffer[MAX_PATH];
    const DWORD length = name ? GetFullPathNameW(name, MAX_PATH, buffer, nullptr) : 0;
    // GetFullPathNameW returns 0 on failure and the needed size when the buffer is too short, so
    // only a length from 1 to 259 is a usable path.
    out = length > 0 && length < MAX_PATH ? buffer : L"";
}

namespace {

bool FindEntry(const wchar_t* path, WIN32_FIND_DATAW& found)
{
    if (!path || !*path)
        return false;
    CString full;
    FullPathOf(full, path);
    if (full.IsEmpty())
        return false;
    HANDLE search = FindFirstFileW(full, &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    // The search is closed at once, since only the first match's data is used.
    FindClose(search);
    return true;
}

} // namespace

bool FindFileExists(const wchar_t* path)
{
    WIN32_FIND_DATAW found;
    return FindEntry(path, found);
}

bool FindFileExists(const char* ansiPath)
{
    if (!ansiPath)
        return false;
    const int units = MultiByteToWideChar(CP_ACP, 0, ansiPath, -1, nullptr, 0);
    if (units <= 0)
        return false;
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansiPath, -1, &wide[0], units);
    return FindFileExists(wide.c_str());
}

int64 FindFileSize(const wchar_t* path)
{
    WIN32_FIND_DATAW found;
    if (!FindEntry(path, found))
        return -1;
    // The high and low halves form the size: high 1 and low 5 give 4,294,967,301.
    return (static_cast<int64>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
}

bool CanOpenForWriting(const wchar_t* path)
{
    if (!path || !*path)
        return false;
    // Share mode 0 makes the open fail while another handle has the file; OPEN_ALWAYS creates the
    // file when it is absent.
    UniqueFileHandle file(CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
        FILE_FLAG_RANDOM_ACCESS | FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    // The create call's own answer: the file was there before, or this call made it.
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    // The handle is closed before the delete so that a file created here can be removed.
    file.reset();
    if (!existed)
        DeleteFileW(path);
    return true;
}
