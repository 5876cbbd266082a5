#pragma once
// CFileFind: the framework's file finder over FindFirstFileW and FindNextFileW. As in the
// framework, FindFile only starts the search and every found entry is reached by FindNextFile,
// which answers FALSE for the last one (that entry is still current):
//
//     CFileFind finder;
//     BOOL more = finder.FindFile(L"C:\\folder\\*.log");
//     while (more) {
//         more = finder.FindNextFile();
//         ... finder.GetFilePath() ...
//     }
//
// Every entry the system returns is reported, "." and ".." included. <windows.h> names
// FindNextFile FindNextFileW under UNICODE; that renames the member alike for every caller.

#include "CString.h"
#include "CTime.h"

#include <windows.h>

class CFileFind {
public:
    CFileFind() = default;
    ~CFileFind() { Close(); }
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // Starts a search for name ("*.*" when null), ending any earlier one; FALSE when nothing
    // matches or the system refuses (its error is the thread's last error).
    BOOL FindFile(const wchar_t* name = nullptr, DWORD unused = 0);
    // Moves to the next entry; FALSE when no entry follows it.
    BOOL FindNextFile();
    void Close();

    // The current entry; empty texts and zeros before the first FindNextFile.
    CString GetFileName() const;
    // The search's folder (the text of the searched name before its last separator), a
    // backslash and the entry's name; only the name when the search named no folder.
    CString GetFilePath() const;
    CString GetRoot() const { return root_; }
    ULONGLONG GetLength() const;
    BOOL GetLastWriteTime(FILETIME* time) const;
    BOOL GetLastWriteTime(CTime& time) const;
    // TRUE when the entry has any of the attribute bits in mask.
    BOOL MatchesMask(DWORD mask) const { return hasCurrent_ && (current_.dwFileAttributes & mask) != 0; }
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    // The entry "." or "..".
    BOOL IsDots() const;

private:
    // The search handle, closed when it goes.
    class SearchHandle {
    public:
        SearchHandle() = default;
        ~SearchHandle() { reset(INVALID_HANDLE_VALUE); }
        SearchHandle(const SearchHandle&) = delete;
        SearchHandle& operator=(const SearchHandle&) = delete;
        void reset(HANDLE handle);
        HANDLE get() const { return handle_; }
        bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

    private:
        HANDLE handle_ = INVALID_HANDLE_VALUE;
    };

    SearchHandle search_;
    CString root_;
    WIN32_FIND_DATAW current_ {};
    WIN32_FIND_DATAW next_ {};
    bool hasCurrent_ = false;
    bool hasNext_ = false;
};
