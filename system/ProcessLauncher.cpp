/*
 * Starts a child either through CreateProcessW, with a full program path, a quoted command line
 * and an optional merged environment, or through ShellExecuteExW. The launcher's public fields
 * keep the child's handles, id, exit code and main window. launch runs startProcess, then
 * optionally pipes->communicate and waitForExitWithin, both drawing on one waitTimeout budget
 * counted from the start tick. CProcessLauncherThread runs launch on a CThreadBase worker while
 * runWhileLaunching keeps a window's messages flowing. The free helpers build command-line text
 * and convert between UTF-8 DString and wide CString.
 */
#include "ProcessLauncher.h"

#include "CWnd.h"
#include "DString.h"
#include "DWString.h"
#include "DebugLog.h"
#include "FileSystem.h"
#include "PathFunctions.h"
#include "ProcessInfo.h"
#include "WindowFunctions.h"

#include <cwchar>

#include <shellapi.h>

namespace {

DString Utf8(const wchar_t* text)
{
    // A null text becomes empty, so the DString constructor never gets a null pointer.
    return DString(text ? text : L"");
}

CString Wide(const DString& text)
{
    return CString(DWString(text.str()).str());
}

// "C:\..." or "\\server\...": a path no search can redirect.
bool IsFullPath(const CString& path)
{
    const wchar_t* p = path.GetString();
    // && stops at the first false term, so p[1] and p[2] are read only after the earlier
    // characters matched and an empty text is never read past its end: "C:\x" and "\\srv\x" pass,
    // "x.exe" and "C:x" fail.
    const bool drive = ((p[0] >= L'A' && p[0] <= L'Z') || (p[0] >= L'a' && p[0] <= L'z')) && p[1] == L':' &&
                       (p[2] == L'\\' || p[2] == L'/');
    const bool unc = (p[0] == L'\\' || p[0] == L'/') && (p[1] == L'\\' || p[1] == L'/');
    return drive || unc;
}

// The text before '=' of an environment item (a leading '=' belongs to the name).
size_t NameLength(const wchar_t* item)
{
    // The search starts at item + 1, so a leading '=' stays in the name: "=C:=C:\dir" gives 3,
    // "PATH=x" gives 4, an empty item 0.
    const wchar_t* equals = item[0] ? std::wcschr(item + 1, L'=') : nullptr;
    return equals ? static_cast<size_t>(equals - item) : std::wcslen(item);
}

bool SameName(const wchar_t* a, const wchar_t* b)
{
    const size_t length = NameLength(a);
    // Names compare without case: "Path=a" and "PATH=b" have the same name.
    return length == NameLength(b) && _wcsnicmp(a, b, length) == 0;
}

} // namespace

CString QuotedText(const wchar_t* text)
{
    CString quoted(L"\"");
    quoted += text ? text : L"";
    quoted += L'"';
    return quoted;
}

CString QuotedArgument(const wchar_t* text)
{
    const wchar_t* p = text ? text : L"";
    // Text without blank, tab, newline, vertical tab or quote needs no quotes; empty text becomes
    // "" so it still counts as one argument.
    if (*p && !std::wcspbrk(p, L" \t\n\v\""))
        return CString(p);
    CString quoted(L"\"");
    size_t backslashes = 0;
    for (; *p; ++p) {
        if (*p == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled and the quote escaped; others stay as they are.
        for (size_t i = 0; i < (*p == L'"' ? 2 * backslashes + 1 : backslashes); ++i)
            quoted += L'\\';
        backslashes = 0;
        quoted += *p;
    }
    // Before the closing quote every backslash is doubled.
    for (size_t i = 0; i < 2 * backslashes; ++i)
        quoted += L'\\';
    quoted += L'"';
    return quoted;
}

CString CStringFromInt(int value)
{
    wchar_t text[16];
    // 16 characters hold any int's text; "-2147483648" needs 11 and the terminator.
    swprintf(text, 16, L"%d", value);
    return CString(text);
}

CString CStringFromHex(int value)
{
    wchar_t text[16];
    // The cast prints a negative value by its bits: -1 gives "ffffffff".
    swprintf(text, 16, L"%x", static_cast<unsigned>(value));
    return CString(text);
}

void MakeAbsolutePath(CString& path, const wchar_t* baseFolder)
{
    DString text = Utf8(path.GetString());
    // The round trip through UTF-8 lets DString's path rules do the work.
    text.makeAbsolutePath(Utf8(baseFolder).str());
    path = Wide(text);
}

// The working folder starts as the program's folder, so setProgram resolves relative names there.
CProcessLauncher::CProcessLauncher() : workingFolder(GetModuleFolder()) {}

CProcessLauncher::~CProcessLauncher() = default;

void CProcessLauncher::setProgram(const wchar_t* name)
{
    program = name ? name : L"";
    // The name is made absolute at once, against workingFolder as it is at that moment; changing
    // workingFolder later does not move program.
    MakeAbsolutePath(program, workingFolder);
}

void CProcessLauncher::setSystemProgram(const wchar_t* name)
{
    DString path;
    GetSystemFolder(path);
    path.appendPath(Utf8(name).str());
    program = Wide(path);
}

bool CProcessLauncher::launch(bool wait, CProcessPipes* pipes)
{
    // The tick is taken before the process starts, so the pipe traffic and the wait share one
    // waitTimeout budget.
    const ULONGLONG startTick = GetTickCount64();
    if (!startProcess(pipes))
        return false;
    // With waitTimeout 5000 and 3200 ms spent, the next step gets 1800; once the time is used up
    // it gets 0, a mere check; INFINITE passes through.
    auto remaining = [&]() -> uint32 {
        if (waitTimeout == INFINITE)
            return INFINITE;
        const ULONGLONG spent = GetTickCount64() - startTick;
        return spent >= waitTimeout ? 0 : static_cast<uint32>(waitTimeout - spent);
    };
    bool timedOut = false;
    if (pipes)
        timedOut = !pipes->communicate(process.get(), remaining());
    if (wait) {
        // After a time-out in the pipes no wait is made; closing the handles leaves the child
        // running.
        if (timedOut) {
            waitResult = WAIT_TIMEOUT;
            exitCode = kExitCodeUnknown;
            process.reset();
            thread.reset();
        } else {
            waitForExitWithin(remaining());
        }
    }
    // True once the process started, whatever the pipes or the wait gave; those results are in
    // waitResult and exitCode.
    return true;
}

bool CProcessLauncher::startProcess(CProcessPipes* pipes)
{
    started = false;
    commandLine.Empty();
    DString path = Utf8(program.GetString());
    const bool isBatch = path.hasExtension("bat");
    // "tool" becomes "tool.exe" and "run.cmd" becomes "run.exe"; "setup.bat" stays.
    if (!isBatch && !path.hasExtension("exe")) {
        path.setExtension("exe");
        program = Wide(path);
    }
    // Checked after the extension change, so the path judged is the one CreateProcessW gets.
    if (!IsFullPath(program)) {
        lastError = ERROR_BAD_PATHNAME;
        DebugLog("Launch refused: the program is no full path:", path.str());
        return false;
    }
    commandLine = QuotedText(program);
    commandLine += L" ";
    commandLine += arguments;

    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    if (hidden) {
        startup.dwFlags |= STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
        // CREATE_NO_WINDOW also keeps a console program from opening a console window.
        creationFlags = CREATE_NO_WINDOW;
    }
    // When both flags are set, this comes later, so SW_MINIMIZE is the value left in wShowWindow.
    if (minimized) {
        startup.dwFlags |= STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_MINIMIZE;
    }
    // The pipes fill the standard handles in startup; on failure nothing has been started yet.
    if (pipes && !pipes->prepareStartupInfo(startup)) {
        lastError = kPipeError;
        return false;
    }
    buildEnvironmentBlock();
    // The block is wide text, which the system must be told of whenever a block is passed.
    if (extraEnvironment.count() > 0)
        creationFlags |= CREATE_UNICODE_ENVIRONMENT;

    // CreateProcessW may write into its command-line buffer, so it gets a writable copy instead of
    // commandLine's own text.
    DWString writableCommandLine(commandLine.GetString());
    PROCESS_INFORMATION info {};
    // A batch file is started through the command line (the system runs its interpreter).
    const BOOL ok = CreateProcessW(isBatch ? nullptr : program.GetString(), writableCommandLine.data(), nullptr,
                                   nullptr, pipes ? TRUE : FALSE, creationFlags,
                                   extraEnvironment.count() > 0 ? const_cast<wchar_t*>(environmentBlock.textBlock())
                                                                : nullptr,
                                   workingFolder.IsEmpty() ? nullptr : workingFolder.GetString(), &startup, &info);
    started = ok != FALSE;
    lastError = started ? 0 : static_cast<int32>(GetLastError());
    if (!started) {
        // On failure the pipes are closed, so no pipe ends are left open.
        if (pipes)
            pipes->closeAll();
        return false;
    }
    process.reset(info.hProcess);
    thread.reset(info.hThread);
    processId = info.dwProcessId;
    mainWindow = nullptr;
    // Reset so an exit code from an earlier launch is not taken for this child.
    exitCode = -1;
    return true;
}

void CProcessLauncher::buildEnvironmentBlock()
{
    environmentBlock.clear();
    if (extraEnvironment.count() == 0)
        return;
    DWStringList extra;
    for (int i = 0; i < extraEnvironment.count(); ++i)
        extra.append(extraEnvironment.item(i));
    if (wchar_t* inherited = GetEnvironmentStringsW()) {
        // The block is a run of NUL-terminated items ending in an empty one; each step moves past
        // an item's NUL, and the loop stops at the empty item.
        for (const wchar_t* item = inherited; *item; item += std::wcslen(item) + 1) {
            bool replaced = false;
            for (int i = 0; i < extra.count() && !replaced; ++i)
                replaced = SameName(item, extra.item(i));
            // Inherited variables whose names appear in extra are dropped and the extras come
            // after, so the child gets the new value in place of the inherited one.
            if (!replaced)
                environmentBlock.append(item);
        }
        FreeEnvironmentStringsW(inherited);
    }
    environmentBlock.append(extra);
    if (IsDebugLogOn()) {
        DebugLog("Launch environment");
        for (int i = 0; i < environmentBlock.count(); ++i)
            DebugLog(environmentBlock.item(i));
    }
}

void CProcessLauncher::waitForExit()
{
    waitForExitWithin(waitTimeout);
}

void CProcessLauncher::waitForExitWithin(uint32 milliseconds)
{
    exitCode = -1;
    waitResult = process ? WaitForSingleObject(process.get(), milliseconds) : WAIT_FAILED;
    DWORD code = 0;
    // Without a process, exitCode stays -1; a read code of STILL_ACTIVE counts as unknown.
    if (waitResult == WAIT_OBJECT_0 && GetExitCodeProcess(process.get(), &code) && code != STILL_ACTIVE)
        exitCode = static_cast<int32>(code);
    else if (process)
        exitCode = kExitCodeUnknown;
    // The handles are closed in every case, so a later wait without a new launch finds no process
    // and gives WAIT_FAILED.
    process.reset();
    thread.reset();
}

int32 CProcessLauncher::shellOpen(const wchar_t* file)
{
    SHELLEXECUTEINFOW execute {};
    execute.cbSize = sizeof execute;
    // NOASYNC finishes the shell's work before the call returns, NOCLOSEPROCESS hands back the
    // process handle, and FLAG_NO_UI keeps error boxes away.
    execute.fMask = SEE_MASK_NOASYNC | SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    execute.lpVerb = L"open";
    execute.lpFile = file;
    execute.nShow = SW_SHOW;
    started = ShellExecuteExW(&execute) != FALSE;
    lastError = started ? 0 : static_cast<int32>(GetLastError());
    // hProcess can be null even when the shell succeeds; process is then empty and processId 0.
    process.reset(execute.hProcess);
    thread.reset();
    processId = execute.hProcess ? GetProcessId(execute.hProcess) : 0;
    return lastError;
}

HWND CProcessLauncher::findMainWindow()
{
    mainWindow = FindProcessWindow(processId);
    return mainWindow;
}

bool CProcessLauncher::hasMainWindow()
{
    if (processId == 0)
        return false;
    // A cached window is reused while it exists; once it is destroyed the answer is false, with no
    // new search.
    if (mainWindow)
        return IsWindow(mainWindow) != FALSE;
    return findMainWindow() != nullptr;
}

uint32 CProcessLauncher::closeMainWindow(uint32 milliseconds, bool terminateAfter)
{
    if (!hasMainWindow())
        return 0;
    PostMessageW(mainWindow, WM_CLOSE, 0, 0);
    // Posting returns at once; the wait gives the child time to end, and it is WAIT_FAILED when
    // there is no process handle.
    const uint32 result = process ? WaitForSingleObject(process.get(), milliseconds) : WAIT_FAILED;
    if (!terminateAfter)
        return result;
    // The window is checked after the wait: one already gone counts as closed, and the child is
    // not terminated.
    if (!IsWindow(mainWindow))
        return 0;
    return terminate();
}

BOOL CProcessLauncher::terminate()
{
    return process ? TerminateProcess(process.get(), 1) : FALSE;
}

CProcessLauncherThread::~CProcessLauncherThread()
{
    // Waits here, before the CProcessLauncher part is destroyed, since the worker's launch uses
    // its fields.
    waitForEnd();
}

void CProcessLauncherThread::run()
{
    launch(true, nullptr);
}

void CProcessLauncherThread::launchAndWait()
{
    launch(true, nullptr);
    // Sets done as the worker would, so checks of isDone give the same answer after this call;
    // running is not touched.
    done.store(true, std::memory_order_release);
}

void CProcessLauncherThread::runWhileLaunching(CWnd* windowObject)
{
    const HWND window = windowObject ? windowObject->GetSafeHwnd() : nullptr;
    if (window)
        EnableWindow(window, FALSE);
    // When the thread cannot start, the window is enabled again at once.
    if (launchInThread()) {
        while (isRunning()) {
            // The loop also ends when PumpWaitingMessages returns false; the wait wakes on input
            // or on the worker's end, and after 200 ms at most, so isRunning is checked again at
            // least that often.
            if (!PumpWaitingMessages())
                break;
            HANDLE worker = threadHandle();
            MsgWaitForMultipleObjects(1, &worker, FALSE, 200, QS_ALLINPUT);
        }
    }
    if (window) {
        BringWindowToFront(window);
        EnableWindow(window, TRUE);
    }
}
