#include "OptionsApp.h"

#include "CommandLine.h"
#include "DebugLog.h"
#include "ErrorMessage.h"
#include "KorvaneApp.h"
#include "LocaleTexts.h"
#include "MessageBoxes.h"
#include "ProgramLog.h"
#include "SwitchJobs.h"

#include <commctrl.h>

// Process-wide objects, built in this order before the entry point runs.
static KorvaneAppGlobals g_appGlobals;
static Ckrvhitlume_cfgApp g_app;
static const LocaleSeparators& g_separators = UserLocaleSeparators();

KorvaneAppGlobals& AppGlobals()
{
    return g_appGlobals;
}

namespace {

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
    if (error == nullptr || error == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(error, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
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
    if (info.m_nShellCommand == CCommandLineInfo::AppUnregister || info.m_nShellCommand == CCommandLineInfo::AppRegister)
        return FALSE;

    StartProgramLog(Utf8(m_lpCmdLine).c_str());

    std::vector<std::string> arguments;
    for (int i = 0; i < ArgumentCount(); ++i)
        arguments.push_back(Utf8(Argument(i)));
    const std::vector<SwitchAction> actions = ParseSwitches(arguments);
    bool allDone = true;
    for (const SwitchAction& action : actions)
        allDone = RunSwitch(action) && allDone;

    if (actions.empty()) {
        DebugLog("No switch given; the options dialog is not part of this build");
        TellCaller("krvpdfcfg: the options dialog is not part of this build; "
                   "use /report [file], /enable, /disable\n");
        m_exitCode = kExitNoSwitch;
    } else {
        m_exitCode = allDone ? kExitDone : kExitFailed;
    }
    DebugLog("Exit code:", static_cast<int32>(m_exitCode));
    return FALSE;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    return AfxWinMain(instance);
}
