#pragma once
// CHighlightingTestDlg: the "Highlighting Test" dialog: an address box, Go, and the system's web
// browser control showing the address. "/testdlg" shows it; Esc or the close box end it.

#include "BrowserEventsSink.h"
#include "CControls.h"
#include "CDialog.h"
#include "CString.h"
#include "DlgBrowser.h"
#include "HighlightingTest.h"

class CHighlightingTestDlg : public CDialog, private IBrowserNavigation {
public:
    explicit CHighlightingTestDlg(CWnd* pParent = nullptr);
    ~CHighlightingTestDlg() override;

    CDlgBrowser m_browser;
    CEdit m_address;
    // Shown in the address box when the dialog opens; empty unless the creator sets it.
    CString m_startUrl;
    // Connected to the browser's events while the window stands.
    CBrowserEventsSink m_browserEvents;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    // Go: the address box's text to the browser.
    void OnGo();

private:
    HRESULT Navigate(const wchar_t* url) override;

    CHighlightingTest test_;
};
