#pragma once
// CWinApp: the framework's application object as our programs use it: one per process, its
// InitInstance run by the program's entry point, its registry key, its profile in
// HKEY_CURRENT_USER\Software\<key>\<application>, the framework's command-line flags, and the
// process exit code that ExitInstance answers.

#include "CString.h"

#include <windows.h>

class CWnd;

// The framework's own flags: an argument that begins with '/' or '-'.
class CCommandLineInfo {
public:
    enum ShellCommand { FileNew, AppRegister, AppUnregister, Embedding, Automation };

    // The flag (without its '/' or '-') as the framework knows it.
    void ParseParam(const wchar_t* param, BOOL flag, BOOL last);

    ShellCommand m_nShellCommand = FileNew;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
};

class CWinApp {
public:
    explicit CWinApp(const wchar_t* appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // False ends the program without a message loop.
    virtual BOOL InitInstance() { return TRUE; }
    // The process exit code.
    virtual int ExitInstance() { return m_exitCode; }

    void SetRegistryKey(const wchar_t* company);
    void ParseCommandLine(CCommandLineInfo& info);
    CString GetProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* defaultText = nullptr);
    BOOL WriteProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* value);
    // A DWORD value; defaultValue when it is missing or of another type.
    UINT GetProfileInt(const wchar_t* section, const wchar_t* entry, int defaultValue);
    BOOL WriteProfileInt(const wchar_t* section, const wchar_t* entry, int value);

    // The arguments of the process, the program path first.
    int ArgumentCount() const { return argumentCount_; }
    const wchar_t* Argument(int index) const;

    const wchar_t* m_pszAppName = L"";
    const wchar_t* m_lpCmdLine = L"";
    CString m_registryKey;
    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    int m_exitCode = 0;

private:
    CString profileKey(const wchar_t* section) const;

    wchar_t** arguments_ = nullptr;
    int argumentCount_ = 0;
    CString appName_;
};

CWinApp* AfxGetApp();
// Initialises OLE for this thread (uninitialised at exit); FALSE on failure.
BOOL AfxOleInit();
// Controls are hosted by our own site code: nothing to prepare.
inline void AfxEnableControlContainer() {}
// The common controls of the given class set.
BOOL AfxInitCommonControls(DWORD classes);

// The program's entry point: InitInstance, then (when it answers TRUE) a message loop, then
// ExitInstance, whose answer is the process exit code.
int AfxWinMain(HINSTANCE instance);
