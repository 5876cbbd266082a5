/*
 * Entry points for two modal dialogs. The highlighting test gets its UTF-8 start URL as a wide
 * string and logs its result; the update check runs over parent.
 */
#include "ProgramDialogs.h"

#include "DWString.h"
#include "DebugLog.h"
#include "HighlightingTestDlg.h"
#include "UpdateDialog.h"

int RunHighlightingTestDialog(const std::string& startUrl)
{
    CHighlightingTestDlg dialog;
    dialog.m_startUrl = DWString::fromUtf8(startUrl.c_str()).str();
    const INT_PTR result = dialog.DoModal();
    DebugLog("Highlighting test dialog closed:", static_cast<int32>(result));
    return static_cast<int>(result);
}

void RunUpdateCheckDialog(CWnd* parent)
{
    CUpdateDialog dialog(parent);
    dialog.DoModal();
}
