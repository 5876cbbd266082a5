/*
 * Tests the diagnostics dialog's logic without a window. A subclass returns a fixed viewer and
 * records each outside effect as a string in calls, while throwaway registry keys hold the options
 * and plug-in status. The tests cover the certificate-error and logging switches, which write at
 * once, failed writes, the choice of status line, and how Enable and Disable are routed.
 */
#include "DiagnosticsDialogLogic.h"

#include "CertificateErrorSwitch.h"
#include "DialogTestKeys.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The diagnostics dialog without a window: the viewer is given, every outside effect recorded.
class RecordingDiagnosticsDialog : public DiagnosticsDialogLogic {
public:
    // Points the dialog at the throwaway options key and at keys.machine64 for the plug-in status.
    RecordingDiagnosticsDialog(const DialogTestKeys& keys, const ThrowawayKey& optionsKey)
    {
        optionsKeyPath = optionsKey.path().c_str();
        statusKeyPath = keys.machine64.path().c_str();
    }

    PdfViewerFacts viewer = TestViewer();
    std::vector<std::string> calls;
    // When false, EnablePlugin records a copy failure on the enabler and returns false.
    bool enableSucceeds = true;

protected:
    PdfViewerFacts QueryViewer() override { return viewer; }
    void ShowDownloadDialog() override { calls.push_back("download dialog"); }
    bool EnablePlugin() override
    {
        calls.push_back("enable");
        if (!enableSucceeds)
            enabler.Fail("Unable to copy the plug-in", "C:\\viewer\\plug_ins");
        return enableSucceeds;
    }
    bool DisablePlugin() override
    {
        calls.push_back("disable");
        return true;
    }
    void OpenArchive(const DString& zipPath) override { calls.push_back(std::string("open ") + zipPath.str()); }
    void ReportWriteFailure(const DString& message) override { calls.push_back(std::string("failure ") + message.str()); }
};

struct DiagnosticsDialogRun {
    DialogTestKeys keys;
    ThrowawayKey optionsKey;
    // Declared after keys and optionsKey, because members are built in declaration order and the
    // dialog reads their paths.
    RecordingDiagnosticsDialog dialog {keys, optionsKey};

    DWORD Flags() const { return DialogTestKeys::GetDword(optionsKey, "InternetSecurityFlags"); }
};

TEST(DiagnosticsCertificateSwitch, ShowsAnyOfTheThreeBitsAndSetsOrClearsAllThree)
{
    DiagnosticsDialogRun run;
    // 0x104 holds one of the three bits plus another, so the box starts checked.
    DialogTestKeys::SetDword(run.optionsKey, "InternetSecurityFlags", 0x100 | 0x4);
    run.dialog.Initialise();
    EXPECT_TRUE(run.dialog.ignoreCertificateErrorsChecked);
    ASSERT_TRUE(run.dialog.OnCertificateErrorSwitch(false));
    // Clearing removes only the switch's bits: 0x104 becomes 0x4.
    EXPECT_EQ(run.Flags(), 0x4u);
    EXPECT_FALSE(run.dialog.ignoreCertificateErrorsChecked);
    ASSERT_TRUE(run.dialog.OnCertificateErrorSwitch(true));
    // Setting adds all three bits: 0x4 | 0x100 | 0x1000 | 0x2000 = 0x3104.
    EXPECT_EQ(run.Flags(), 0x3104u);
    EXPECT_TRUE(run.dialog.ignoreCertificateErrorsChecked);

    KrvHitlumePluginOptions options;
    // Any one of the three bits is enough; 0x80 is not one of them.
    for (uint32 bit : {0x100u, 0x1000u, 0x2000u}) {
        options.InternetSecurityFlags = bit;
        EXPECT_TRUE(IgnoresCertificateErrors(options)) << bit;
    }
    options.InternetSecurityFlags = 0x80;
    EXPECT_FALSE(IgnoresCertificateErrors(options));
}

TEST(DiagnosticsLoggingSwitch, WritesEnableLoggingAtOnce)
{
    DiagnosticsDialogRun run;
    run.dialog.Initialise();
    EXPECT_FALSE(run.dialog.loggingChecked);
    ASSERT_TRUE(run.dialog.OnLoggingSwitch(true));
    EXPECT_EQ(DialogTestKeys::GetDword(run.optionsKey, "EnableLogging"), 1u);
    ASSERT_TRUE(run.dialog.OnLoggingSwitch(false));
    EXPECT_EQ(DialogTestKeys::GetDword(run.optionsKey, "EnableLogging"), 0u);

    // A fresh dialog shows the stored value on Initialise.
    RecordingDiagnosticsDialog again(run.keys, run.optionsKey);
    DialogTestKeys::SetDword(run.optionsKey, "EnableLogging", 1);
    again.Initialise();
    EXPECT_TRUE(again.loggingChecked);
}

TEST(DiagnosticsSwitches, AFailedWriteIsReportedAndTheBoxShowsTheStoredState)
{
    DiagnosticsDialogRun run;
    // A 300-character key name makes every write fail, so each box keeps the stored (unchecked)
    // state and each failure is reported once.
    run.dialog.optionsKeyPath = run.optionsKey.path(std::string(300, 'k')).c_str();
    run.dialog.Initialise();
    EXPECT_FALSE(run.dialog.OnLoggingSwitch(true));
    EXPECT_FALSE(run.dialog.loggingChecked);
    EXPECT_FALSE(run.dialog.OnCertificateErrorSwitch(true));
    EXPECT_FALSE(run.dialog.ignoreCertificateErrorsChecked);
    ASSERT_EQ(run.dialog.calls.size(), 2u);
    EXPECT_EQ(run.dialog.calls[0].rfind("failure The setting could not be saved", 0), 0u) << run.dialog.calls[0];
}

TEST(DiagnosticsPluginStatusLine, FirstTextThatApplies)
{
    TestFolder folder;
    DiagnosticsDialogRun run;
    run.dialog.Initialise();
    EXPECT_STREQ(run.dialog.pluginStatusLine.str(), "Not enabled");
    EXPECT_STREQ(run.dialog.versionText.str(), "Korvane Lumivex");
    EXPECT_STREQ(run.dialog.viewerText.str(), "Adobe Acrobat Reader 11.0");

    // Installing and enabling after Initialise shows up only on the next tick.
    run.keys.Install(folder.path(), "1.20.1053", true, 25);
    const std::string copy = folder.file("krvhitlume.api");
    TestFolder::WriteBytes(copy, "plug-in");
    run.keys.Enable(copy, true);
    run.dialog.OnTimer();
    EXPECT_STREQ(run.dialog.pluginStatusLine.str(), "Enabled");
    EXPECT_STREQ(run.dialog.statusText.str(), "PDF hit highlighting is enabled.");
    EXPECT_STREQ(run.dialog.versionText.str(), "Korvane Lumivex 1.20.1053");

    // A failed Enable stays shown on every tick until the next Enable.
    run.dialog.enableSucceeds = false;
    run.dialog.OnEnable();
    run.dialog.OnTimer();
    run.dialog.OnTimer();
    EXPECT_NE(std::string(run.dialog.pluginStatusLine.str()).find("Unable to copy the plug-in"), std::string::npos);

    // Another viewer than Adobe's: that, whatever the enabler says.
    run.dialog.viewer.isAdobe = false;
    run.dialog.OnTimer();
    EXPECT_STREQ(run.dialog.pluginStatusLine.str(), "The default PDF viewer is not Adobe Reader or Adobe Acrobat");
}

TEST(DiagnosticsEnableDisable, EnableOffersTheDownloadWhenNotInstalled)
{
    TestFolder folder;
    DiagnosticsDialogRun run;
    run.dialog.Initialise();
    // Not installed: Enable opens the download dialog and does not try to enable.
    run.dialog.OnEnable();
    EXPECT_EQ(run.dialog.calls, (std::vector<std::string> {"download dialog"}));

    run.keys.Install(folder.path(), "1.20.1053", true, 25);
    run.dialog.OnEnable();
    run.dialog.OnDisable();
    EXPECT_EQ(run.dialog.calls, (std::vector<std::string> {"download dialog", "enable", "disable"}));
}

TEST(DiagnosticsEnableDisable, TheKnownStatusVariantReadsNoRegistry)
{
    TestFolder folder;
    DiagnosticsDialogRun run;
    run.dialog.Initialise();
    run.dialog.enabler.status.Read(false);
    // Installed after the status was read: the variant still decides on the record it holds.
    run.keys.Install(folder.path(), "1.20.1053", true, 25);
    // The variant decides on the status it already holds, so the install is not seen until
    // installed is set by hand.
    run.dialog.OnEnableWithKnownStatus();
    EXPECT_EQ(run.dialog.calls, (std::vector<std::string> {"download dialog"}));
    run.dialog.enabler.status.installed = true;
    run.dialog.OnEnableWithKnownStatus();
    EXPECT_EQ(run.dialog.calls, (std::vector<std::string> {"download dialog", "enable"}));
}

} // namespace
