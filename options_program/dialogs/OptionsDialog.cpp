/*
 * Binds OptionsDialogLogic to the window. Opening runs the logic's Initialise and shows its
 * fields. OK first takes the edited controls into the logic and ends the dialog only when the
 * logic has saved. The nested Logic supplies the outside effects: the update check through a
 * process-wide runner, the diagnostics dialog over this window, and an error box for a failed
 * write.
 */
#include "OptionsDialog.h"

#include "DiagnosticsDlg.h"
#include "DialogControls.h"
#include "ErrorMessage.h"
#include "MessageBoxes.h"
#include "OptionsDialogIds.h"

namespace {

// Shared by every options dialog; RunUpdateCheck does nothing while it is null.
COptionsDialog::UpdateCheckRunner g_updateCheckRunner = nullptr;

// Indexed by OptionsDialogLogic::Policy, so the order must match the enum's values 0, 1 and 2.
const int kPolicyButtons[] = {IDC_OPTDLG_LOCAL_ONLY, IDC_OPTDLG_SAME_SITE, IDC_OPTDLG_SAME_DOMAIN};

void SetItemUtf8(CWnd& dialog, int itemId, const DString& text)
{
    dialog.SetDlgItemText(itemId, DWString(text.str()).str());
}

} // namespace

COptionsDialog::COptionsDialog(CWnd* parent) : CDialog(IDD_OPTDLG_OPTIONS, parent), logic_(*this) {}

COptionsDialog::~COptionsDialog() = default;

void COptionsDialog::SetUpdateCheckRunner(UpdateCheckRunner runner)
{
    g_updateCheckRunner = runner;
}

void COptionsDialog::DoDataExchange(CDataExchange* exchange)
{
    DDX_Control(exchange, IDC_OPTDLG_VERIFY_SERVERS, m_verifyServers);
    DDX_Control(exchange, IDC_OPTDLG_TRUSTED_SITES, m_trustedSites);
    DDX_Control(exchange, IDC_OPTDLG_LOCAL_ONLY, m_policyRadio);
}

BOOL COptionsDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    logic_.Initialise();
    ShowStatusFields();
    ShowEditedFields();
    return TRUE;
}

void COptionsDialog::ShowStatusFields()
{
    SetItemUtf8(*this, IDC_OPTDLG_STATUS, logic_.statusText);
    SetItemUtf8(*this, IDC_OPTDLG_VIEWER, logic_.viewerText);
    SetItemUtf8(*this, IDC_OPTDLG_VERSION, logic_.versionText);
    EnableDlgItem(this, IDC_OPTDLG_REINSTALL, logic_.reinstallEnabled);
}

void COptionsDialog::ShowEditedFields()
{
    m_trustedSites.SetWindowText(logic_.trustedSites.str());
    // The policy picks its button: kSameWebSite (1) checks IDC_OPTDLG_SAME_SITE and unchecks the
    // other two in the range.
    CheckRadioButton(m_hWnd, IDC_OPTDLG_LOCAL_ONLY, IDC_OPTDLG_SAME_DOMAIN, kPolicyButtons[logic_.policy]);
    m_verifyServers.SetCheck(logic_.verifyServers ? BST_CHECKED : BST_UNCHECKED);
}

void COptionsDialog::TakeEditedFields()
{
    // Local only is the default when no button is checked. Otherwise the last checked button in
    // the loop wins, so a checked second button gives kSameWebSite.
    logic_.policy = OptionsDialogLogic::kLocalProgramsOnly;
    for (int i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(kPolicyButtons[i]) == BST_CHECKED)
            logic_.policy = static_cast<OptionsDialogLogic::Policy>(i);
    CString sites;
    m_trustedSites.GetWindowText(sites);
    logic_.trustedSites = static_cast<const wchar_t*>(sites);
    logic_.verifyServers = m_verifyServers.GetCheck() == BST_CHECKED;
}

void COptionsDialog::OnOK()
{
    TakeEditedFields();
    if (logic_.OnOK())
        EndDialog(IDOK);
}

BOOL COptionsDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_OPTDLG_HELP:
            logic_.OnHelp();
            return TRUE;
        case IDC_OPTDLG_CHECK_UPDATES:
            logic_.OnCheckForUpdates();
            return TRUE;
        case IDC_OPTDLG_DIAGNOSTICS:
            logic_.OnDiagnostics();
            // The logic re-read the status after the diagnostics dialog, so the status controls
            // are filled again; the edited fields stay as the user left them.
            ShowStatusFields();
            return TRUE;
        case IDC_OPTDLG_REINSTALL:
            logic_.OnReinstall();
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void COptionsDialog::Logic::RunUpdateCheck()
{
    if (g_updateCheckRunner)
        g_updateCheckRunner(&dialog_);
}

void COptionsDialog::Logic::RunDiagnostics()
{
    CDiagnosticsDlg diagnostics(&dialog_);
    diagnostics.logic().optionsKeyPath = optionsKeyPath;
    diagnostics.logic().statusKeyPath = statusKeyPath;
    diagnostics.DoModal();
}

void COptionsDialog::Logic::ReportWriteFailure(const DString& message)
{
    ShowErrorMessage(CErrorMessage(DWString(message.str()).str()), &dialog_);
}
