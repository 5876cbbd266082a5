/*
 * Connects the diagnostics dialog's controls to DiagnosticsDialogLogic. OnInitDialog runs
 * Initialise, sets the check boxes and buttons and starts the refresh timer. Each timer tick and
 * some button clicks copy the logic's fields into the controls through ShowFields. Logic, the
 * nested subclass, supplies the download dialog, the shell's open and the error box, using the
 * dialog's window. The timer is stopped in OnDestroy.
 */
#include "DiagnosticsDlg.h"

#include "DebugLog.h"
#include "DownloadHighlighterDlg.h"
#include "ErrorMessage.h"
#include "MessageBoxes.h"
#include "OptionsDialogIds.h"

#include <commctrl.h>
#include <shellapi.h>

namespace {

void SetItemUtf8(CWnd& dialog, int itemId, const DString& text)
{
    // The logic's texts are UTF-8; the controls take wide strings.
    dialog.SetDlgItemText(itemId, DWString(text.str()).str());
}

// The elevation shield on a push button.
void SetShield(CWnd& dialog, int itemId)
{
    // A TRUE lParam shows the shield on the button.
    dialog.SendDlgItemMessage(itemId, BCM_SETSHIELD, 0, TRUE);
}

} // namespace

// Logic keeps only a reference to this dialog; its overrides use the window handle once the window
// exists.
CDiagnosticsDlg::CDiagnosticsDlg(CWnd* parent) : CDialog(IDD_OPTDLG_DIAGNOSTICS, parent), logic_(*this) {}

CDiagnosticsDlg::~CDiagnosticsDlg() = default;

void CDiagnosticsDlg::DoDataExchange(CDataExchange* exchange)
{
    DDX_Control(exchange, IDC_OPTDLG_PLUGIN_STATUS, m_pluginStatus);
    DDX_Control(exchange, IDC_OPTDLG_ARCHIVE_PATH, m_archivePath);
}

BOOL CDiagnosticsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Initialise runs first because it sets the fields the check boxes are read from.
    logic_.Initialise();
    CheckDlgButton(IDC_OPTDLG_LOGGING, logic_.loggingChecked ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_OPTDLG_IGNORE_CERT_ERRORS, logic_.ignoreCertificateErrorsChecked ? BST_CHECKED : BST_UNCHECKED);
    SetShield(*this, IDC_OPTDLG_DISABLE_PLUGIN);
    SetShield(*this, IDC_OPTDLG_ENABLE_PLUGIN);
    // SetTimer returns zero on failure, which OnDestroy then skips.
    m_timerId = SetTimer(DiagnosticsDialogLogic::kRefreshTimerId, DiagnosticsDialogLogic::kRefreshMilliseconds);
    ShowFields();
    return TRUE;
}

void CDiagnosticsDlg::ShowFields()
{
    m_pluginStatus.SetWindowText(DWString(logic_.pluginStatusLine.str()).str());
    m_archivePath.SetWindowText(DWString(logic_.archiveText.str()).str());
    SetItemUtf8(*this, IDC_OPTDLG_STATUS, logic_.statusText);
    SetItemUtf8(*this, IDC_OPTDLG_VIEWER, logic_.viewerText);
    SetItemUtf8(*this, IDC_OPTDLG_VERSION, logic_.versionText);
}

void CDiagnosticsDlg::OnTimer(UINT_PTR timerId)
{
    // Ticks from any other timer are ignored.
    if (timerId != DiagnosticsDialogLogic::kRefreshTimerId)
        return;
    logic_.OnTimer();
    ShowFields();
}

void CDiagnosticsDlg::OnDestroy()
{
    if (m_timerId)
        KillTimer(m_timerId);
    m_timerId = 0;
}

BOOL CDiagnosticsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Only button clicks are handled here; other notifications go to the base class.
    if (HIWORD(wParam) != BN_CLICKED)
        return CDialog::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_OPTDLG_ENABLE_PLUGIN:
        // ShowFields is not called here; the next timer tick shows the new status.
        logic_.OnEnable();
        return TRUE;
    case IDC_OPTDLG_DISABLE_PLUGIN:
        logic_.OnDisable();
        ShowFields();
        return TRUE;
    case IDC_OPTDLG_LOGGING:
        logic_.OnLoggingSwitch(IsDlgButtonChecked(IDC_OPTDLG_LOGGING) == BST_CHECKED);
        // The box is set from the field, which undoes the click when the write failed.
        CheckDlgButton(IDC_OPTDLG_LOGGING, logic_.loggingChecked ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    case IDC_OPTDLG_IGNORE_CERT_ERRORS:
        logic_.OnCertificateErrorSwitch(IsDlgButtonChecked(IDC_OPTDLG_IGNORE_CERT_ERRORS) == BST_CHECKED);
        CheckDlgButton(IDC_OPTDLG_IGNORE_CERT_ERRORS, logic_.ignoreCertificateErrorsChecked ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    case IDC_OPTDLG_ZIP_LOGS:
        logic_.OnZip();
        ShowFields();
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void CDiagnosticsDlg::Logic::ShowDownloadDialog()
{
    CDownloadHighlighterDlg download;
    download.DoModal();
}

void CDiagnosticsDlg::Logic::OpenArchive(const DString& zipPath)
{
    const DWString path(zipPath.str());
    SHELLEXECUTEINFOW info {};
    info.cbSize = sizeof(info);
    // No box of the shell's own: a failure goes to the log.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.hwnd = dialog_.m_hWnd;
    info.lpVerb = L"open";
    info.lpFile = path.str();
    info.nShow = SW_SHOW;
    if (!ShellExecuteExW(&info))
        DebugLogError("Unable to open the diagnostics archive", zipPath.str(), nullptr);
}

void CDiagnosticsDlg::Logic::ReportWriteFailure(const DString& message)
{
    ShowErrorMessage(CErrorMessage(DWString(message.str()).str()), &dialog_);
}
