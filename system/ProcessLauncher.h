#pragma once
// CProcessLauncher: starts a child program with a composed command line, optionally extra
// environment variables, a working folder, a hidden or minimised window and pipes for its
// standard input and output; waits for it with a time-out the caller chooses and collects its
// exit code, or opens a document through the shell.
//
// The program is always started by its full path: setProgram makes a relative name absolute
// against the working folder, setSystemProgram takes it from the system folder, and launch
// refuses a program that is not a full path (no search of the program's or the current folder,
// where a planted program would be found first).

#include "CString.h"
#include "DStringList.h"
#include "DWStringList.h"
#include "JobThread.h"
#include "ProcessPipes.h"
#include "Types.h"
#include "UniqueHandle.h"

#include <windows.h>

class CWnd;

class CProcessLauncher {
public:
    // The exit code after a wait that timed out or whose code could not be read.
    static constexpr int32 kExitCodeUnknown = static_cast<int32>(0xD0000001);
    // lastError when the pipes could not be made.
    static constexpr int32 kPipeError = -2;

    // workingFolder = the running program's folder; exitCode -1; waitTimeout INFINITE.
    CProcessLauncher();
    virtual ~CProcessLauncher();
    CProcessLauncher(const CProcessLauncher&) = delete;
    CProcessLauncher& operator=(const CProcessLauncher&) = delete;

    // program = the text made absolute against workingFolder.
    void setProgram(const wchar_t* name);
    // program = name in the system folder (System32), as for msiexec.exe.
    void setSystemProgram(const wchar_t* name);

    // Starts the program: "exe" and "bat" keep their extension, any other is replaced by ".exe";
    // the command line is the quoted program, a blank and arguments (written by the caller ready
    // for the command line; see QuotedArgument). With pipes, feeds and drains them (bounded by
    // waitTimeout); with wait, waits for the end (waitForExit). started, or false with lastError:
    // the system's error, kPipeError, or ERROR_BAD_PATHNAME for a program that is no full path.
    bool launch(bool wait, CProcessPipes* pipes);
    // Waits up to waitTimeout; exitCode = the child's code, kExitCodeUnknown on a time-out (the
    // child goes on running) or when the code cannot be read. The handles are closed either way.
    void waitForExit();
    // ShellExecuteExW "open" without any error box; the process (when the shell gives one)
    // replaces process. 0 when started, else the system's error (also in lastError).
    int32 shellOpen(const wchar_t* file);

    // The child's main window (FindProcessWindow); kept in mainWindow.
    HWND findMainWindow();
    bool hasMainWindow();
    // 0 when the child has no main window. Else posts WM_CLOSE and waits up to milliseconds for
    // the child to end; without terminate the wait's result, with terminate 0 when the window is
    // gone, else TerminateProcess's result.
    uint32 closeMainWindow(uint32 milliseconds, bool terminate);
    BOOL terminate();

    CString program;
    CString commandLine;
    // NAME=value items (UTF-8) for the child; a name the parent has too is replaced. Empty: the
    // child inherits the parent's environment unchanged.
    DStringList extraEnvironment;
    CString arguments;
    CString workingFolder;
    // The block handed to the child when extraEnvironment is not empty.
    DWStringList environmentBlock;
    bool hidden = false;
    bool minimized = false;
    bool started = false;
    int32 lastError = 0;
    UniqueKernelHandle process;
    UniqueKernelHandle thread;
    uint32 processId = 0;
    uint32 creationFlags = 0;
    HWND mainWindow = nullptr;
    int32 exitCode = -1;
    uint32 waitResult = 0;
    uint32 waitTimeout = INFINITE;

private:
    bool startProcess(CProcessPipes* pipes);
    void buildEnvironmentBlock();
    void waitForExitWithin(uint32 milliseconds);
};

// A launcher whose launch runs on a worker thread while a window stays responsive. The thread's
// running and done flags (CThreadBase) tell the owner how far it is.
class CProcessLauncherThread : public CProcessLauncher, public CThreadBase {
public:
    ~CProcessLauncherThread() override;
    // launch(true, no pipes) on a worker thread; false when the thread cannot start.
    bool launchInThread() { return start(); }
    // The same on the calling thread.
    void launchAndWait();
    // Disables window, launches in the thread, pumps the window's messages until the child has
    // ended, then brings the window to the front and enables it again.
    void runWhileLaunching(CWnd* window);

    void run() override;
};

// '"' text '"', nothing escaped: for paths, which cannot hold a quote.
CString QuotedText(const wchar_t* text);
// One argument as the run-time library's command-line parser reads it back unchanged: as it is
// when it needs no quotes, else quoted with backslashes before quotes doubled and quotes escaped.
CString QuotedArgument(const wchar_t* text);
CString CStringFromInt(int value);
CString CStringFromHex(int value);
// path made absolute against baseFolder (DString::makeAbsolutePath).
void MakeAbsolutePath(CString& path, const wchar_t* baseFolder);
