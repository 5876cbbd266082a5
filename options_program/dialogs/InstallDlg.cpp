/*
 * Drives the installer through InstallerCalls. On opening, the dialog detects the installed
 * products and starts a refresh timer; with autoUpgrade it also passes the extra arguments and
 * starts the upgrade at once. Each timer tick rereads the versions, the button states and the
 * status, and posts WM_CLOSE once closeWhenDone is set and no job runs. Close, OK and Cancel all
 * go through holdBackWhileBusy, which hides the dialog and sets closeWhenDone while a job runs, so
 * the next idle tick closes it.
 */
#include "InstallDlg.h"

#include "DWString.h"
#include "DebugLog.h"
#include "DialogControls.h"

#include <cstring>

InstallerCalls::~InstallerCalls() = default;

CInstallDlg::CInstallDlg(InstallerCalls& installer) : CDialog(IDD_INSTALL_DIALOG), installer_(installer) {}

void CInstallDlg::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_INSTALLED_VERSIONS, installedVersions_);
    DDX_Control(exchange, IDC_INSTALL_STATUS, status_);
}

BOOL CInstallDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    timerId = SetTimer(kRefreshTimer, kRefreshMilliseconds);
    installer_.DetectInstalledProducts();
    RefreshButtons();
    if (autoUpgrade) {
        DebugLog("Starting auto upgrade...");
        installer_.SetExtraArguments(extraArguments.str());
        OnUpgrade();
        // This is set even when StartUpgrade was refused: the installer is then not busy, so the
        // first tick, about 200 ms later, posts WM_CLOSE.
        closeWhenDone = true;
    }
    return TRUE;
}

void CInstallDlg::RefreshButtons()
{
    SetDlgItemUtf8Text(this, IDC_INSTALLED_VERSIONS, installer_.InstalledVersionsText().str());
    EnableDlgItem(this, IDC_UNINSTALL, installer_.CanUninstall());
    EnableDlgItem(this, IDC_UPGRADE, installer_.CanUpgrade());
}

void CInstallDlg::OnTimer(UINT_PTR timer)
{
    if (timer != kRefreshTimer)
        return;
    RefreshButtons();
    // Set only when it changed, so that the box keeps its scroll position between ticks.
    const DString text = installer_.StatusText();
    DString shown;
    GetDlgItemUtf8Text(this, IDC_INSTALL_STATUS, shown);
    if (std::strcmp(shown.str(), text.str()) != 0)
        SetDlgItemUtf8Text(this, IDC_INSTALL_STATUS, text.str());
    // The posted WM_CLOSE reaches OnClose while IsBusy is false, so the base closes the dialog.
    if (closeWhenDone && !installer_.IsBusy())
        PostMessage(WM_CLOSE);
}

bool CInstallDlg::holdBackWhileBusy(const char* logLine)
{
    if (!installer_.IsBusy())
        return false;
    DebugLog(logLine);
    // The dialog is hidden rather than closed, so its timer keeps polling the job's progress.
    ShowWindow(SW_HIDE);
    closeWhenDone = true;
    return true;
}

void CInstallDlg::OnClose()
{
    if (holdBackWhileBusy("OnClose -- delaying close."))
        return;
    DebugLog("OnClose - closing");
    CDialog::OnClose();
}

void CInstallDlg::OnOK()
{
    if (!holdBackWhileBusy("OnOK -- delaying close."))
        CDialog::OnOK();
}

void CInstallDlg::OnCancel()
{
    if (!holdBackWhileBusy("OnCancel -- delaying close."))
        CDialog::OnCancel();
}

void CInstallDlg::OnUpgrade()
{
    DebugLog("Beginning upgrade");
    if (!installer_.StartUpgrade())
        DebugLog("The upgrade did not start: the installer is busy or its thread could not start");
}

void CInstallDlg::OnUninstall()
{
    DebugLog("Beginning uninstall");
    if (!installer_.StartUninstall())
        DebugLog("The uninstall did not start: the installer is busy or its thread could not start");
}

BOOL CInstallDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Only button clicks are handled here; when either job is refused, that shows only in the
    // debug log.
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_UPGRADE:
            OnUpgrade();
            return TRUE;
        case IDC_UNINSTALL:
            OnUninstall();
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}
