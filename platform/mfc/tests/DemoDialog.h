#pragma once
// The test dialog: a name, a choice, a list, a check box and an Apply button; OK takes the name
// into its member, Apply counts its presses.

#include "CControls.h"
#include "CDialog.h"
#include "DialogTestIds.h"

#include <functional>

class DemoDialog : public CDialog {
public:
    DemoDialog() : CDialog(IDD_DEMO_DIALOG) {}

    CString name = L"initial";
    CComboBox choice;
    CListBox list;
    CProgressCtrl progress;
    int applyPresses = 0;
    int timerTicks = 0;
    bool initialised = false;
    // Run at the first tick of timer 7 (started when set before the dialog opens).
    std::function<void(DemoDialog&)> onFirstTick;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        initialised = true;
        choice.AddString(L"First");
        choice.AddString(L"Second");
        choice.SetCurSel(1);
        list.AddString(L"alpha");
        list.AddString(L"beta");
        progress.SetRange32(0, 10);
        progress.SetPos(4);
        if (onFirstTick)
            SetTimer(7, 50);
        return TRUE;
    }
    void DoDataExchange(CDataExchange* exchange) override
    {
        DDX_Control(exchange, IDC_DEMO_CHOICE, choice);
        DDX_Control(exchange, IDC_DEMO_LIST, list);
        DDX_Control(exchange, IDC_DEMO_PROGRESS, progress);
        DDX_Text(exchange, IDC_DEMO_NAME, name);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == IDC_DEMO_APPLY && HIWORD(wParam) == BN_CLICKED) {
            ++applyPresses;
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
    void OnTimer(UINT_PTR timerId) override
    {
        if (timerId != 7)
            return;
        if (++timerTicks == 1 && onFirstTick)
            onFirstTick(*this);
    }
};
