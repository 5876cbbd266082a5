/*
 * Is the window side of the update check. OnInitDialog shows the installed plug-in version from
 * the registry status, starts the 200 ms timer and the CUpdateCheck download, and shows the first
 * status at once. Each tick polls the check and refreshes the status, the released version and Get
 * Update's state only when the check reports a change. Button clicks are passed to the check.
 */
#include "UpdateDialog.h"

#include "CWinApp.h"
#include "DebugLog.h"
#include "DialogControls.h"
#include "PluginRegistryStatus.h"
#include "UpdateAboutDialogIds.h"

namespace {

const wchar_t kDefaultUpdateSite[] = L"https://www.korvane.com";

} // namespace

// Falls back to the default site when there is no application or the setting is empty. Trailing
// slashes are stripped so the fixed path is appended after exactly one boundary: a site ending in
// "//" loses both slashes first.
DString PublishedVersionInfoUrl()
{
    CString site;
    if (CWinApp* app = AfxGetApp())
        site = app->GetProfileString(L"Settings", L"UpdateSite");
    DString url;
    url.assignWide(site.IsEmpty() ? kDefaultUpdateSite : site.GetString());
    while (url.lastChar() == '/')
        url.setLength(url.length() - 1);
    url << kPublishedVersionInfoPath;
    return url;
}

CUpdateDialog::CUpdateDialog(CWnd* pParent) : CDialog(IDD_UPDATE_DIALOG, pParent)
{
}

CUpdateDialog::~CUpdateDialog() = default;

BOOL CUpdateDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Get Update starts disabled until the check has a download address that passed its checks.
    EnableDlgItem(this, IDC_GET_UPDATE, FALSE);

    KrvHitlumePluginRegistryStatus status;
    status.Read(false);
    SetDlgItemText(IDC_INSTALLED_VERSION, status.Version.str());
    DString installed;
    // The registry status holds the version as wide text, while the check compares narrow text.
    installed.assignWide(status.Version.str());

    m_timerId = SetTimer(kTimerId, kTimerMs);
    // A sourceUrl set before the dialog opens (as tests do) is kept; only a blank one takes the
    // site setting.
    if (sourceUrl.isBlank())
        sourceUrl = PublishedVersionInfoUrl();
    check.Start(installed.str(), sourceUrl.str());
    // Shows the downloading text right away rather than waiting for the first tick.
    UpdateStatusText();
    return TRUE;
}

void CUpdateDialog::OnTimer(UINT_PTR timerId)
{
    // Ticks from any other timer are ignored.
    if (timerId != kTimerId)
        return;
    if (check.Poll())
        UpdateStatusText();
}

BOOL CUpdateDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_GET_UPDATE:
            OnGetUpdate();
            return TRUE;
        case IDC_VIEW_RELEASE_NOTES:
            OnViewReleaseNotes();
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CUpdateDialog::OnDestroy()
{
    // Only a timer that was set is killed. A download still running is cancelled by the check's
    // destructor, not here.
    if (m_timerId != 0)
        KillTimer(m_timerId);
    m_timerId = 0;
    CDialog::OnDestroy();
}

void CUpdateDialog::UpdateStatusText()
{
    SetDlgItemText(IDC_UPDATE_STATUS, check.StatusText().c_str());
    SetDlgItemText(IDC_RELEASED_VERSION, check.ReleasedVersionText().c_str());
    EnableDlgItem(this, IDC_GET_UPDATE, check.GetUpdateEnabled() ? TRUE : FALSE);
}

void CUpdateDialog::OnGetUpdate()
{
    check.GetUpdate();
}

void CUpdateDialog::OnViewReleaseNotes()
{
    check.ViewReleaseNotes();
}
