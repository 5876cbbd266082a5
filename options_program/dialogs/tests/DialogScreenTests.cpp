#include "DiagnosticsDlg.h"
#include "DownloadHighlighterDlg.h"
#include "OptionsDialog.h"
#include "OptionsDialogIds.h"

#include "DialogTestKeys.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

const UINT_PTR kPhotoTimer = 0x5107;

// A dialog that, once shown, is photographed into the build's screenshot folder and then handed
// to act (which closes it).
template <class Dialog>
class Photographed : public Dialog {
public:
    std::string pictureName;
    std::function<void(Photographed&)> act;
    bool saved = false;
    WindowPicture picture;

    void Click(int itemId) { this->GetDlgItem(itemId)->SendMessage(BM_CLICK); }
    void Command(int itemId) { this->SendMessage(WM_COMMAND, MAKEWPARAM(itemId, BN_CLICKED), 0); }

protected:
    BOOL OnInitDialog() override
    {
        const BOOL focus = Dialog::OnInitDialog();
        this->SetTimer(kPhotoTimer, 400);
        return focus;
    }
    void OnTimer(UINT_PTR timerId) override
    {
        if (timerId != kPhotoTimer) {
            Dialog::OnTimer(timerId);
            return;
        }
        this->KillTimer(kPhotoTimer);
        saved = SaveWindowPicture(this->m_hWnd, pictureName, &picture);
        act(*this);
    }
};

struct Keys {
    DialogTestKeys status;
    ThrowawayKey options;

    template <class Logic>
    void Apply(Logic& logic)
    {
        logic.optionsKeyPath = options.path().c_str();
        logic.statusKeyPath = status.machine64.path().c_str();
    }
};

TEST(OptionsDialogOnScreen, OkSavesTheEditsAndCancelSavesNothing)
{
    Keys keys;
    {
        Photographed<COptionsDialog> dialog;
        keys.Apply(dialog.logic());
        dialog.pictureName = "options_dialog";
        dialog.act = [](Photographed<COptionsDialog>& shown) {
            EXPECT_FALSE(shown.GetDlgItem(IDC_OPTDLG_REINSTALL)->IsWindowEnabled());
            EXPECT_EQ(shown.IsDlgButtonChecked(IDC_OPTDLG_SAME_DOMAIN), BST_CHECKED);
            shown.SetDlgItemText(IDC_OPTDLG_TRUSTED_SITES, L"a.example; b.example");
            shown.Click(IDC_OPTDLG_LOCAL_ONLY);
            shown.Click(IDOK);
        };
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(dialog.saved);
        EXPECT_GT(dialog.picture.colourCount(), 8u);
    }
    EXPECT_EQ(DialogTestKeys::GetDword(keys.options, "AllowWebHighlighting"), 0u);
    EXPECT_EQ(DialogTestKeys::GetDword(keys.options, "AllowCrossDomainHighlighting"), 1u);

    Photographed<COptionsDialog> cancelled;
    keys.Apply(cancelled.logic());
    cancelled.pictureName = "options_dialog_again";
    cancelled.act = [](Photographed<COptionsDialog>& shown) {
        // The saved choice is shown again; Cancel leaves the registry as it is.
        EXPECT_EQ(shown.IsDlgButtonChecked(IDC_OPTDLG_LOCAL_ONLY), BST_CHECKED);
        shown.Click(IDC_OPTDLG_SAME_SITE);
        shown.Click(IDCANCEL);
    };
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(DialogTestKeys::GetDword(keys.options, "AllowWebHighlighting"), 0u);
}

TEST(DiagnosticsDialogOnScreen, SwitchesWriteAtOnceAndTheDialogClosesWithOkAndCancel)
{
    Keys keys;
    for (int closeWith : {IDOK, IDCANCEL}) {
        Photographed<CDiagnosticsDlg> dialog;
        keys.Apply(dialog.logic());
        dialog.pictureName = closeWith == IDOK ? "diagnostics_dialog" : "diagnostics_dialog_cancel";
        dialog.act = [closeWith](Photographed<CDiagnosticsDlg>& shown) {
            shown.Click(IDC_OPTDLG_IGNORE_CERT_ERRORS);
            shown.Command(closeWith);
        };
        EXPECT_EQ(dialog.DoModal(), closeWith);
        EXPECT_TRUE(dialog.saved);
        EXPECT_GT(dialog.picture.colourCount(), 8u);
        EXPECT_EQ(DialogTestKeys::GetDword(keys.options, "InternetSecurityFlags"), closeWith == IDOK ? 0x3100u : 0u);
    }
}

TEST(DownloadDialogOnScreen, CloseAndEscapeEndIt)
{
    for (int closeWith : {IDCANCEL, IDOK}) {
        Photographed<CDownloadHighlighterDlg> dialog;
        dialog.pictureName = closeWith == IDCANCEL ? "download_dialog" : "download_dialog_ok";
        dialog.act = [closeWith](Photographed<CDownloadHighlighterDlg>& shown) {
            if (closeWith == IDCANCEL)
                shown.Click(IDCANCEL);
            else
                shown.Command(IDOK);
        };
        EXPECT_EQ(dialog.DoModal(), closeWith);
        EXPECT_TRUE(dialog.saved);
        EXPECT_GT(dialog.picture.colourCount(), 8u);
    }
}

} // namespace
