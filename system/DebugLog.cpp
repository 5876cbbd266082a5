/*
 * Implements the diagnostic log and the process-wide functions that reach it. Log builds each line
 * from an optional elapsed time, a thread tag and nesting tabs, and Write passes it to the text
 * sinks, to the file under lock_ and to the debugger echo. OpenLog opens the file, falling back
 * once to a numbered name beside the base name, and turns logging on once a file is open.
 * g_currentLog names the log the free functions use: a log being built claims it when none is
 * current, OpenLog takes it over, and the destructor releases it only if it still holds it.
 * Logging keeps the calling thread's last error throughout.
 */
#include "DebugLog.h"

#include "DFilename.h"
#include "DRegistryKey.h"
#include "DStringList.h"
#include "PathFunctions.h"
#include "TextCompare.h"

#include <ctime>
#include <new>

namespace {

std::atomic<CDebugLog*> g_currentLog {nullptr};

void SendToDebugger(const wchar_t* text)
{
    OutputDebugStringW(text);
}

// SetDebugOutputSinkForTesting replaces this; passing null restores SendToDebugger.
std::atomic<void (*)(const wchar_t*)> g_debugOutput {SendToDebugger};

const unsigned char kStartBytes[] = {0xEF, 0xBB, 0xBF, '\r', '\n'};

// Keeps the calling thread's last error across logging.
class LastErrorKeeper {
public:
    // Saved on construction and restored on destruction only when logging changed it.
    LastErrorKeeper() : saved_(GetLastError()) {}
    ~LastErrorKeeper()
    {
        if (GetLastError() != saved_)
            SetLastError(saved_);
    }

private:
    DWORD saved_;
};

} // namespace

CDebugLog::CDebugLog() : threadIds_(250)
{
    for (auto& level : levels_)
        level.store(0, std::memory_order_relaxed);
    GetTempFilePath(fileName_, "debug.log");
    baseName_ = fileName_;
    // Writers hold the lock for one file write: a waiter spins that long before it sleeps.
    InitializeCriticalSectionAndSpinCount(&lock_, kLockSpinCount);
    // When no slot can be had, GetThreadIndex searches threadIds_ under the lock on every line.
    threadIndexSlot_ = TlsAlloc();
    // The stopwatch starts with the log, so elapsed times count from its creation.
    clock_.start();
    CDebugLog* none = nullptr;
    // Only claims the current log when none is set; an existing current log stays current.
    g_currentLog.compare_exchange_strong(none, this);
}

// The delegating call runs all of the default constructor first, including claiming the current
// log.
CDebugLog::CDebugLog(const char* fileName, const char* folder, int flags, const char* switchName,
                     const char* initialText)
    : CDebugLog()
{
    if (initialText)
        bannerText_ = initialText;
    splitLines_ = (flags & LogSplitLines) != 0;
    append_ = (flags & LogAppend) != 0;
    debuggerEcho_ = (flags & LogDebuggerEcho) != 0;

    const char* name = fileName && *fileName ? fileName : "debug.log";
    if (folder && *folder) {
        DString base(folder);
        if (folder[0] == '%') {
            // "%NAME%..." names an environment variable whose value is the folder.
            const char* end = std::strchr(folder + 1, '%');
            // For "%TEMP%\logs" end points at the second '%', so length is 4 and the name "TEMP";
            // without a closing '%' the rest of the text is the name.
            const size_t length = end ? static_cast<size_t>(end - folder - 1) : std::strlen(folder + 1);
            if (length <= 255) {
                DString variableName;
                variableName.append(folder + 1, static_cast<int64>(length));
                DString value;
                // When the variable is set its value replaces the whole folder, text after the
                // closing '%' included; when it is unset or the name exceeds 255 characters the
                // folder is used as written.
                if (value.getEnvironmentVariable(variableName.str()))
                    base = value;
            }
        }
        base.appendPath(name);
        fileName_ = base;
    } else {
        GetTempFilePath(fileName_, name);
    }
    baseName_ = fileName_;

    // The first start rule that holds starts the log.
    DString value;
    uint32 debug = 0;
    if (flags & LogStartNow) {
        StartLogging();
    } else if ((flags & LogStartOnEnvironment) && !IsBlank(switchName) &&
               value.getEnvironmentVariable(switchName)) {
        DebugOutput("Starting debug logging due to environment variable", switchName);
        StartLogging();
    } else if ((flags & LogStartOnRegistry) && switchName &&
               ReadRegistryDword(HKEY_CURRENT_USER, switchName, "Debug", &debug) == 0 && debug != 0) {
        DebugOutput("Starting debug logging due to registry key", switchName);
        StartLogging();
    }
}

CDebugLog::~CDebugLog()
{
    // Switched off before the file closes, so later Log and Write calls return at their first
    // test.
    enabled_.store(false, std::memory_order_release);
    CDebugLog* self = this;
    g_currentLog.compare_exchange_strong(self, nullptr);
    {
        DCriticalSectionLock lock(lock_);
        file_.close();
    }
    // Deleted only after the locked close has left the section.
    DeleteCriticalSection(&lock_);
    if (threadIndexSlot_ != TLS_OUT_OF_INDEXES)
        TlsFree(threadIndexSlot_);
}

void CDebugLog::CheckEnabled()
{
    // With nowhere for output to go logging stays off; otherwise the gate decides, and without a
    // gate it is on.
    if (!textSink_ && !file_.isOpen() && !userTextSink_ && !debuggerEcho_) {
        enabled_.store(false, std::memory_order_release);
        return;
    }
    const bool on = gate_ ? gate_() : true;
    enabled_.store(on, std::memory_order_release);
    if (on)
        DebugOutput("Korvane Ostiva: Logging enabled");
}

void CDebugLog::StartLogging()
{
    DebugOutput("StartLogging");
    CheckEnabled();
    // CheckEnabled may already have turned logging on for the sinks; the file is opened only when
    // not open and a name is set.
    if (file_.isOpen() || fileName_.isBlank())
        return;
    DebugOutput("Opening log file", fileName_.str());
    OpenLog(fileName_.str(), append_);
    if (file_.isOpen())
        DebugOutput("Log file opened OK");
    else
        DebugOutputValue("Unable to open log file, error = ", file_.getLastError());
}

bool CDebugLog::openFile(bool appendMode)
{
    // The log's name is fixed and its folder writable by others: never follow a link there.
    file_.setRefuseLinks(true);
    return file_.open(fileName_.str(), appendMode ? 0x406 : 0x426) == 0;
}

int CDebugLog::OpenLog(const char* name, bool appendMode)
{
    CDebugLog* current = g_currentLog.load();
    if (current && current != this)
        g_currentLog.store(this);
    DCriticalSectionLock lock(lock_);
    append_ = appendMode;
    file_.close();
    // Off while the file is being replaced; it turns on again only after an open succeeds.
    enabled_.store(false, std::memory_order_release);
    // Compares pointers, so passing fileName_.str() itself skips the self-assignment.
    if (!IsBlank(name) && name != fileName_.str())
        fileName_ = name;
    file_.setQuiet(true);

    DString errorText;
    DString oldName;
    // Example fallback: base "C:\t\debug.log", time() % 10000 = 1234 and clock() % 10000 = 6789
    // give "C:\t\debug12346789.log"; only this one retry is made.
    if (!openFile(appendMode)) {
        errorText.setSystemErrorText(static_cast<int>(file_.getLastError()));
        oldName = fileName_;
        if (!baseName_.isBlank())
            fileName_ = baseName_;
        DFilename alternative(fileName_.str());
        DString extension;
        alternative.getExtension(extension);
        alternative.setExtension("");
        if (alternative.lastChar() == '.')
            alternative.truncate(-1);
        const uint32 seconds = static_cast<uint32>(std::time(nullptr));
        const uint32 ticks = static_cast<uint32>(std::clock());
        alternative.append(static_cast<unsigned long long>((seconds % 10000) * 10000ULL + ticks % 10000));
        if (!extension.isEmpty())
            alternative.setExtension(extension.str());
        fileName_ = alternative;
        openFile(appendMode);
    }
    if (!file_.isOpen()) {
        DebugOutput("Unable to open log file ", fileName_.str());
        DebugOutputValue(" error= ", GetLastError());
        return -1;
    }
    // An appended file continues at its end; a new one begins with kStartBytes.
    if (appendMode)
        file_.seek(file_.getLength());
    else
        file_.write(kStartBytes, sizeof kStartBytes);
    enabled_.store(true, std::memory_order_release);
    // The notice goes into the new file, naming the file that failed and the system error text.
    if (!errorText.isBlank()) {
        DString notice("\r\nLogging error writing to previous log");
        notice << oldName << "\r\nError: " << errorText << "\r\nStarting new log in: " << fileName_;
        file_.write(notice.str(), notice.length());
    }
    return 0;
}

int CDebugLog::Restart()
{
    {
        DCriticalSectionLock lock(lock_);
        file_.close();
        enabled_.store(false, std::memory_order_release);
    }
    // Opens with appendMode false, which is how Truncate empties the file.
    return OpenLog(fileName_.str(), false);
}

void CDebugLog::Close()
{
    DCriticalSectionLock lock(lock_);
    file_.close();
    enabled_.store(false, std::memory_order_release);
}

void CDebugLog::CloseFile()
{
    DCriticalSectionLock lock(lock_);
    file_.close();
}

void CDebugLog::Reopen()
{
    DCriticalSectionLock lock(lock_);
    // Leaves enabled_ as it is, so it pairs with CloseFile; it opens with the same mode as
    // openFile's append case.
    if (file_.open(fileName_.str(), 0x406) == 0)
        file_.seek(file_.getLength());
}

void CDebugLog::SetLogName(const char* name)
{
    setNames(name);
    DebugOutput("SetLogName", name);
    // Read before Close, which turns logging off.
    const bool wasOn = isOn();
    Close();
    if (wasOn)
        OpenLog(fileName_.str(), false);
}

bool CDebugLog::StartLogging(const char* name, bool appendMode)
{
    DebugOutput("StartLogging", name);
    // Closed first so SetLogName sees the log off and does not open it itself; the file is then
    // opened once here with the requested mode.
    Close();
    SetLogName(name);
    if (fileName_.isBlank())
        return true;
    DebugOutput("Opening log file", fileName_.str());
    OpenLog(fileName_.str(), appendMode);
    if (!file_.isOpen()) {
        DebugOutputValue("Unable to open log file, error = ", file_.getLastError());
        return false;
    }
    DebugOutput("Log file opened OK");
    return true;
}

void CDebugLog::setNames(const char* name)
{
    // A relative name goes into the temporary folder; null leaves the name blank, and a blank name
    // is never opened.
    if (name && IsRelativePath(name))
        GetTempFilePath(fileName_, name);
    else
        fileName_ = name ? name : "";
    baseName_ = fileName_;
}

void CDebugLog::Log(const char* text)
{
    if (!isOn() || !text)
        return;
    // Each piece is logged through this method again, so every piece gets its own time, tag and
    // tabs.
    if (splitLines_ && std::strchr(text, '\n')) {
        DStringList pieces;
        pieces.appendTokens(text, "\r\n", false);
        for (int i = 0; i < pieces.count(); ++i)
            Log(pieces.item(i));
        return;
    }
    DStringFixedBuffer<256> line;
    if (timestamps_) {
        clock_.measure();
        char elapsed[80];
        clock_.getElapsedText(elapsed, sizeof elapsed, true);
        line << elapsed << " -- ";
    }
    // Taken for every line, so threadCount_ counts each thread that logs; the tag appears once a
    // second thread has.
    const int index = GetThreadIndex();
    if (threadCount_ > 1) {
        line << '[';
        line.append(index);
        line << "]  ";
    }
    // Levels are read only for indices up to 299; a level above 20, which includes a negative one
    // read as unsigned, gives no tabs, and at most 10 tabs are written.
    if (index <= 299) {
        const uint32 level = static_cast<uint32>(levels_[index].load(std::memory_order_relaxed));
        if (level <= 20) {
            for (uint32 i = 0; i < level && i < 10; ++i)
                line << '\t';
        }
    }
    line << text;
    // The line end is added only when the text does not already end in '\n'.
    if (line.lastChar() != '\n')
        line << "\r\n";
    Write(line.str());
}

void CDebugLog::Write(const char* line)
{
    if (!isOn() || !line)
        return;
    LastErrorKeeper keepLastError;
    // The sinks run outside lock_, so several threads may call them at once.
    if (textSink_)
        textSink_(line);
    if (userTextSink_)
        userTextSink_(sinkUser_, line);
    const int64 length = static_cast<int64>(std::strlen(line));
    {
        DCriticalSectionLock lock(lock_, kWriterSpins);
        if (file_.isOpen()) {
            file_.write(line, length);
            // OpenLog takes lock_ again while it is held here; this thread already owns the
            // critical section, so it enters without waiting.
            if (reopenAfterNewline_ && std::memchr(line, '\n', static_cast<size_t>(length))) {
                file_.close();
                enabled_.store(false, std::memory_order_release);
                OpenLog(fileName_.str(), true);
            }
        }
    }
    if (debuggerEcho_)
        DebugOutput(line);
}

int CDebugLog::GetThreadIndex()
{
    // A thread keeps its index in a slot of its own once found, so later lines skip the lock.
    // (TlsGetValue clears the last error, which logging keeps.)
    const DWORD lastError = GetLastError();
    // An unset slot reads as 0 and indices start at 1, so 0 means not yet found.
    const int known = threadIndexSlot_ != TLS_OUT_OF_INDEXES
                          ? static_cast<int>(reinterpret_cast<intptr_t>(TlsGetValue(threadIndexSlot_)))
                          : 0;
    SetLastError(lastError);
    if (known > 0)
        return known;
    int index;
    {
        DCriticalSectionLock lock(lock_);
        const int64 id = static_cast<int64>(GetCurrentThreadId());
        const int found = threadIds_.find(id);
        if (found >= 0) {
            // Reached when the slot is unavailable: the index is the thread's position in
            // threadIds_ plus one.
            index = found + 1;
        } else {
            threadIds_.append(id);
            // Counted under lock_, so each new thread gets the next index and its position in
            // threadIds_ matches.
            index = ++threadCount_;
        }
    }
    if (threadIndexSlot_ != TLS_OUT_OF_INDEXES) {
        TlsSetValue(threadIndexSlot_, reinterpret_cast<void*>(static_cast<intptr_t>(index)));
        SetLastError(lastError);
    }
    return index;
}

void CDebugLog::IncrementLevel(int index)
{
    // Changed atomically per slot; indices outside 0 to 299 are ignored.
    if (index >= 0 && index < kLevelSlots)
        levels_[index].fetch_add(1);
}

void CDebugLog::DecrementLevel(int index)
{
    if (index >= 0 && index < kLevelSlots)
        levels_[index].fetch_sub(1);
}

int CDebugLog::GetLevel(int index) const
{
    // The unsigned cast rejects negative indices and those above 299 in one test.
    if (static_cast<uint32>(index) > 299)
        return 0;
    const int level = levels_[index].load(std::memory_order_relaxed);
    // Levels outside 0 to 20 read as 0.
    return static_cast<uint32>(level) <= 20 ? level : 0;
}

void CDebugLog::ClearLevels()
{
    for (auto& level : levels_)
        level.store(0);
}

// ---- Process-wide state ----

CDebugLog* CurrentDebugLog()
{
    return g_currentLog.load(std::memory_order_acquire);
}

CDebugLog& MainDebugLog()
{
    // Never destroyed: threads may still log while the process ends.
    static CDebugLog* const mainLog = new CDebugLog();
    return *mainLog;
}

bool IsDebugLogOn()
{
    const CDebugLog* log = CurrentDebugLog();
    return log && log->isOn();
}

void SetLogName(const char* name)
{
    // Acts on the main log even when another log is current.
    MainDebugLog().SetLogName(name);
}

bool StartLogging(const char* name)
{
    return MainDebugLog().StartLogging(name, false);
}

void ReopenDebugLog()
{
    if (CDebugLog* log = CurrentDebugLog())
        log->Reopen();
}

void CloseDebugLog()
{
    // Logging stays on: later lines still reach the sinks and the debugger, and the file again
    // after ReopenDebugLog.
    if (CDebugLog* log = CurrentDebugLog())
        log->CloseFile();
}

// ---- Debugger output ----

void SetDebugOutputSinkForTesting(void (*sink)(const wchar_t* text))
{
    g_debugOutput.store(sink ? sink : SendToDebugger);
}

void DebugOutput(const char* text)
{
    LastErrorKeeper keepLastError;
    // Null text sends an empty line; the text and the line end go to the sink in two calls.
    const DWString wide(TextOrEmpty(text));
    const auto sink = g_debugOutput.load();
    sink(wide.str());
    sink(L"\r\n");
}

void DebugOutput(const char* text, const char* text2)
{
    DString line(TextOrEmpty(text));
    line << ' ' << TextOrEmpty(text2);
    DebugOutput(line.str());
}

void DebugOutputValue(const char* text, int64 value)
{
    DString line(TextOrEmpty(text));
    line << ' ';
    // Grouped with commas, so 1234567 is written as "1,234,567".
    line.appendGrouped(static_cast<long long>(value), ",");
    DebugOutput(line.str());
}

void DebugOutput(const char* text, int64 value, int64 value2)
{
    DString line(TextOrEmpty(text));
    line << ' ';
    line.appendGrouped(static_cast<long long>(value), ",");
    line << ' ';
    line.appendGrouped(static_cast<long long>(value2), ",");
    DebugOutput(line.str());
}

const char* TextOrEmpty(const char* text)
{
    return text ? text : "";
}

const wchar_t* TextOrEmpty(const wchar_t* text)
{
    return text ? text : L"";
}
