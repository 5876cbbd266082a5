/*
 * Hosts the highlighting test. The dialog privately implements IBrowserNavigation and hands itself
 * to test_, so test_.Go ends in Navigate, which forwards to the embedded browser control.
 * OnInitDialog swaps the template's placeholder for the browser, connects the event sink and seeds
 * the address box. OnDestroy disconnects the sink before the base teardown.
 */
#include "HighlightingTestDlg.h"

#include "UpdateAboutDialogIds.h"

CHighlightingTestDlg::CHighlightingTestDlg(CWnd* pParent)
    : CDialog(IDD_HIGHLIGHTING_TEST, pParent), test_(*this)
{
}

CHighlightingTestDlg::~CHighlightingTestDlg() = default;

void CHighlightingTestDlg::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_TEST_ADDRESS, m_address);
}

BOOL CHighlightingTestDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The browser takes the place of its frame in the template.
    if (CWnd* frame = GetDlgItem(IDC_TEST_BROWSER)) {
        RECT rect;
        frame->GetWindowRect(&rect);
        // GetWindowRect gives screen coordinates; mapping the rect's two corner points turns them
        // into the dialog's client coordinates, which Create expects.
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        frame->DestroyWindow();
        if (m_browser.Create(WS_VISIBLE | WS_BORDER | WS_TABSTOP, rect, this, IDC_TEST_BROWSER)) {
            IDispatch* control = m_browser.GetControlDispatch();
            m_browserEvents.Connect(control);
            if (control)
                control->Release();
        }
    }
    // m_startUrl has to be set before DoModal; it is copied into test_ because test_ is what the
    // address box reads.
    test_.startUrl = m_startUrl.GetString();
    m_address.SetWindowText(test_.InitialAddress().c_str());
    return TRUE;
}

BOOL CHighlightingTestDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_TEST_GO && HIWORD(wParam) == BN_CLICKED) {
        OnGo();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CHighlightingTestDlg::OnDestroy()
{
    m_browserEvents.Disconnect();
    CDialog::OnDestroy();
}

void CHighlightingTestDlg::OnGo()
{
    CString address;
    m_address.GetWindowText(address);
    test_.Go(address.GetString());
}

HRESULT CHighlightingTestDlg::Navigate(const wchar_t* url)
{
    return m_browser.Navigate(url);
}
