// The upgrade dialog for real: its automatic upgrade over the build's packages, run by wine's
// msiexec with its basic interface, photographed when the job has ended.

#include "ChildProcess.h"
#include "DWString.h"
#include "InstallDlg.h"
#include "MsiInstaller.h"
#include "MsiInstallerCalls.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes its picture when the job has ended, before the dialog closes.
class PhotographedInstallDlg : public CInstallDlg {
public:
    PhotographedInstallDlg(InstallerCalls& calls, CMsiInstaller& installer) : CInstallDlg(calls), installer_(installer) {}

    void OnTimer(UINT_PTR timer) override
    {
        if (timer != kRefreshTimer || pictureTaken) {
            CInstallDlg::OnTimer(timer);
            return;
        }
        // Until the picture is taken no tick closes the dialog (the capture also runs the
        // message loop); the first tick that begins with the job ended takes it.
        const bool ended = !installer_.IsBusy();
        const bool closing = closeWhenDone;
        closeWhenDone = false;
        CInstallDlg::OnTimer(timer);
        if (ended) {
            pictureTaken = true;
            saved = SaveWindowPicture(m_hWnd, "upgrade_dialog", &picture);
            CString text;
            GetDlgItemText(IDC_INSTALL_STATUS, text);
            statusShown = text.GetString();
            GetDlgItemText(IDC_INSTALLED_VERSIONS, text);
            versionsShown = text.GetString();
            upgradeEnabled = ::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_UPGRADE)) != FALSE;
            uninstallEnabled = ::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_UNINSTALL)) != FALSE;
        }
        closeWhenDone = closing;
    }

    bool pictureTaken = false;
    bool saved = false;
    WindowPicture picture;
    std::wstring statusShown;
    std::wstring versionsShown;
    bool upgradeEnabled = false;
    bool uninstallEnabled = false;

private:
    CMsiInstaller& installer_;
};

TEST(UpgradeDialogOnScreen, AutomaticUpgradeInstallsThePackageAndCloses)
{
    CMsiInstaller(L"").UninstallAll();
    CMsiInstaller installer(DWString(WinePath(KRV_PACKAGE_FOLDER).c_str()).str());
    MsiInstallerCalls calls(installer);
    PhotographedInstallDlg dialog(calls, installer);
    dialog.SetAutoUpgrade();
    dialog.SetBasicUiArguments();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_TRUE(dialog.pictureTaken);
    EXPECT_TRUE(dialog.saved);
    EXPECT_GT(dialog.picture.colourCount(), 8u);
    EXPECT_EQ(dialog.versionsShown, L"1.20.1053");
    EXPECT_NE(dialog.statusShown.find(L"Upgrading to newer version...\r\n"), std::wstring::npos);
    EXPECT_NE(dialog.statusShown.find(L"Installation complete.\r\n"), std::wstring::npos);
    EXPECT_TRUE(dialog.upgradeEnabled);
    EXPECT_TRUE(dialog.uninstallEnabled);
    EXPECT_STREQ(installer.installedVersionsText.get().str(), "1.20.1053");

    ASSERT_TRUE(installer.UninstallAll());
    EXPECT_STREQ(installer.installedVersionsText.get().str(), "Not installed");
}

} // namespace
