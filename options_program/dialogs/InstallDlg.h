#pragma once
// CInstallDlg: the modal dialog through which the plug-in package is upgraded or uninstalled. It
// shows the installed versions and the installer's progress, starts the installer's jobs from
// its buttons and polls the installer every 200 ms. With autoUpgrade the upgrade starts as soon
// as the dialog opens and the dialog closes itself when the job ends. While a job runs the
// dialog does not close: Close, OK (Enter) and Cancel (Esc) hide it, and it closes when the job
// ends.

#include "CControls.h"
#include "CDialog.h"
#include "DString.h"
#include "InstallDlgIds.h"
#include "InstallerCalls.h"

class CInstallDlg : public CDialog {
public:
    static constexpr UINT_PTR kRefreshTimer = 2;
    static constexpr UINT kRefreshMilliseconds = 200;

    explicit CInstallDlg(InstallerCalls& installer);

    void SetAutoUpgrade(bool on = true) { autoUpgrade = on; }
    // The automatic upgrade asks msiexec for its basic interface only.
    void SetBasicUiArguments() { extraArguments = "/qb"; }

    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR timerId) override;
    void OnClose() override;
    void OnOK() override;
    void OnCancel() override;
    void OnUpgrade();
    void OnUninstall();
    // Installed versions and the buttons as the installer allows now.
    void RefreshButtons();

    UINT_PTR timerId = 0;
    bool closeWhenDone = false;
    bool autoUpgrade = false;
    // Further msiexec arguments for the automatic upgrade.
    DString extraArguments;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // While a job runs: hide and close when it ends. False when no job runs.
    bool holdBackWhileBusy(const char* logLine);

    InstallerCalls& installer_;
    CEdit installedVersions_;
    CEdit status_;
};
