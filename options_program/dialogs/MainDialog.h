#pragma once
// Ckrvhitlume_cfgDlg: the main window of the dialog-application kind: the program's icon, an About
// entry in its system menu and a hook for the automation proxy (while one is attached, closing
// only hides the window). CAboutDlg: the About box it opens.

#include "CDialog.h"

class Ckrvhitlume_cfgDlgAutoProxy;

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};

class Ckrvhitlume_cfgDlg : public CDialog {
public:
    explicit Ckrvhitlume_cfgDlg(CWnd* pParent = nullptr);
    // Clears an attached proxy's pointer to this dialog.
    ~Ckrvhitlume_cfgDlg() override;

    // The automation proxy bound to this dialog; null when none is attached.
    Ckrvhitlume_cfgDlgAutoProxy* m_pAutoProxy = nullptr;

    // The proxy's binder (Ckrvhitlume_cfgDlgAutoProxy::SetMainDialogBinder): when window is this
    // kind of dialog, proxy is attached to it and the dialog answered; null otherwise.
    static Ckrvhitlume_cfgDlg* BindAutomationProxy(CWnd* window, Ckrvhitlume_cfgDlgAutoProxy* proxy);

protected:
    // The About entry (after a separator) in the system menu when its text loads; the big and
    // small icons.
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;
    BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // Commands 16 to 31 show the About box; FALSE leaves the others to the system.
    BOOL OnSysCommand(UINT command);
    // Minimised: the icon centred on its erased background; FALSE leaves painting to the system.
    BOOL OnPaint();
    HICON OnQueryDragIcon() const { return m_hIcon; }

    HICON m_hIcon = nullptr;

private:
    // False when the window was only hidden because a proxy is attached.
    bool mayEnd();
};
