/*
 * Sets up the options program's process-wide objects and runs its one start-up pass. InitInstance
 * initialises common controls and OLE, then handles the automation cases: an embedded or automated
 * start registers the class factory; "/unregserver" removes the registry entries and ends; any
 * other start rewrites them and ends if it was "/regserver". After that, it starts the log, runs
 * each switch in command-line order, or shows the options dialog when there is none. It then sets
 * the exit code and ends by returning FALSE.
 */
#include "OptionsApp.h"

#include "AutomationProxy.h"
#include "AutomationRegistration.h"
#include "CommandLine.h"
#include "DebugLog.h"
#include "DpiManager.h"
#include "EngineEntryPoints.h"
#include "ErrorMessage.h"
#include "KorvaneApp.h"
#include "LocaleTexts.h"
#include "MainDialog.h"
#include "MessageBoxes.h"
#include "ProgramDialogs.h"
#include "ProgramLog.h"
#include "SetupState.h"
#include "SwitchJobs.h"

#include <commctrl.h>

// Process-wide objects, built in this order before the entry point runs.
static EngineEntryPoints g_engineEntries;
static KorvaneAppGlobals g_appGlobals;
static Ckrvhitlume_cfgApp g_app;
// These references are bound during static initialisation by calling their accessors, so each
// object exists before InitInstance runs.
static const LocaleSeparators& g_separators = UserLocaleSeparators();
static DpiManager& g_dpiManager = ProcessDpiManager();
static CSetupState& g_setupState = TheSetupState();
static const CSetupVersionInfo& g_setupVersionInfo = TheSetupVersionInfo();

KorvaneAppGlobals& AppGlobals()
{
    return g_appGlobals;
}

namespace {

// The resource ID of the message shown when OLE cannot be initialised.
const int kOleInitFailedText = 100;

std::string Utf8(const wchar_t* text)
{
    DString utf8;
    utf8.assignWide(text);
    return utf8.str();
}

// A line for whoever started the program from a console; nothing without one.
void TellCaller(const char* text)
{
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    // A null or invalid handle means there is no standard error to write to, for example when
    // there is no console.
    if (error == nullptr || error == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(error, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
}

// The program's own full path; empty when the system cannot give it.
std::wstring ProgramPath()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut off, so it is dropped. RegisterAutomationClass
    // then rejects the empty path with E_INVALIDARG.
    return length > 0 && length < MAX_PATH ? std::wstring(path, length) : std::wstring();
}

} // namespace

Ckrvhitlume_cfgApp::Ckrvhitlume_cfgApp() : CWinApp(L"krvpdfcfg")
{
}

BOOL Ckrvhitlume_cfgApp::InitInstance()
{
    AfxInitCommonControls(ICC_WIN95_CLASSES);
    if (!AfxOleInit()) {
        CErrorMessage message;
        message.setTextFromResource(kOleInitFailedText);
        ShowErrorMessage(message, nullptr);
        m_exitCode = kExitFailed;
        return FALSE;
    }
    AfxEnableControlContainer();
    SetRegistryKey(L"Korvane Corp.");

    CCommandLineInfo info;
    ParseCommandLine(info);
    // An automation start does not end here; it continues through the log and the switches like
    // any other start.
    if (info.m_bRunEmbedded || info.m_bRunAutomated) {
        Ckrvhitlume_cfgDlgAutoProxy::SetMainDialogBinder(&Ckrvhitlume_cfgDlg::BindAutomationProxy);
        RegisterAutomationFactory();
    } else if (info.m_nShellCommand == CCommandLineInfo::AppUnregister) {
        // Unregistering ends the program before the log is started.
        m_exitCode = SUCCEEDED(UnregisterAutomationClass(AutomationRegistryRoot())) ? kExitDone : kExitFailed;
        return FALSE;
    } else {
        // Every other start rewrites the registration. Its result decides the exit code only for
        // "/regserver"; otherwise, a failure is ignored.
        const HRESULT registered = RegisterAutomationClass(AutomationRegistryRoot(), ProgramPath().c_str());
        if (info.m_nShellCommand == CCommandLineInfo::AppRegister) {
            m_exitCode = SUCCEEDED(registered) ? kExitDone : kExitFailed;
            return FALSE;
        }
    }

    StartProgramLog(Utf8(m_lpCmdLine).c_str());

    std::vector<std::string> arguments;
    // ArgumentCount includes the program path, which ParseSwitches then skips as a non-switch.
    for (int i = 0; i < ArgumentCount(); ++i)
        arguments.push_back(Utf8(Argument(i)));
    const std::vector<SwitchAction> actions = ParseSwitches(arguments);
    bool allDone = true;
    for (const SwitchAction& action : actions)
        allDone = RunSwitch(action) && allDone;

    // No recognised switch means the options dialog is shown; -1 means it could not be shown.
    if (actions.empty()) {
        if (RunOptionsDialog() == -1) {
            DebugLog("The options dialog could not be shown");
            TellCaller("krvpdfcfg: the options dialog could not be shown\n");
            m_exitCode = kExitFailed;
        } else {
            m_exitCode = kExitDone;
        }
    } else {
        m_exitCode = allDone ? kExitDone : kExitFailed;
    }
    // Called on every path that reaches here, whether or not this run registered the factory.
    RevokeAutomationFactory();
    DebugLog("Exit code:", static_cast<int32>(m_exitCode));
    return FALSE;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    return AfxWinMain(instance);
}
