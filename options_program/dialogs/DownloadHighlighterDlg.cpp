/*
 * Shows the download dialog's link and hands its clicks to DownloadDialogLogic. The link control
 * class is registered in the constructor, the link text is set in OnInitDialog, and clicks and
 * Enter on the link are caught in OnMessage.
 */
#include "DownloadHighlighterDlg.h"

#include "DWString.h"
#include "OptionsDialogIds.h"

#include <commctrl.h>

CDownloadHighlighterDlg::CDownloadHighlighterDlg() : CDialog(IDD_OPTDLG_DOWNLOAD, nullptr)
{
    // The link control's class.
    INITCOMMONCONTROLSEX classes {sizeof(classes), ICC_LINK_CLASS};
    // Registered before the dialog is created so its link control can be made.
    InitCommonControlsEx(&classes);
}

CDownloadHighlighterDlg::~CDownloadHighlighterDlg() = default;

BOOL CDownloadHighlighterDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The anchor makes the whole text one clickable link.
    DString link("<a>");
    link << logic_.linkText << "</a>";
    SetDlgItemText(IDC_OPTDLG_DOWNLOAD_LINK, DWString(link.str()).str());
    return TRUE;
}

BOOL CDownloadHighlighterDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NOTIFY) {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->idFrom == IDC_OPTDLG_DOWNLOAD_LINK && (header->code == NM_CLICK || header->code == NM_RETURN)) {
            logic_.OnLinkClicked();
            // The notification is handled here and does not reach the base class.
            result = 0;
            return TRUE;
        }
    }
    return CDialog::OnMessage(message, wParam, lParam, result);
}
