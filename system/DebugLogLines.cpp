// The log-line vocabulary: texts with values in the log's number form, errors with the system's
// message, and folder listings. Every free function tests the current log before building
// anything.
#include "DebugLog.h"

#include "PathFunctions.h"
#include "UniqueHandle.h"

#include <cstdio>
#include <ctime>
#include <cwchar>

namespace {

// A null text adds nothing, so every caller can pass optional wide parts without testing them
// first.
void AppendWide(DString& line, const wchar_t* text)
{
    if (text)
        line.appendWide(text, -1);
}

// Joins a with each non-null later part, one blank before each part; a null part is left out
// together with its blank. The overloads below pass TextOrEmpty values for b and c, and nullptr
// for d only in the three-text form, so only that d is ever dropped.
void LogJoined(CDebugLog& log, const char* a, const char* b, const char* c, const char* d)
{
    DStringFixedBuffer<256> line(a);
    for (const char* part : {b, c, d}) {
        if (part) {
            line << ' ' << part;
        }
    }
    log.Log(line.str());
}

// The rule written above and below the header of each directory listing and once more after its
// last entry.
const char* const kDashes = "----------------------------------------------"; // 46

} // namespace

// ---- CDebugLog overloads ----

void CDebugLog::Log(const wchar_t* text)
{
    // A null wide text logs nothing at all, unlike the two-text forms, which still write a line.
    if (!isOn() || !text)
        return;
    DStringFixedBuffer<256> line;
    AppendWide(line, text);
    Log(line.str());
}

// Neither text is tested for null: both become empty and the line is always written, so (nullptr,
// "x") gives " x".
void CDebugLog::Log(const char* text, const char* text2)
{
    if (!isOn())
        return;
    DStringFixedBuffer<256> line(TextOrEmpty(text));
    line << ' ' << TextOrEmpty(text2);
    Log(line.str());
}

// Goes through the unsigned append, so values above the int64 range keep their magnitude; the
// pointer form of DebugLog ends here.
void CDebugLog::Log(const char* text, uint64 value)
{
    if (!isOn() || !text)
        return;
    DStringFixedBuffer<256> line(text);
    line << ' ';
    line.append(static_cast<unsigned long long>(value));
    Log(line.str());
}

// Only text must be non-null; a null text2 or text3 becomes empty with its blank kept, so ("a",
// nullptr, "c") gives "a  c".
void CDebugLog::Log(const char* text, const char* text2, const char* text3)
{
    if (!isOn() || !text)
        return;
    LogJoined(*this, text, TextOrEmpty(text2), TextOrEmpty(text3), nullptr);
}

void CDebugLog::Log(const char* text, const char* text2, const char* text3, const char* text4)
{
    if (!isOn() || !text)
        return;
    LogJoined(*this, text, TextOrEmpty(text2), TextOrEmpty(text3), TextOrEmpty(text4));
}

// Widened so both signed sizes share the int64 formatting.
void CDebugLog::Log(const char* text, int32 value)
{
    Log(text, static_cast<int64>(value));
}

void CDebugLog::Log(const char* text, int64 value)
{
    if (!isOn() || !text)
        return;
    DStringFixedBuffer<256> line(text);
    line << ' ';
    line.appendValue(value);
    Log(line.str());
}

// Both texts may be null; the separating blank is always written, so (L"a", nullptr) gives "a ".
void CDebugLog::Log(const wchar_t* text, const wchar_t* text2)
{
    if (!isOn())
        return;
    DStringFixedBuffer<256> line;
    AppendWide(line, text);
    line << ' ';
    AppendWide(line, text2);
    Log(line.str());
}

void CDebugLog::Log(const char* text, const wchar_t* text2, const wchar_t* text3)
{
    if (!isOn())
        return;
    DStringFixedBuffer<256> line(TextOrEmpty(text));
    line << ' ';
    AppendWide(line, text2);
    line << ' ';
    AppendWide(line, text3);
    Log(line.str());
}

// Only the first text is converted here; the rest is handed to the (char, wide, wide) overload,
// which tests isOn again and adds the blanks.
void CDebugLog::Log(const wchar_t* text, const wchar_t* text2, const wchar_t* text3)
{
    if (!isOn())
        return;
    DStringFixedBuffer<256> first;
    AppendWide(first, text);
    Log(first.str(), text2, text3);
}

// No blank is put between text and value here, unlike the char forms, so (L"n=", 5) gives "n=5".
void CDebugLog::Log(const wchar_t* text, int32 value)
{
    if (!isOn() || !text)
        return;
    DStringFixedBuffer<256> line;
    AppendWide(line, text);
    line.appendValue(value);
    Log(line.str());
}

void CDebugLog::LogPageSkipped(int64 pageSize, int64 limit)
{
    if (!isOn())
        return;
    // The label already ends in a blank and another follows, so the size stands two blanks after
    // the colon and the limit one blank after the size.
    DStringFixedBuffer<256> line("Skipping page because of size limit: ");
    line << ' ';
    line.appendValue(pageSize);
    line << ' ';
    line.appendValue(limit);
    Log(line.str());
}

void CDebugLog::Enter(const char* name, const char* detail)
{
    if (!isOn())
        return;
    // The marker is written before the level is raised, so it keeps the caller's depth and only
    // the lines after it go one deeper.
    DStringFixedBuffer<256> marker("<");
    marker << TextOrEmpty(name) << ' ' << TextOrEmpty(detail) << '>';
    Log(marker.str());
    EnterThreadLevel();
}

void CDebugLog::Leave(const char* name, const char* detail)
{
    if (!isOn())
        return;
    // The level is lowered before the marker is written, so the closing marker lines up with its
    // opening one.
    LeaveThreadLevel();
    DStringFixedBuffer<256> marker("</");
    marker << TextOrEmpty(name) << ' ' << TextOrEmpty(detail) << '>';
    Log(marker.str());
}

// ---- Free functions ----

namespace {

// The free forms test the current log before anything is built.
template <typename... Args>
void LogOnCurrent(Args... args)
{
    // Returns quietly when no log is current; the member overloads then test isOn again.
    CDebugLog* log = CurrentDebugLog();
    if (log && log->isOn())
        log->Log(args...);
}

} // namespace

void DebugLog(const char* text) { LogOnCurrent(text); }
void DebugLog(const char* text, const char* text2) { LogOnCurrent(text, text2); }
void DebugLog(const wchar_t* text) { LogOnCurrent(text); }
void DebugLog(const char* text, const char* text2, const char* text3) { LogOnCurrent(text, text2, text3); }
void DebugLog(const char* text, const char* text2, const char* text3, const char* text4)
{
    LogOnCurrent(text, text2, text3, text4);
}
void DebugLog(const char* text, const wchar_t* text2, const wchar_t* text3) { LogOnCurrent(text, text2, text3); }
void DebugLog(const wchar_t* text, const wchar_t* text2, const wchar_t* text3) { LogOnCurrent(text, text2, text3); }
void DebugLog(const wchar_t* text, const wchar_t* text2) { LogOnCurrent(text, text2); }
// int32, uint32, long and unsigned long are all widened to int64; on Windows long is 32 bits, so
// each fits without loss.
void DebugLog(const char* text, int32 value) { LogOnCurrent(text, static_cast<int64>(value)); }
void DebugLog(const char* text, int64 value) { LogOnCurrent(text, value); }
void DebugLog(const char* text, uint32 value) { LogOnCurrent(text, static_cast<int64>(value)); }
void DebugLog(const char* text, long value) { LogOnCurrent(text, static_cast<int64>(value)); }
void DebugLog(const char* text, unsigned long value) { LogOnCurrent(text, static_cast<int64>(value)); }
// Passed on without widening, to the wide overload that puts no blank before the value.
void DebugLog(const wchar_t* text, int32 value) { LogOnCurrent(text, value); }
void DebugLog(const char* text, const void* pointer)
{
    // The pointer is logged as its address through the unsigned overload.
    LogOnCurrent(text, static_cast<uint64>(reinterpret_cast<uintptr_t>(pointer)));
}

void DebugLogPageSkipped(int64 pageSize, int64 limit)
{
    // No isOn test here: LogPageSkipped makes it.
    if (CDebugLog* log = CurrentDebugLog())
        log->LogPageSkipped(pageSize, limit);
}

void DebugLogError(const char* text, const char* text2, const char* text3)
{
    // Read first, before any later call can replace the thread's last error.
    const DWORD error = GetLastError();
    CDebugLog* log = CurrentDebugLog();
    if (!log || !log->isOn())
        return;
    DStringFixedBuffer<256> line(TextOrEmpty(text));
    // The line takes the shape: text text2 text3 Error = [code]  = "message".
    line << ' ' << TextOrEmpty(text2) << ' ' << TextOrEmpty(text3) << " Error = [";
    line.append(static_cast<unsigned long>(error));
    line << "]  = \"";
    // A zero error leaves the quotes empty and skips the system message lookup.
    if (error != 0) {
        DString message;
        message.setSystemErrorText(static_cast<int>(error));
        line << message;
    }
    line << '"';
    if (log->isOn())
        log->Log(line.str());
}

void DebugLogDirectory(const char* folder)
{
    CDebugLog* log = CurrentDebugLog();
    if (!log || !log->isOn())
        return;
    DString pattern(TextOrEmpty(folder));
    // Builds the folder's "*.*" pattern, turned into a wide string for FindFirstFileW.
    pattern.appendPath("*.*");
    const DWString widePattern(pattern.str());
    log->Log(kDashes);
    log->Log("Directory listing: ", TextOrEmpty(folder));
    log->Log(kDashes);
    WIN32_FIND_DATAW entry;
    // The handle is closed when search leaves scope; if the search fails, only the header and the
    // closing rule are written.
    const UniqueFindHandle search(FindFirstFileW(widePattern.str(), &entry));
    if (search) {
        do {
            // Stays empty when either time conversion fails, so the date column is then blank.
            wchar_t time[40] = L"";
            FILETIME local;
            SYSTEMTIME parts;
            if (FileTimeToLocalFileTime(&entry.ftLastWriteTime, &local) && FileTimeToSystemTime(&local, &parts))
                std::swprintf(time, 40, L"%02u/%02u/%04u %02u:%02u:%02u", parts.wMonth, parts.wDay, parts.wYear,
                              parts.wHour, parts.wMinute, parts.wSecond);
            wchar_t columns[80];
            // The time is fitted to 24 characters and the size column to 10; folders show "<dir>"
            // and files show nFileSizeLow, the low 32 bits of their size.
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                std::swprintf(columns, 80, L"%24.24ls  %10.10ls  ", time, L"<dir>");
            else
                std::swprintf(columns, 80, L"%24.24ls  %10d  ", time, static_cast<int>(entry.nFileSizeLow));
            // The file name follows the fixed-width columns, and the wide line goes through the
            // wide overload.
            DWString line(columns);
            line.append(entry.cFileName);
            log->Log(line.str());
        } while (FindNextFileW(search.get(), &entry));
    }
    log->Log(kDashes);
}
