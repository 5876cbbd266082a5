#pragma once
// CDebugLog: the process's diagnostic log, a UTF-8 text file of lines with an optional elapsed
// time, a thread tag once a second thread has written, and one tab per trace nesting level.
// The free DebugLog functions write to the process's current log and cost one test when no log
// is current or it is off. Logging never changes the calling thread's last error.

#include "DArray.h"
#include "DFile.h"
#include "DStopwatch.h"
#include "DString.h"

#include <atomic>

#include <windows.h>

// Enters a critical section for its lifetime.
class DCriticalSectionLock {
public:
    explicit DCriticalSectionLock(CRITICAL_SECTION& section) : section_(section) { EnterCriticalSection(&section_); }
    // Tries to take the section up to spins times before it queues as a waiter: a queued waiter
    // sleeps and is woken one hand-off later, where a spinning one takes it as soon as it is free.
    DCriticalSectionLock(CRITICAL_SECTION& section, int spins) : section_(section)
    {
        const HANDLE self = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(GetCurrentThreadId()));
        for (int i = 0; i < spins; ++i) {
            // Try only when the section looks free (or is this thread's own), so spinners do not
            // fight over its line.
            const HANDLE owner = *static_cast<volatile HANDLE*>(&section_.OwningThread);
            if ((!owner || owner == self) && TryEnterCriticalSection(&section_))
                return;
            YieldProcessor();
        }
        EnterCriticalSection(&section_);
    }
    ~DCriticalSectionLock() { LeaveCriticalSection(&section_); }
    DCriticalSectionLock(const DCriticalSectionLock&) = delete;
    DCriticalSectionLock& operator=(const DCriticalSectionLock&) = delete;

private:
    CRITICAL_SECTION& section_;
};

// Behaviour of a log built with flags.
enum : int {
    LogSplitLines = 0x2,       // a text with line breaks becomes one line per piece
    LogAppend = 0x4,           // opening the file appends to it
    LogDebuggerEcho = 0x10,    // every line also goes to the debugger output
    LogStartNow = 0x2000,      // start logging at once
    LogStartOnEnvironment = 0x4000, // start when the environment variable named by the switch is set
    LogStartOnRegistry = 0x8000,    // start when HKCU\<switch> has a non-zero DWORD "Debug"
};

class CDebugLog {
public:
    static const int kLevelSlots = 300;
    static const DWORD kLockSpinCount = 4000;
    // A writer tries this often for the lock before it queues (a line write takes a few microseconds).
    static const int kWriterSpins = 20000;

    CDebugLog();
    // A log told its file and behaviour: the file is folder (a leading "%NAME%" read from the
    // environment) joined with fileName ("debug.log" when empty), or the temporary folder joined
    // with it; the flags choose line splitting, appending, debugger echo and a start rule;
    // initialText becomes the banner text. The log built without flags splits lines.
    CDebugLog(const char* fileName, const char* folder, int flags, const char* switchName, const char* initialText);
    ~CDebugLog();
    CDebugLog(const CDebugLog&) = delete;
    CDebugLog& operator=(const CDebugLog&) = delete;

    bool isOn() const { return enabled_.load(std::memory_order_acquire); }
    void CheckEnabled();
    void StartLogging();
    // Starts a fresh (or, with appendMode, continued) file under name (relative names lie in the
    // temporary folder); true for a blank name, false when the file cannot be opened.
    bool StartLogging(const char* name, bool appendMode);
    // Takes name as the file name (relative: in the temporary folder); an open log moves there.
    void SetLogName(const char* name);
    // Opens name (blank: the current name) anew or for appending and makes this log current when
    // another log is current. On failure tries once more under a numbered name beside the base
    // name. 0 when the file is open and logging is on.
    int OpenLog(const char* name, bool append);
    int Restart();
    // Empties the log file and starts it again; the only way to truncate a log.
    int Truncate() { return Restart(); }
    void Close();
    // Closes the file only; logging stays on for the sinks and the debugger.
    void CloseFile();
    void Reopen();

    // One line per piece of text between line ends (with the split flag; otherwise the text is
    // one entry, its line breaks kept); nothing for null.
    void Log(const char* text);
    void Log(const wchar_t* text);
    void Log(const char* text, const char* text2);
    void Log(const char* text, uint64 value);
    void Log(const char* text, const char* text2, const char* text3);
    void Log(const char* text, const char* text2, const char* text3, const char* text4);
    void Log(const char* text, int32 value);
    void Log(const char* text, int64 value);
    void Log(const wchar_t* text, const wchar_t* text2);
    void Log(const char* text, const wchar_t* text2, const wchar_t* text3);
    void Log(const wchar_t* text, const wchar_t* text2, const wchar_t* text3);
    void Log(const wchar_t* text, int32 value);
    void LogPageSkipped(int64 pageSize, int64 limit);
    // Hands one finished line to the sinks, the file and the debugger.
    void Write(const char* line);

    void Enter(const char* name, const char* detail);
    void Leave(const char* name, const char* detail);

    int GetThreadIndex();
    void IncrementLevel(int index);
    void DecrementLevel(int index);
    void EnterThreadLevel() { IncrementLevel(GetThreadIndex()); }
    void LeaveThreadLevel() { DecrementLevel(GetThreadIndex()); }
    int GetLevel(int index) const;
    void ClearLevels();

    // Settings.
    void setTimestamps(bool on) { timestamps_ = on; }
    void setDebuggerEcho(bool on) { debuggerEcho_ = on; }
    void setReopenAfterNewline(bool on) { reopenAfterNewline_ = on; }
    void setAppend(bool on) { append_ = on; }
    void setTextSink(void (*sink)(const char* line)) { textSink_ = sink; }
    void setUserTextSink(void (*sink)(void* user, const char* line), void* user)
    {
        userTextSink_ = sink;
        sinkUser_ = user;
    }
    void setGate(bool (*gate)()) { gate_ = gate; }
    void setBannerText(const char* text) { bannerText_ = text; }
    const DString& bannerText() const { return bannerText_; }
    const DString& fileName() const { return fileName_; }
    const DString& baseName() const { return baseName_; }
    DFile& file() { return file_; }
    int threadCount() const { return threadCount_; }

    // Used by SetLogName and StartLogging.
    void setNames(const char* fileName);

private:
    void writeFileLine(const char* line, int64 length);
    bool openFile(bool appendMode);

    std::atomic<int32> levels_[kLevelSlots];
    DFile file_;
    DString bannerText_;
    DString fileName_;
    DString baseName_;
    DStopwatch clock_;
    bool reopenAfterNewline_ = false;
    bool append_ = false;
    bool splitLines_ = true;
    std::atomic<bool> enabled_ {false};
    bool timestamps_ = false;
    bool debuggerEcho_ = false;
    int32 threadCount_ = 0;
    DArray<int64> threadIds_;
    void (*textSink_)(const char*) = nullptr;
    void (*userTextSink_)(void*, const char*) = nullptr;
    bool (*gate_)() = nullptr;
    void* sinkUser_ = nullptr;
    CRITICAL_SECTION lock_;
    // Each thread's index once GetThreadIndex found it (TLS_OUT_OF_INDEXES: always searched).
    DWORD threadIndexSlot_ = TLS_OUT_OF_INDEXES;
};

// The process's current log; null when there is none.
CDebugLog* CurrentDebugLog();
// The library's main log, on which SetLogName and StartLogging act. It lives until the process
// ends, so a thread that logs while the program closes its log never uses a destroyed object.
CDebugLog& MainDebugLog();
bool IsDebugLogOn();

void DebugLog(const char* text);
void DebugLog(const char* text, const char* text2);
void DebugLog(const wchar_t* text);
void DebugLog(const char* text, const char* text2, const char* text3);
void DebugLog(const char* text, const char* text2, const char* text3, const char* text4);
void DebugLog(const char* text, const wchar_t* text2, const wchar_t* text3);
void DebugLog(const wchar_t* text, const wchar_t* text2, const wchar_t* text3);
void DebugLog(const wchar_t* text, const wchar_t* text2);
void DebugLog(const char* text, int32 value);
void DebugLog(const char* text, int64 value);
void DebugLog(const char* text, uint32 value);
void DebugLog(const char* text, long value);
void DebugLog(const char* text, unsigned long value);
void DebugLog(const wchar_t* text, int32 value);
void DebugLog(const char* text, const void* pointer);
void DebugLogPageSkipped(int64 pageSize, int64 limit);
// text, text2, text3, then " Error = [" the thread's last error "] " " = " and the quoted message.
void DebugLogError(const char* text, const char* text2, const char* text3);
// The folder's entries with their times and sizes, between lines of dashes.
void DebugLogDirectory(const char* folder);

void SetLogName(const char* name);
bool StartLogging(const char* name);
void ReopenDebugLog();
void CloseDebugLog();

// The debugger output; replaceable in tests.
void DebugOutput(const char* text);
void DebugOutput(const char* text, const char* text2);
void DebugOutputValue(const char* text, int64 value);
// text, a blank, value, a blank and value2, the numbers in decimal with "," between groups.
void DebugOutput(const char* text, int64 value, int64 value2);
void SetDebugOutputSinkForTesting(void (*sink)(const wchar_t* text));

const char* TextOrEmpty(const char* text);
const wchar_t* TextOrEmpty(const wchar_t* text);
