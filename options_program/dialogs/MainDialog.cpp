/*
 * Runs the main dialog and its About box. Initialisation adds the About entry to the system menu
 * and sets the icons. OnMessage routes system commands, painting and drag-icon queries to the
 * helpers. The automation proxy and the dialog point at each other: BindAutomationProxy sets the
 * dialog's pointer, and the destructor clears the proxy's. While that pointer is set, OK, Cancel
 * and Close only hide the window, through mayEnd.
 */
#include "MainDialog.h"

#include "AutomationProxy.h"
#include "MainDialogRules.h"
#include "UpdateAboutDialogIds.h"

#include <string>

namespace {

std::wstring LoadResourceText(UINT id)
{
    const wchar_t* text = nullptr;
    // With a zero buffer size, LoadStringW stores a pointer to the resource's own text and returns
    // its length. That text need not end in a null, so the copy is bounded by the length; a
    // missing string gives an empty result.
    const int length = LoadStringW(AfxGetResourceHandle(), id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 && text ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

} // namespace

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX)
{
}

Ckrvhitlume_cfgDlg::Ckrvhitlume_cfgDlg(CWnd* pParent) : CDialog(IDD_KRVHITLUME_CFG_DIALOG, pParent)
{
    m_hIcon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME));
}

Ckrvhitlume_cfgDlg* Ckrvhitlume_cfgDlg::BindAutomationProxy(CWnd* window, Ckrvhitlume_cfgDlgAutoProxy* proxy)
{
    auto* dialog = dynamic_cast<Ckrvhitlume_cfgDlg*>(window);
    if (dialog)
        dialog->m_pAutoProxy = proxy;
    return dialog;
}

Ckrvhitlume_cfgDlg::~Ckrvhitlume_cfgDlg()
{
    // Without this, the proxy would keep a pointer to a destroyed dialog.
    if (m_pAutoProxy)
        m_pAutoProxy->m_pDialog = nullptr;
}

BOOL Ckrvhitlume_cfgDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    static_assert(IDM_ABOUTBOX == kAboutBoxCommand, "one About command");
    const std::wstring aboutText = LoadResourceText(IDS_ABOUTBOX);
    if (HMENU systemMenu = GetSystemMenu(m_hWnd, FALSE)) {
        if (!aboutText.empty()) {
            AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
            AppendMenuW(systemMenu, MF_STRING, IDM_ABOUTBOX, aboutText.c_str());
        }
    }
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    return TRUE;
}

bool Ckrvhitlume_cfgDlg::mayEnd()
{
    if (ClosingWithProxy(m_pAutoProxy != nullptr) == MainDialogClosing::EndDialog)
        return true;
    ShowWindow(SW_HIDE);
    return false;
}

void Ckrvhitlume_cfgDlg::OnOK()
{
    if (mayEnd())
        CDialog::OnOK();
}

void Ckrvhitlume_cfgDlg::OnCancel()
{
    if (mayEnd())
        CDialog::OnCancel();
}

void Ckrvhitlume_cfgDlg::OnClose()
{
    if (mayEnd())
        CDialog::OnClose();
}

BOOL Ckrvhitlume_cfgDlg::OnSysCommand(UINT command)
{
    if (!IsAboutBoxCommand(command))
        return FALSE;
    CAboutDlg about;
    about.DoModal();
    return TRUE;
}

BOOL Ckrvhitlume_cfgDlg::OnPaint()
{
    if (!IsIconic(m_hWnd))
        return FALSE;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    const int iconWidth = GetSystemMetrics(SM_CXICON);
    const int iconHeight = GetSystemMetrics(SM_CYICON);
    RECT client;
    GetClientRect(&client);
    // The icon is centred with rounding up: a 100-pixel-wide client and a 32-pixel icon give (100
    // - 32 + 1) / 2 = 34.
    DrawIcon(dc, (client.right - client.left - iconWidth + 1) / 2, (client.bottom - client.top - iconHeight + 1) / 2, m_hIcon);
    EndPaint(m_hWnd, &paint);
    return TRUE;
}

BOOL Ckrvhitlume_cfgDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_SYSCOMMAND:
        // A wParam of 0x0013, for example, lies in 16 to 31 and opens the About box; other
        // commands fall through to the base.
        if (OnSysCommand(static_cast<UINT>(wParam))) {
            result = 0;
            return TRUE;
        }
        break;
    case WM_PAINT:
        if (OnPaint()) {
            result = 0;
            return TRUE;
        }
        break;
    case WM_QUERYDRAGICON:
        result = reinterpret_cast<LRESULT>(OnQueryDragIcon());
        return TRUE;
    default:
        break;
    }
    return CDialog::OnMessage(message, wParam, lParam, result);
}
