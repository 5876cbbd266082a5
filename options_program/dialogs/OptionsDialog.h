#pragma once
// COptionsDialog: the options program's main window when it starts without a switch. It edits
// the plug-in's highlighting policy and trusted sites, shows whether highlighting works, and
// leads to the update check, the diagnostics dialog, the help file and a reinstall. The work is
// OptionsDialogLogic's; this class moves it to and from the controls.

#include "CControls.h"
#include "CDialog.h"
#include "OptionsDialogLogic.h"

class COptionsDialog : public CDialog {
public:
    // Runs the update check dialog modally over parent; the program sets it at start-up.
    using UpdateCheckRunner = void (*)(CWnd* parent);

    explicit COptionsDialog(CWnd* parent = nullptr);
    ~COptionsDialog() override;

    static void SetUpdateCheckRunner(UpdateCheckRunner runner);
    OptionsDialogLogic& logic() { return logic_; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    // Saves; a failed write keeps the dialog open after the user was told.
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    class Logic : public OptionsDialogLogic {
    public:
        explicit Logic(COptionsDialog& dialog) : dialog_(dialog) {}

    protected:
        void RunUpdateCheck() override;
        void RunDiagnostics() override;
        void ReportWriteFailure(const DString& message) override;

    private:
        COptionsDialog& dialog_;
    };

    // The logic's fields into the controls, and the edited controls back.
    void ShowStatusFields();
    void ShowEditedFields();
    void TakeEditedFields();

    CButton m_verifyServers;
    CEdit m_trustedSites;
    CButton m_policyRadio;
    Logic logic_;
};
