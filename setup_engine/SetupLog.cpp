/*
 * Writes the setup engine's own log file and copies of folder listings into the debug log.
 * CSetupLog holds one file handle. open creates or empties the file and keeps its name, and
 * writeLine reopens the file for appending when it has been closed. Every other writer goes
 * through writeLine, in UTF-16 or UTF-8 according to unicode. The listing helpers walk a folder
 * with CFileFind and format each entry as time, size or "<dir>", and name; the tree variants also
 * list each subfolder one level down. The remaining functions build the log path in the temporary
 * folder and format dates, times and system error texts.
 */
#include "SetupLog.h"

#include "CFileFind.h"
#include "DWString.h"
#include "DebugLog.h"
#include "FileStatus.h"
#include "FileSystem.h"
#include "LocaleDates.h"
#include "PathFunctions.h"
#include "SetupPaths.h"
#include "SetupState.h"
#include "SystemFolders.h"
#include "SystemMessage.h"

#include <cstdio>
#include <string>

namespace {

CString Line(wchar_t c, int count)
{
    // A run of count copies of c, used for the rule lines around listings.
    return CString(std::wstring(static_cast<size_t>(count), c).c_str());
}

void LogLine(const CString& line)
{
    DebugLog(line.GetString());
}

// Calls each(path, name, directory) for every entry of folder joined with pattern.
template <typename Each>
void ForEachEntry(const wchar_t* folder, const wchar_t* pattern, Each each)
{
    CFileFind finder;
    // FindFile fetches nothing yet; each FindNextFile moves to the next entry and returns false on
    // the last one, so the loop body still runs for that last entry.
    BOOL more = finder.FindFile(JoinSetupPath(folder, pattern));
    while (more) {
        more = finder.FindNextFile();
        // The "." and ".." entries are passed on too, with the fourth argument telling them apart.
        each(finder.GetFilePath(), finder.GetFileName(), finder.IsDirectory() != FALSE, finder.IsDots() != FALSE);
    }
}

// A drive's or a share's root (C:\, \\server\share\, \): no folder for a log.
bool IsRootFolder(const DString& folder)
{
    DString root;
    // Example: for "C:\" the root is "C:" and the trailing separator is dropped down to length 2,
    // so it is a root; "C:\Temp" stops at 7 and is not.
    folder.getRootNoSeparator(root);
    int64 end = folder.length();
    while (end > root.length() && IsPathSeparator(folder.str()[end - 1]))
        --end;
    return !root.isEmpty() && end == root.length();
}

CString EntryLine(const CString& path, const CString& name)
{
    CFileStatus status;
    // A failed status read falls back to a default-constructed status, so the entry is still
    // listed.
    if (!GetFileStatusSafe(path, status))
        status = CFileStatus();
    CString timeText;
    // A zero modification time leaves the time column blank.
    if (status.m_mtime.GetTime() != 0)
        FormatTimeValue(timeText, status.m_mtime);
    return FormatListingLine(timeText, (status.m_attribute & FILE_ATTRIBUTE_DIRECTORY) != 0, status.m_size, name);
}

} // namespace

CString FormatListingLine(const CString& timeText, bool directory, unsigned long long size, const wchar_t* name)
{
    wchar_t buffer[128];
    if (directory)
        swprintf(buffer, 128, L"%24.24ls  %10.10ls  ", timeText.GetString(), L"<dir>");
    else
        swprintf(buffer, 128, L"%24.24ls  %10llu  ", timeText.GetString(), size);
    return CString(buffer) + name;
}

bool CSetupLog::open(const wchar_t* name)
{
    // fileName is set before the open attempt, so a later reopen targets this name even when
    // creation fails.
    fileName = name;
    // Drops any earlier handle before CREATE_ALWAYS creates or truncates the file.
    close();
    file_.reset(CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    isOpen = static_cast<bool>(file_);
    if (isOpen && unicode) {
        // The FF FE byte-order mark is written only by open, at the start of the new file.
        const unsigned char mark[2] = {0xFF, 0xFE};
        DWORD written = 0;
        WriteFile(file_.get(), mark, 2, &written, nullptr);
    }
    return isOpen;
}

bool CSetupLog::reopen()
{
    if (fileName.IsEmpty())
        return false;
    file_.reset(CreateFileW(fileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file_)
        return false;
    // Appends by moving to the end, so the byte-order mark written by open is not repeated.
    SetFilePointer(file_.get(), 0, nullptr, FILE_END);
    isOpen = true;
    return true;
}

void CSetupLog::writeLine(const wchar_t* text)
{
    // A closed log reopens itself, so writing may continue after close; the line is silently
    // dropped when reopening fails.
    if (!isOpen && !reopen())
        return;
    DWORD written = 0;
    if (unicode) {
        std::wstring line(text ? text : L"");
        line += L"\r\n";
        // The length is in bytes, two per UTF-16 unit, and includes the CR LF.
        WriteFile(file_.get(), line.data(), static_cast<DWORD>(line.size() * sizeof(wchar_t)), &written, nullptr);
    } else {
        // The UTF-8 form carries no byte-order mark.
        DString line = Utf8(text);
        line.append("\r\n");
        WriteFile(file_.get(), line.str(), static_cast<DWORD>(line.length()), &written, nullptr);
    }
}

void CSetupLog::writeWords(const wchar_t* text, const wchar_t* text2, const wchar_t* text3)
{
    CString line(text);
    if (text2)
        line += CString(L" ") + text2;
    if (text3)
        line += CString(L" ") + text3;
    writeLine(line);
}

void CSetupLog::writeNumber(const wchar_t* label, int value)
{
    wchar_t buffer[512];
    // A null label prints as empty, so the line then starts with a blank.
    swprintf(buffer, 512, L"%ls %d", label ? label : L"", value);
    writeLine(buffer);
}

void CSetupLog::writeDirectoryListing(const wchar_t* folder, const wchar_t* pattern)
{
    writeLine(Line(L'-', 46));
    writeWords(L"Directory listing: ", folder);
    writeLine(Line(L'-', 46));
    // The directory and dots flags are ignored here, so subfolders and the dot entries appear as
    // lines too, marked "<dir>".
    ForEachEntry(folder, pattern, [this](const CString& path, const CString& name, bool, bool) {
        writeLine(EntryLine(path, name));
    });
    writeLine(Line(L'-', 46));
}

void CSetupLog::close()
{
    // Releasing the handle closes the file; fileName is kept so writeLine can reopen it.
    file_.reset();
    isOpen = false;
}

void WriteSetupLogHeader(CSetupLog& log)
{
    // The version shown is __DATE__, the day this file was built.
    log.writeLine(CString(L"Korvane Setup version = ") + Utf16(__DATE__));
    DString program;
    GetProgramPath(program);
    log.writeLine(CString(L"krvsetup.exe:  ") + L" " + Utf16(program.str()));
    CString now;
    FormatTimeValue(now, CTime(_time64(nullptr)));
    log.writeLine(CString(L"Current date: ") + L" " + now);
    const CSetupVersionInfo& system = TheSetupVersionInfo();
    log.writeLine(CString(L"Platform:  ") + system.GetOsName() + L" " + system.GetVersionText());
    log.writeNumber(L"Is Unicode OS: ", system.IsUnicodeOs() ? 1 : 0);
    log.writeNumber(L"Is Windows 2000: ", system.IsWindows2000OrLater() ? 1 : 0);
    const CString folder = Utf16(program.str());
    // The folder ends at the later of the last '\' or '/'; with no separator cut is -1, and the
    // whole path is listed as the folder.
    const int cut = folder.ReverseFind(L'\\') > folder.ReverseFind(L'/') ? folder.ReverseFind(L'\\') : folder.ReverseFind(L'/');
    log.writeDirectoryListing(cut > 0 ? folder.Left(cut) : folder, L"*.*");
}

void WriteSetupFolderTree(CSetupLog& log, const wchar_t* title, const wchar_t* folder, const wchar_t* pattern)
{
    log.writeLine(Line(L'=', 46));
    log.writeLine(title);
    log.writeLine(Line(L'=', 46));
    // Lists each subfolder of folder one level deep; files of folder itself are not listed here.
    ForEachEntry(folder, pattern, [&log](const CString& path, const CString&, bool directory, bool) {
        if (directory)
            log.writeDirectoryListing(path, L"*.*");
    });
}

void LogSetupFolderListing(const wchar_t* folder, const wchar_t* pattern)
{
    LogLine(Line(L'-', 55));
    LogLine(CString(L"Directory listing: ") + L" " + folder);
    LogLine(Line(L'-', 55));
    ForEachEntry(folder, pattern, [](const CString& path, const CString& name, bool, bool) {
        LogLine(EntryLine(path, name));
    });
    LogLine(Line(L'-', 46));
}

void LogSetupFolderTree(const wchar_t* title, const wchar_t* folder, const wchar_t* pattern)
{
    LogLine(Line(L'=', 46));
    LogLine(title);
    LogLine(Line(L'=', 46));
    // Unlike WriteSetupFolderTree, folder's own entries are listed first, and the dot entries are
    // skipped before subfolders are listed.
    LogSetupFolderListing(folder, pattern);
    ForEachEntry(folder, pattern, [](const CString& path, const CString&, bool directory, bool dots) {
        if (directory && !dots)
            LogSetupFolderListing(path, L"*.*");
    });
}

void GetSetupLogPath(CString& out, const wchar_t* suffix)
{
    out.Empty();
    // Without a temporary folder there is no log, nor with a drive's root for one.
    DString temp;
    if (!ReadTempFolder(temp) || IsRootFolder(temp))
        return;
    const DWString folder = DWString::fromUtf8(temp.str());
    const DWORD attributes = GetFileAttributesW(folder.str());
    // The path must also exist as a folder, otherwise out stays empty.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    out = folder.str();
    // A separator is added only when the text lacks one, so "C:\Temp" and "C:\Temp\" give the same
    // log path.
    if (out.GetAt(out.GetLength() - 1) != L'\\')
        out += L'\\';
    out += L"Korvane_Setup";
    if (suffix)
        out += suffix;
    out += L".log";
}

CString SetupLogArgument(const wchar_t* suffix)
{
    CString path;
    GetSetupLogPath(path, suffix);
    // The quoted path follows " /l " only when a log path exists, so callers can append the result
    // unconditionally.
    return path.IsEmpty() ? CString() : L" /l " + QuotedIfNeeded(path);
}

void FormatDate(CString& out, const SYSTEMTIME& time)
{
    DateText(out, time);
}

void FormatTime(CString& out, const SYSTEMTIME& time)
{
    TimeText(out, time);
}

void FormatDateTime(CString& out, const SYSTEMTIME& time)
{
    DateTimeText(out, time);
}

void FormatTimeValue(CString& out, const CTime& time)
{
    const int64 seconds = time.GetTime();
    // Passes the time as seconds since the epoch to DateTimeText.
    DateTimeText(out, &seconds);
}

void GetSystemErrorText(CString& out, int error)
{
    DString text;
    // -1 selects the thread's last error; other values are cast to uint32, so negative codes keep
    // their bit pattern.
    GetSystemMessage(error == -1 ? LastSystemError() : static_cast<uint32>(error), text);
    out = Utf16(text.str());
}
