#pragma once
// The setup engine's own log file (UTF-16LE with a byte-order mark, or UTF-8), its header and
// folder listings, the same listings in the debug log, the msiexec log names, and the date and
// error texts of log lines.

#include "CString.h"
#include "CTime.h"
#include "UniqueHandle.h"

#include <windows.h>

class CSetupLog {
public:
    CSetupLog() = default;
    ~CSetupLog() { close(); }
    CSetupLog(const CSetupLog&) = delete;
    CSetupLog& operator=(const CSetupLog&) = delete;

    // Creates (or empties) the file; with unicode writes FF FE. fileName is kept either way.
    bool open(const wchar_t* fileName);
    // Opens fileName again for appending; false when it cannot be opened.
    bool reopen();
    // One line ending in CR LF; reopens first when closed, dropped when that fails.
    void writeLine(const wchar_t* text);
    // text, then " " text2 and " " text3 for those not null, as one line.
    void writeWords(const wchar_t* text, const wchar_t* text2 = nullptr, const wchar_t* text3 = nullptr);
    // "label value".
    void writeNumber(const wchar_t* label, int value);
    void writeDirectoryListing(const wchar_t* folder, const wchar_t* pattern);
    void close();

    bool unicode = true;
    bool isOpen = false;
    CString fileName;

private:
    UniqueFileHandle file_;
};

void WriteSetupLogHeader(CSetupLog& log);
void WriteSetupFolderTree(CSetupLog& log, const wchar_t* title, const wchar_t* folder, const wchar_t* pattern);
// The same listings into the debug log.
void LogSetupFolderListing(const wchar_t* folder, const wchar_t* pattern);
void LogSetupFolderTree(const wchar_t* title, const wchar_t* folder, const wchar_t* pattern);

// The temporary folder, "Korvane_Setup", suffix (when not null) and ".log"; empty when the
// temporary folder cannot be found or is a root (there is then no log).
void GetSetupLogPath(CString& out, const wchar_t* suffix);
// msiexec's " /l " and the quoted log path of suffix; empty when there is no log path.
CString SetupLogArgument(const wchar_t* suffix);

void FormatDate(CString& out, const SYSTEMTIME& time);
void FormatTime(CString& out, const SYSTEMTIME& time);
// Date, a separator that lines times up (two blanks for a 10-unit time, three for 9, else one)
// and time; out unchanged when the date text is empty.
void FormatDateTime(CString& out, const SYSTEMTIME& time);
void FormatTimeValue(CString& out, const CTime& time);
// The system's message for error, or for the thread's last error when error is -1.
void GetSystemErrorText(CString& out, int error);
// The listing line of one entry: time, size (or "<dir>") and name.
CString FormatListingLine(const CString& timeText, bool directory, unsigned long long size, const wchar_t* name);
