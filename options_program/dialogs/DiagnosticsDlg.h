#pragma once
// CDiagnosticsDlg: enables and disables the plug-in, switches the plug-in's logging and its
// tolerance of certificate errors, shows the plug-in's status (refreshed every 200 ms) and packs
// the diagnostic logs for support. The work is DiagnosticsDialogLogic's; this class moves it to
// and from the controls. There is no OK or Cancel: closing the window ends the dialog.

#include "CControls.h"
#include "CDialog.h"
#include "DiagnosticsDialogLogic.h"

class CDiagnosticsDlg : public CDialog {
public:
    explicit CDiagnosticsDlg(CWnd* parent = nullptr);
    ~CDiagnosticsDlg() override;

    DiagnosticsDialogLogic& logic() { return logic_; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR timerId) override;
    void OnDestroy() override;

private:
    class Logic : public DiagnosticsDialogLogic {
    public:
        explicit Logic(CDiagnosticsDlg& dialog) : dialog_(dialog) {}

    protected:
        void ShowDownloadDialog() override;
        void OpenArchive(const DString& zipPath) override;
        void ReportWriteFailure(const DString& message) override;

    private:
        CDiagnosticsDlg& dialog_;
    };

    void ShowFields();

    UINT_PTR m_timerId = 0;
    Logic logic_;
    CStatic m_pluginStatus;
    CEdit m_archivePath;
};
