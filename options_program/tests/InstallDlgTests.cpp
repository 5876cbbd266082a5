#include "InstallDlg.h"

#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An installer whose states the test sets; a started job runs until the test ends it.
class FakeInstaller : public InstallerCalls {
public:
    void DetectInstalledProducts() override { ++detections; }
    bool IsBusy() const override { return busy; }
    bool CanUpgrade() const override { return !busy && packagePresent; }
    bool CanUninstall() const override { return !busy && installed != "Not installed"; }
    DString InstalledVersionsText() const override { return DString(installed.c_str()); }
    DString StatusText() const override { return DString(status.c_str()); }
    void SetExtraArguments(const char* text) override { extraArguments = text; }
    bool StartUpgrade() override { return start("Upgrading to newer version...\r\n"); }
    bool StartUninstall() override { return start("Uninstalling version 1.20.1053\r\n"); }

    void endJob(const char* lastLine)
    {
        status += lastLine;
        busy = false;
    }

    bool busy = false;
    bool packagePresent = true;
    std::string installed = "Not installed";
    std::string status;
    std::string extraArguments = "(unset)";
    int detections = 0;
    int jobsStarted = 0;
    int startsRefused = 0;

private:
    bool start(const char* firstLine)
    {
        if (busy) {
            ++startsRefused;
            return false;
        }
        ++jobsStarted;
        busy = true;
        status = firstLine;
        return true;
    }
};

// The real dialog made hidden from its template (modeless), driven by the test.
struct InstallDialog : ::testing::Test {
    void open()
    {
        ASSERT_TRUE(dialog.Create());
    }
    bool enabled(int itemId) const { return ::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, itemId)) != FALSE; }
    std::wstring text(int itemId) const
    {
        CString value;
        dialog.GetDlgItemText(itemId, value);
        return value.GetString();
    }
    // The dialog's own timer and posted messages run.
    void tick()
    {
        dialog.OnTimer(CInstallDlg::kRefreshTimer);
        PumpMessagesFor(20);
    }
    bool closed() const { return dialog.m_hWnd == nullptr; }

    FakeInstaller installer;
    CInstallDlg dialog {installer};
};

TEST_F(InstallDialog, OpensWithTheInstallersStateAndItsTimer)
{
    open();
    EXPECT_EQ(installer.detections, 1);
    EXPECT_EQ(dialog.timerId, CInstallDlg::kRefreshTimer);
    EXPECT_EQ(text(IDC_INSTALLED_VERSIONS), L"Not installed");
    EXPECT_FALSE(enabled(IDC_UNINSTALL));
    EXPECT_TRUE(enabled(IDC_UPGRADE));
    EXPECT_EQ(installer.jobsStarted, 0);
    EXPECT_FALSE(dialog.closeWhenDone);
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, L"Korvane Lumivex Upgrade");
}

TEST_F(InstallDialog, ButtonsFollowTheInstallerAtEachTick)
{
    installer.installed = "1.19.900 1.20.1053";
    installer.packagePresent = false;
    open();
    EXPECT_EQ(text(IDC_INSTALLED_VERSIONS), L"1.19.900 1.20.1053");
    EXPECT_TRUE(enabled(IDC_UNINSTALL));
    EXPECT_FALSE(enabled(IDC_UPGRADE));

    dialog.GetDlgItem(IDC_UNINSTALL)->SendMessage(BM_CLICK);
    EXPECT_EQ(installer.jobsStarted, 1);
    // A second press before the next tick is refused by the installer.
    dialog.GetDlgItem(IDC_UNINSTALL)->SendMessage(BM_CLICK);
    EXPECT_EQ(installer.jobsStarted, 1);
    EXPECT_EQ(installer.startsRefused, 1);
    tick();
    EXPECT_FALSE(enabled(IDC_UNINSTALL));
    EXPECT_FALSE(enabled(IDC_UPGRADE));
    EXPECT_EQ(text(IDC_INSTALL_STATUS), L"Uninstalling version 1.20.1053\r\n");

    installer.installed = "Not installed";
    installer.endJob("OK\r\n");
    tick();
    EXPECT_FALSE(enabled(IDC_UNINSTALL));
    EXPECT_EQ(text(IDC_INSTALLED_VERSIONS), L"Not installed");
    EXPECT_EQ(text(IDC_INSTALL_STATUS), L"Uninstalling version 1.20.1053\r\nOK\r\n");
    EXPECT_FALSE(closed());
}

TEST_F(InstallDialog, AutomaticUpgradeStartsAtOnceAndClosesWhenTheJobEnds)
{
    struct Case { bool basicUi; const char* arguments; };
    for (const Case& c : {Case {false, ""}, Case {true, "/qb"}}) {
        FakeInstaller fake;
        fake.packagePresent = false;
        fake.installed = "1.20.1053";
        CInstallDlg autoDialog(fake);
        autoDialog.SetAutoUpgrade();
        if (c.basicUi)
            autoDialog.SetBasicUiArguments();
        ASSERT_TRUE(autoDialog.Create());
        EXPECT_EQ(fake.extraArguments, c.arguments);
        EXPECT_EQ(fake.jobsStarted, 1);
        EXPECT_TRUE(autoDialog.closeWhenDone);
        autoDialog.OnTimer(CInstallDlg::kRefreshTimer);
        PumpMessagesFor(20);
        EXPECT_NE(autoDialog.m_hWnd, nullptr) << "closed while the job runs";
        fake.endJob("Installer not found\r\n");
        autoDialog.OnTimer(CInstallDlg::kRefreshTimer);
        PumpMessagesFor(20);
        EXPECT_EQ(autoDialog.m_hWnd, nullptr) << c.arguments;
    }
}

TEST_F(InstallDialog, CloseOkAndCancelDuringAJobHideItUntilTheJobEnds)
{
    const struct { UINT message; WPARAM command; } closers[] = {
        {WM_CLOSE, 0}, {WM_COMMAND, IDOK}, {WM_COMMAND, IDCANCEL},
    };
    for (const auto& closer : closers) {
        FakeInstaller fake;
        CInstallDlg busyDialog(fake);
        ASSERT_TRUE(busyDialog.Create());
        busyDialog.GetDlgItem(IDC_UPGRADE)->SendMessage(BM_CLICK);
        ASSERT_TRUE(fake.busy);
        busyDialog.ShowWindow(SW_SHOWNA);
        ASSERT_TRUE(busyDialog.IsWindowVisible());
        busyDialog.SendMessage(closer.message, closer.command);
        ASSERT_NE(busyDialog.m_hWnd, nullptr) << closer.message << " " << closer.command;
        EXPECT_FALSE(busyDialog.IsWindowVisible());
        EXPECT_TRUE(busyDialog.closeWhenDone);
        busyDialog.OnTimer(CInstallDlg::kRefreshTimer);
        PumpMessagesFor(20);
        EXPECT_NE(busyDialog.m_hWnd, nullptr);
        fake.endJob("Installation complete.\r\n");
        busyDialog.OnTimer(CInstallDlg::kRefreshTimer);
        PumpMessagesFor(20);
        EXPECT_EQ(busyDialog.m_hWnd, nullptr) << closer.message << " " << closer.command;
    }
}

TEST_F(InstallDialog, IdleCloseOkAndCancelCloseAtOnce)
{
    const struct { UINT message; WPARAM command; } closers[] = {
        {WM_CLOSE, 0}, {WM_COMMAND, IDOK}, {WM_COMMAND, IDCANCEL},
    };
    for (const auto& closer : closers) {
        FakeInstaller fake;
        CInstallDlg idleDialog(fake);
        ASSERT_TRUE(idleDialog.Create());
        idleDialog.SendMessage(closer.message, closer.command);
        EXPECT_EQ(idleDialog.m_hWnd, nullptr) << closer.message << " " << closer.command;
    }
}

TEST_F(InstallDialog, OtherTimersAreIgnored)
{
    open();
    dialog.closeWhenDone = true;
    dialog.OnTimer(5);
    PumpMessagesFor(20);
    EXPECT_FALSE(closed());
}

} // namespace
