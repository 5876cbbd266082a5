// Each dialog opened for real, photographed into the build's screenshot folder, and closed with
// OK and with Cancel.
#include "AutomationProxy.h"
#include "CWinApp.h"
#include "HighlightingTestDlg.h"
#include "MainDialog.h"
#include "UpdateAboutDialogIds.h"
#include "UpdateDialog.h"

#include "HttpPeers.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Runs Dialog modally; once ready() says so (asked every 100 ms), takes its picture and sends
// the closing command.
template <typename Dialog>
class Photographed : public Dialog {
public:
    using Dialog::Dialog;

    std::function<bool(Dialog&)> ready = [](Dialog&) { return true; };
    std::string pictureName;
    UINT closingCommand = IDOK;
    bool saved = false;
    WindowPicture picture;
    int ticks = 0;

protected:
    BOOL OnInitDialog() override
    {
        const BOOL focus = Dialog::OnInitDialog();
        Dialog::SetTimer(kShotTimer, 100);
        return focus;
    }
    void OnTimer(UINT_PTR timerId) override
    {
        if (timerId != kShotTimer) {
            Dialog::OnTimer(timerId);
            return;
        }
        if (!ready(*this) && ++ticks < 200)
            return;
        Dialog::KillTimer(kShotTimer);
        PumpMessagesFor(200);
        saved = SaveWindowPicture(Dialog::m_hWnd, pictureName, &picture);
        Dialog::PostMessage(WM_COMMAND, MAKEWPARAM(closingCommand, BN_CLICKED), 0);
    }

private:
    static constexpr UINT_PTR kShotTimer = 0x5107;
};

std::string VersionDocument(const char* version)
{
    return std::string("<KorvaneVersionInfo><Item><Name>Korvane Lumivex</Name><Code>H</Code><Version>") + version +
           "</Version><FileName>KorvaneLumivexSetup.msi</FileName>"
           "<ReleaseNotesUrl>https://www.example.com/notes.html</ReleaseNotesUrl>"
           "<DownloadFrom>https://www.example.com/lmvx</DownloadFrom></Item></KorvaneVersionInfo>";
}

TEST(UpdateDialogOnScreen, ShowsANewerReleaseAndClosesWithOkAndCancel)
{
    HttpPeers::writeFile("screen-versions.xml", VersionDocument("9.1.2"));
    for (UINT command : {IDOK, IDCANCEL}) {
        Photographed<CUpdateDialog> dialog;
        dialog.sourceUrl = HttpPeers::httpUrl("/files/screen-versions.xml").c_str();
        dialog.pictureName = command == IDOK ? "update_check_newer" : "update_check_cancel";
        dialog.closingCommand = command;
        bool getUpdateEnabled = false;
        CString released;
        dialog.ready = [&](CUpdateDialog& shown) {
            getUpdateEnabled = shown.GetDlgItem(IDC_GET_UPDATE)->IsWindowEnabled();
            shown.GetDlgItemText(IDC_RELEASED_VERSION, released);
            return !shown.check.IsDownloading() && shown.check.releaseSelected;
        };
        EXPECT_EQ(dialog.DoModal(), static_cast<INT_PTR>(command));
        EXPECT_TRUE(getUpdateEnabled);
        EXPECT_STREQ(released.GetString(), L"9.1.2");
        EXPECT_TRUE(dialog.saved);
        EXPECT_GT(dialog.picture.colourCount(), 8u);
        EXPECT_TRUE(dialog.check.GetUpdateEnabled());
    }
}

TEST(UpdateDialogOnScreen, ShowsAFailedDownloadAsAFailure)
{
    Photographed<CUpdateDialog> dialog;
    dialog.sourceUrl = HttpPeers::httpUrl("/status/500").c_str();
    dialog.pictureName = "update_check_failed";
    CString status;
    dialog.ready = [&status](CUpdateDialog& shown) {
        shown.GetDlgItemText(IDC_UPDATE_STATUS, status);
        return shown.check.downloadFailed;
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.saved);
    EXPECT_NE(std::wstring(status.GetString()).find(L"500"), std::wstring::npos) << status.GetString();
    EXPECT_EQ(std::wstring(status.GetString()).find(L"latest"), std::wstring::npos);
    EXPECT_FALSE(dialog.check.GetUpdateEnabled());
}

TEST(HighlightingTestDialogOnScreen, OpensWithItsStartUrlAndClosesWithOkAndCancel)
{
    // The program initialises OLE before it shows a dialog; the control needs it.
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    for (UINT command : {IDOK, IDCANCEL}) {
        Photographed<CHighlightingTestDlg> dialog;
        dialog.m_startUrl = L"http://127.0.0.1/sample.pdf#xml=http://127.0.0.1/sample-hits.txt";
        dialog.pictureName = command == IDOK ? "highlighting_test" : "highlighting_test_cancel";
        dialog.closingCommand = command;
        bool browserWindow = false;
        bool browserControl = false;
        bool eventsConnected = false;
        CString address;
        dialog.ready = [&](CHighlightingTestDlg& shown) {
            browserWindow = shown.m_browser.GetSafeHwnd() != nullptr &&
                            GetDlgCtrlID(shown.m_browser.GetSafeHwnd()) == IDC_TEST_BROWSER;
            IDispatch* control = shown.m_browser.GetControlDispatch();
            browserControl = control != nullptr;
            if (control)
                control->Release();
            eventsConnected = shown.m_browserEvents.IsConnected();
            shown.GetDlgItemText(IDC_TEST_ADDRESS, address);
            return true;
        };
        EXPECT_EQ(dialog.DoModal(), static_cast<INT_PTR>(command));
        EXPECT_TRUE(dialog.saved);
        EXPECT_TRUE(browserWindow) << "the web browser's host window was not created";
        EXPECT_TRUE(browserControl) << "the host window holds no web browser control";
        EXPECT_TRUE(eventsConnected) << "the browser's events are not connected";
        EXPECT_FALSE(dialog.m_browserEvents.IsConnected()) << "the events stay connected after the window went";
        EXPECT_STREQ(address.GetString(), dialog.m_startUrl.GetString());
    }
    OleUninitialize();
}

TEST(MainDialogOnScreen, OpensWithItsAboutEntryAndClosesWithOkAndCancel)
{
    for (UINT command : {IDOK, IDCANCEL}) {
        Photographed<Ckrvhitlume_cfgDlg> dialog;
        dialog.pictureName = command == IDOK ? "main_dialog" : "main_dialog_cancel";
        dialog.closingCommand = command;
        bool aboutEntry = false;
        dialog.ready = [&aboutEntry](Ckrvhitlume_cfgDlg& shown) {
            HMENU menu = GetSystemMenu(shown.m_hWnd, FALSE);
            wchar_t text[64] = L"";
            aboutEntry = GetMenuStringW(menu, IDM_ABOUTBOX, text, 64, MF_BYCOMMAND) > 0 &&
                         std::wstring(text) == L"&About krvhitlume_cfg...";
            return true;
        };
        EXPECT_EQ(dialog.DoModal(), static_cast<INT_PTR>(command));
        EXPECT_TRUE(dialog.saved);
        EXPECT_TRUE(aboutEntry);
    }
}

TEST(MainDialogAutomation, ANewProxyBindsToTheMainWindowOnlyWhenThatIsTheMainDialog)
{
    CWinApp app(L"MainDialogAutomationTests");
    Ckrvhitlume_cfgDlgAutoProxy::SetMainDialogBinder(&Ckrvhitlume_cfgDlg::BindAutomationProxy);
    Ckrvhitlume_cfgDlg dialog;
    CWnd otherWindow;

    app.m_pMainWnd = &otherWindow;
    auto* unbound = new Ckrvhitlume_cfgDlgAutoProxy;
    EXPECT_EQ(unbound->m_pDialog, nullptr);
    unbound->Release();

    app.m_pMainWnd = &dialog;
    auto* proxy = new Ckrvhitlume_cfgDlgAutoProxy;
    EXPECT_EQ(proxy->m_pDialog, &dialog);
    EXPECT_EQ(dialog.m_pAutoProxy, proxy);
    proxy->Release();
    EXPECT_EQ(dialog.m_pAutoProxy, nullptr);

    Ckrvhitlume_cfgDlgAutoProxy::SetMainDialogBinder(nullptr);
    app.m_pMainWnd = nullptr;
}

TEST(AboutDialogOnScreen, OpensAndClosesWithOkAndCancel)
{
    for (UINT command : {IDOK, IDCANCEL}) {
        Photographed<CAboutDlg> dialog;
        dialog.pictureName = command == IDOK ? "about_box" : "about_box_cancel";
        dialog.closingCommand = command;
        EXPECT_EQ(dialog.DoModal(), static_cast<INT_PTR>(command));
        EXPECT_TRUE(dialog.saved);
        EXPECT_GT(dialog.picture.colourCount(), 8u);
    }
}

} // namespace
