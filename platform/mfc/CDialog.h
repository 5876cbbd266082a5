#pragma once
// CDialog: a dialog from a template resource, modal (DoModal) or modeless (Create), whose
// messages reach virtual members. A subclass overrides the handlers it needs; for any other
// message it overrides OnMessage and hands what it does not handle to the base.
//
// While the window exists the dialog is its permanent object (CWnd::FromHandle answers it).

#include "CWnd.h"

// Moves values between a dialog's controls and its members (UpdateData).
class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

    CWnd* m_pDlgWnd;
    // TRUE: controls to members; FALSE: members to controls.
    BOOL m_bSaveAndValidate;
};

// The item's text and a CString member.
void DDX_Text(CDataExchange* exchange, int itemId, CString& value);
// Makes control the permanent object of the item (once).
void DDX_Control(CDataExchange* exchange, int itemId, CWnd& control);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog modally; the value given to EndDialog, or -1 when it could not be made.
    virtual INT_PTR DoModal();
    // Makes the dialog modeless (shown when its template says WS_VISIBLE); FALSE on failure.
    BOOL Create(UINT templateId = 0, CWnd* parent = nullptr);
    // Ends a modal dialog with the value; destroys a modeless one.
    void EndDialog(int result);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    bool IsModal() const { return modal_; }
    UINT GetTemplateId() const { return templateId_; }

protected:
    // TRUE: the system sets the focus to the first control.
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange*) {}
    // IDOK: takes the data (UpdateData) and ends the dialog with IDOK.
    virtual void OnOK();
    // IDCANCEL (also Esc and the close box): ends the dialog with IDCANCEL.
    virtual void OnCancel();
    // WM_CLOSE: OnCancel.
    virtual void OnClose();
    // WM_COMMAND: IDOK and IDCANCEL go to OnOK and OnCancel; TRUE when handled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual void OnTimer(UINT_PTR) {}
    virtual void OnDestroy() {}
    // Every message; TRUE when handled, with result the message's answer. The base
    // dispatches WM_COMMAND, WM_TIMER, WM_CLOSE and WM_DESTROY to the members above.
    virtual BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    UINT templateId_;
    CWnd* parent_;
    bool modal_ = false;
};
