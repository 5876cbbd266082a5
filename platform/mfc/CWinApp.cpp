/*
 * Runs the process's single application object. The constructor registers it in the global that
 * AfxGetApp returns, and it splits the command line both into argv-style arguments and into the
 * text after the program name. AfxWinMain drives InitInstance, the message loop and ExitInstance,
 * then uninitialises OLE if AfxOleInit started it. Profile values live under HKEY_CURRENT_USER at
 * a key built from m_registryKey, the application name and the section, so calls made before
 * SetRegistryKey use an empty registry-key part. ParseCommandLine feeds every argument after the
 * program path to CCommandLineInfo, which matches the framework's flags regardless of case.
 */
#include "CWinApp.h"

#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>

#include <vector>

namespace {

CWinApp* g_app = nullptr;
bool g_oleInitialised = false;

bool EqualNoCase(const wchar_t* a, const wchar_t* b)
{
    // An ordinal comparison with case ignored; -1 lengths mean both strings are NUL-terminated.
    return CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
}

} // namespace

void CCommandLineInfo::ParseParam(const wchar_t* param, BOOL flag, BOOL)
{
    // Arguments that are not flags leave the settings unchanged.
    if (!flag)
        return;
    if (EqualNoCase(param, L"Embedding")) {
        m_bRunEmbedded = TRUE;
        m_nShellCommand = Embedding;
    } else if (EqualNoCase(param, L"Automation")) {
        m_bRunAutomated = TRUE;
        m_nShellCommand = Automation;
    } else if (EqualNoCase(param, L"Unregserver") || EqualNoCase(param, L"Unregister")) {
        m_nShellCommand = AppUnregister;
    } else if (EqualNoCase(param, L"Regserver") || EqualNoCase(param, L"Register")) {
        m_nShellCommand = AppRegister;
    }
}

CWinApp::CWinApp(const wchar_t* appName)
{
    g_app = this;
    if (appName) {
        appName_ = appName;
        // m_pszAppName points into appName_, so it stays valid as long as this object does.
        // Without a name it stays "".
        m_pszAppName = appName_;
    }
    // The argument array comes from one allocation that the destructor frees with LocalFree.
    arguments_ = CommandLineToArgvW(GetCommandLineW(), &argumentCount_);
    m_lpCmdLine = GetCommandLineW();
    // The text after the program name, as the framework hands it to the application.
    const wchar_t* text = m_lpCmdLine;
    bool quoted = false;
    // Only a space or tab outside quotes ends the program name. For "C:\My App\a.exe" /x the
    // quoted space is skipped, and the whitespace loop below leaves "/x".
    for (; *text && (quoted || (*text != L' ' && *text != L'\t')); ++text) {
        if (*text == L'"')
            quoted = !quoted;
    }
    while (*text == L' ' || *text == L'\t')
        ++text;
    m_lpCmdLine = text;
}

CWinApp::~CWinApp()
{
    if (arguments_)
        LocalFree(arguments_);
    if (g_app == this)
        g_app = nullptr;
}

const wchar_t* CWinApp::Argument(int index) const
{
    // An index out of range, or a failed split, answers "".
    return arguments_ && index >= 0 && index < argumentCount_ ? arguments_[index] : L"";
}

void CWinApp::SetRegistryKey(const wchar_t* company)
{
    m_registryKey = company;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    for (int i = 1; i < argumentCount_; ++i) {
        const wchar_t* argument = arguments_[i];
        // A leading '/' or '-' marks a flag and is stripped, so "-Embedding" reaches ParseParam as
        // "Embedding" with flag TRUE.
        const BOOL flag = argument[0] == L'/' || argument[0] == L'-';
        info.ParseParam(flag ? argument + 1 : argument, flag, i + 1 == argumentCount_);
    }
}

CString CWinApp::profileKey(const wchar_t* section) const
{
    // With key "K", application "Reader" and section "Settings", this gives
    // Software\K\Reader\Settings.
    return CString(L"Software\\") + m_registryKey + L"\\" + CString(m_pszAppName) + L"\\" + CString(section);
}

CString CWinApp::GetProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* defaultText)
{
    const CString key = profileKey(section);
    std::vector<wchar_t> buffer(256);
    for (;;) {
        DWORD size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        // The size is in bytes, and RRF_RT_REG_SZ makes a value of another type fail.
        const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, key, entry, RRF_RT_REG_SZ, nullptr, buffer.data(), &size);
        if (status == ERROR_SUCCESS)
            return CString(buffer.data());
        // Any failure other than a short buffer, including a missing key, answers the default; a
        // null default becomes empty text.
        if (status != ERROR_MORE_DATA)
            return CString(defaultText);
        // ERROR_MORE_DATA reports the needed byte count in size. The buffer grows to that plus one
        // unit and the read repeats.
        buffer.resize(size / sizeof(wchar_t) + 1);
    }
}

BOOL CWinApp::WriteProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* value)
{
    const CString key = profileKey(section);
    // The count includes the terminator: "abc" takes 4 units, which is 8 bytes.
    const DWORD bytes = static_cast<DWORD>((lstrlenW(value ? value : L"") + 1) * sizeof(wchar_t));
    return RegSetKeyValueW(HKEY_CURRENT_USER, key, entry, REG_SZ, value ? value : L"", bytes) == ERROR_SUCCESS;
}

UINT CWinApp::GetProfileInt(const wchar_t* section, const wchar_t* entry, int defaultValue)
{
    const CString key = profileKey(section);
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, key, entry, RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS)
        return value;
    return static_cast<UINT>(defaultValue);
}

BOOL CWinApp::WriteProfileInt(const wchar_t* section, const wchar_t* entry, int value)
{
    const CString key = profileKey(section);
    // A negative int is stored as its DWORD bit pattern, so -1 reads back from GetProfileInt as
    // 0xFFFFFFFF.
    const DWORD number = static_cast<DWORD>(value);
    return RegSetKeyValueW(HKEY_CURRENT_USER, key, entry, REG_DWORD, &number, sizeof(number)) == ERROR_SUCCESS;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

BOOL AfxOleInit()
{
    // OleInitialize runs only until it first succeeds; after a failure, a later call tries again.
    if (!g_oleInitialised)
        g_oleInitialised = SUCCEEDED(OleInitialize(nullptr));
    return g_oleInitialised;
}

BOOL AfxInitCommonControls(DWORD classes)
{
    INITCOMMONCONTROLSEX controls {sizeof(controls), classes};
    return InitCommonControlsEx(&controls);
}

int AfxWinMain(HINSTANCE instance)
{
    CWinApp* app = AfxGetApp();
    // With no application object constructed, the process exits with -1.
    if (!app)
        return -1;
    app->m_hInstance = instance;
    if (app->InitInstance()) {
        MSG message;
        // GetMessageW answers 0 for WM_QUIT and -1 on error, and either one ends the loop.
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // ExitInstance runs even when InitInstance answered FALSE.
    const int code = app->ExitInstance();
    // This comes after ExitInstance, so OLE is still initialised while ExitInstance runs.
    if (g_oleInitialised) {
        OleUninitialize();
        g_oleInitialised = false;
    }
    return code;
}
