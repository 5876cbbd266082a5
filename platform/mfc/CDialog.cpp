/*
 * Runs dialog templates through one static dialog procedure. That procedure finds the CDialog
 * stored in the window's DWLP_USER slot and hands each message to OnMessage, which routes
 * commands, timers, close and destroy to virtual handlers. Values move between controls and
 * members through UpdateData and DoDataExchange. The modal_ flag, set by DoModal and cleared by
 * Create, decides how EndDialog closes the window and whether the destructor destroys it.
 */
#include "CDialog.h"

void DDX_Text(CDataExchange* exchange, int itemId, CString& value)
{
    if (exchange->m_bSaveAndValidate)
        exchange->m_pDlgWnd->GetDlgItemText(itemId, value);
    else
        exchange->m_pDlgWnd->SetDlgItemText(itemId, value);
}

void DDX_Control(CDataExchange* exchange, int itemId, CWnd& control)
{
    // An attached control is left as it is, so repeated UpdateData calls attach it only once.
    if (!control.m_hWnd)
        control.Attach(::GetDlgItem(exchange->m_pDlgWnd->m_hWnd, itemId));
}

CDialog::CDialog(UINT templateId, CWnd* parent) : templateId_(templateId), parent_(parent) {}

CDialog::~CDialog()
{
    // Only a modeless window is destroyed here, since a modal one lives inside DoModal's
    // DialogBoxParamW call.
    if (m_hWnd && !modal_)
        DestroyWindow();
}

INT_PTR CDialog::DoModal()
{
    // A dialog that already has a window cannot run again; -1 matches DialogBoxParamW's own
    // failure answer.
    if (m_hWnd)
        return -1;
    modal_ = true;
    const INT_PTR result = ::DialogBoxParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(templateId_),
        parent_ ? parent_->m_hWnd : nullptr, DialogProc, reinterpret_cast<LPARAM>(this));
    // Cleared once the modal loop returns, so the object is treated as modeless afterwards.
    modal_ = false;
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    if (m_hWnd)
        return FALSE;
    // Zero arguments keep the template and parent given to the constructor.
    if (templateId)
        templateId_ = templateId;
    if (parent)
        parent_ = parent;
    modal_ = false;
    return ::CreateDialogParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(templateId_),
        parent_ ? parent_->m_hWnd : nullptr, DialogProc, reinterpret_cast<LPARAM>(this)) != nullptr;
}

void CDialog::EndDialog(int result)
{
    if (modal_)
        ::EndDialog(m_hWnd, result);
    else
        DestroyWindow();
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    if (!m_hWnd)
        return FALSE;
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    // Fills the controls from the members before the dialog is shown.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // UpdateData fails only when there is no window, so whenever the window exists the dialog ends
    // with IDOK.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnClose()
{
    OnCancel();
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM)
{
    switch (LOWORD(wParam)) {
    case IDOK:
        OnOK();
        return TRUE;
    case IDCANCEL:
        OnCancel();
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    switch (message) {
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    case WM_TIMER:
        OnTimer(wParam);
        return TRUE;
    case WM_CLOSE:
        OnClose();
        return TRUE;
    case WM_DESTROY:
        OnDestroy();
        // FALSE lets the system's default handling of WM_DESTROY still run after OnDestroy.
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<CDialog*>(lParam);
        ::SetWindowLongPtrW(window, DWLP_USER, lParam);
        // The object is stored in DWLP_USER before Attach and OnInitDialog, so messages sent
        // during initialization find it.
        if (!dialog->Attach(window))
            return FALSE;
        // OnInitDialog's answer is returned as is, and TRUE lets the system set the focus.
        return dialog->OnInitDialog();
    }
    auto* dialog = reinterpret_cast<CDialog*>(::GetWindowLongPtrW(window, DWLP_USER));
    // Messages sent before WM_INITDIALOG, such as WM_SETFONT, find no object and get default
    // handling.
    if (!dialog)
        return FALSE;
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, DWLP_USER, 0);
        // The slot is cleared and the object drops the handle on the window's last message, so the
        // destructor no longer sees a window.
        dialog->forgetWindow();
        return FALSE;
    }
    LRESULT result = 0;
    const BOOL handled = dialog->OnMessage(message, wParam, lParam, result);
    // This runs after OnMessage, so OnDestroy still sees the child window objects.
    if (message == WM_DESTROY)
        dialog->forgetChildWindows();
    if (!handled)
        return FALSE;
    // Messages that answer through the procedure's own return value.
    switch (message) {
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC: case WM_COMPAREITEM:
    case WM_VKEYTOITEM: case WM_CHARTOITEM: case WM_QUERYDRAGICON:
        return static_cast<INT_PTR>(result);
    default:
        ::SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
        return TRUE;
    }
}
