#include "OptionsDialogLogic.h"

#include "DialogTestKeys.h"
#include "FileSystem.h"
#include "ProcessInfo.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The options dialog without a window: the viewer is given, and every outside effect recorded.
class RecordingOptionsDialog : public OptionsDialogLogic {
public:
    explicit RecordingOptionsDialog(const DialogTestKeys& keys, const ThrowawayKey& optionsKey)
    {
        optionsKeyPath = optionsKey.path().c_str();
        statusKeyPath = keys.machine64.path().c_str();
    }

    PdfViewerFacts viewer = TestViewer();
    std::vector<std::string> calls;
    std::function<void()> duringDiagnostics;

protected:
    PdfViewerFacts QueryViewer() override { return viewer; }
    void LaunchFile(const DString& path) override { calls.push_back(std::string("launch ") + path.str()); }
    void RunUpdateCheck() override { calls.push_back("update check"); }
    void RunDiagnostics() override
    {
        calls.push_back("diagnostics");
        if (duringDiagnostics)
            duringDiagnostics();
    }
    void ReinstallPlugin() override { calls.push_back("reinstall"); }
    void ReportWriteFailure(const DString& message) override { calls.push_back(std::string("failure ") + message.str()); }
};

struct OptionsDialogRun {
    DialogTestKeys keys;
    ThrowawayKey optionsKey;
    RecordingOptionsDialog dialog {keys, optionsKey};

    KrvHitlumePluginOptions Stored() const
    {
        KrvHitlumePluginOptions stored;
        stored.setKeyPath(optionsKey.path().c_str());
        stored.Read();
        return stored;
    }
};

TEST(OptionsDialogPolicy, RadioButtonsFollowTheStoredOptionsAndOkWritesThem)
{
    struct Case {
        int web;
        int domain;
        OptionsDialogLogic::Policy shown;
        bool webWritten;
        bool domainWritten;
    } cases[] = {
        {0, 0, OptionsDialogLogic::kLocalProgramsOnly, false, false},
        {1, 0, OptionsDialogLogic::kSameWebSite, true, false},
        {1, 1, OptionsDialogLogic::kSameDomain, true, true},
        // Domain on with web off still shows the domain button, and OK then writes both on.
        {0, 1, OptionsDialogLogic::kSameDomain, true, true},
    };
    for (const Case& c : cases) {
        OptionsDialogRun run;
        DialogTestKeys::SetDword(run.optionsKey, "AllowWebHighlighting", c.web);
        DialogTestKeys::SetDword(run.optionsKey, "AllowHighlightingWithinDomain", c.domain);
        DialogTestKeys::SetDword(run.optionsKey, "RequireLumivexQuery", 0);
        run.dialog.Initialise();
        EXPECT_EQ(run.dialog.policy, c.shown) << c.web << c.domain;
        EXPECT_FALSE(run.dialog.verifyServers);
        ASSERT_TRUE(run.dialog.OnOK());
        const KrvHitlumePluginOptions stored = run.Stored();
        EXPECT_EQ(stored.AllowWebHighlighting, c.webWritten) << c.web << c.domain;
        EXPECT_EQ(stored.AllowHighlightingWithinDomain, c.domainWritten) << c.web << c.domain;
        EXPECT_FALSE(stored.RequireLumivexQuery);
    }
}

TEST(OptionsDialogPolicy, EachRadioButtonAndTheVerifyBoxWriteTheirOptions)
{
    const OptionsDialogLogic::Policy policies[] = {OptionsDialogLogic::kLocalProgramsOnly,
                                                   OptionsDialogLogic::kSameWebSite, OptionsDialogLogic::kSameDomain};
    for (OptionsDialogLogic::Policy policy : policies) {
        OptionsDialogRun run;
        run.dialog.Initialise();
        run.dialog.policy = policy;
        run.dialog.verifyServers = policy != OptionsDialogLogic::kSameDomain;
        ASSERT_TRUE(run.dialog.OnOK());
        const KrvHitlumePluginOptions stored = run.Stored();
        EXPECT_EQ(stored.AllowWebHighlighting, policy != OptionsDialogLogic::kLocalProgramsOnly);
        EXPECT_EQ(stored.AllowHighlightingWithinDomain, policy == OptionsDialogLogic::kSameDomain);
        EXPECT_EQ(stored.RequireLumivexQuery, policy != OptionsDialogLogic::kSameDomain);
    }
}

TEST(OptionsDialogTrustedSites, SplitOnOkAndShownJoinedNextTime)
{
    struct Case {
        const wchar_t* typed;
        int servers;
        bool crossDomain;
        const wchar_t* shownNextTime;
    } cases[] = {
        {L"a.example; b.example c.example", 3, true, L"a.example, b.example, c.example"},
        {L" ,; ;, ", 0, false, L""},
        {L"", 0, false, L""},
        {L"one.example,,two.example", 2, true, L"one.example, two.example"},
    };
    for (const Case& c : cases) {
        OptionsDialogRun run;
        run.dialog.Initialise();
        run.dialog.trustedSites = c.typed;
        ASSERT_TRUE(run.dialog.OnOK());
        const KrvHitlumePluginOptions stored = run.Stored();
        EXPECT_EQ(stored.AllowedCrossDomainServers.count(), c.servers);
        EXPECT_EQ(stored.AllowCrossDomainHighlighting, c.crossDomain);

        RecordingOptionsDialog again(run.keys, run.optionsKey);
        again.Initialise();
        EXPECT_STREQ(again.trustedSites.str(), c.shownNextTime);
    }
}

TEST(OptionsDialogOk, OptionsNotShownAreWrittenBackUnchanged)
{
    OptionsDialogRun run;
    DialogTestKeys::SetDword(run.optionsKey, "EnableLogging", 1);
    DialogTestKeys::SetDword(run.optionsKey, "InternetSecurityFlags", 0x3104);
    run.dialog.Initialise();
    ASSERT_TRUE(run.dialog.OnOK());
    const KrvHitlumePluginOptions stored = run.Stored();
    EXPECT_TRUE(stored.EnableLogging);
    EXPECT_EQ(stored.InternetSecurityFlags, 0x3104u);
}

TEST(OptionsDialogOk, OptionsChangedInTheDiagnosticsDialogAreKept)
{
    OptionsDialogRun run;
    run.dialog.Initialise();
    run.dialog.duringDiagnostics = [&] {
        DialogTestKeys::SetDword(run.optionsKey, "EnableLogging", 1);
        DialogTestKeys::SetDword(run.optionsKey, "InternetSecurityFlags", 0x3100);
    };
    run.dialog.OnDiagnostics();
    run.dialog.policy = OptionsDialogLogic::kSameWebSite;
    ASSERT_TRUE(run.dialog.OnOK());
    const KrvHitlumePluginOptions stored = run.Stored();
    EXPECT_TRUE(stored.EnableLogging);
    EXPECT_EQ(stored.InternetSecurityFlags, 0x3100u);
    EXPECT_TRUE(stored.AllowWebHighlighting);
    EXPECT_FALSE(stored.AllowHighlightingWithinDomain);
}

TEST(OptionsDialogOk, AFailedWriteIsReportedAndKeepsTheDialogOpen)
{
    OptionsDialogRun run;
    run.dialog.optionsKeyPath = run.optionsKey.path(std::string(300, 'k')).c_str(); // longer than a key name may be
    run.dialog.Initialise();
    run.dialog.policy = OptionsDialogLogic::kLocalProgramsOnly;
    EXPECT_FALSE(run.dialog.OnOK());
    ASSERT_EQ(run.dialog.calls.size(), 1u);
    EXPECT_EQ(run.dialog.calls[0].rfind("failure The options could not be saved", 0), 0u) << run.dialog.calls[0];
    // The edits stay for another try.
    EXPECT_EQ(run.dialog.policy, OptionsDialogLogic::kLocalProgramsOnly);
}

TEST(OptionsDialogStatus, FieldsAndReinstallFollowTheRegistryStatus)
{
    TestFolder folder;
    OptionsDialogRun run;
    run.dialog.Initialise();
    EXPECT_FALSE(run.dialog.reinstallEnabled);
    EXPECT_STREQ(run.dialog.statusText.str(), "The plug-in to enable hit highlighting is not installed.");
    EXPECT_STREQ(run.dialog.versionText.str(), "Korvane Lumivex");
    EXPECT_STREQ(run.dialog.viewerText.str(), "Adobe Acrobat Reader 11.0 (64-bit)");

    run.keys.Install(folder.path(), "1.20.1053", true, 25);
    const std::string copy = folder.file("krvhitlume.api");
    TestFolder::WriteBytes(copy, "plug-in");
    run.keys.Enable(copy, true);
    run.dialog.ShowPluginStatus();
    EXPECT_TRUE(run.dialog.reinstallEnabled);
    EXPECT_STREQ(run.dialog.statusText.str(), "PDF hit highlighting is enabled.");
    EXPECT_STREQ(run.dialog.versionText.str(), "Korvane Lumivex 1.20.1053 64-bit");
}

TEST(OptionsDialogStatus, AThirtyTwoBitProductRecordShowsItsVersionBesideAKeyWithoutOne)
{
    TestFolder folder;
    OptionsDialogRun run;
    // The record the 32-bit package writes, in the 32-bit view only.
    DialogTestKeys::SetString(run.keys.machine32, "InstallDir", folder.path());
    DialogTestKeys::SetString(run.keys.machine32, "Version", "1.20.1053");
    DialogTestKeys::SetDword(run.keys.machine32, "Is64Bit", 0);
    DialogTestKeys::SetDword(run.keys.machine32, "ArVersion", 25);
    run.dialog.Initialise();
    EXPECT_TRUE(run.dialog.reinstallEnabled);
    EXPECT_STREQ(run.dialog.versionText.str(), "Korvane Lumivex 1.20.1053 32-bit");

    // A 64-bit program's enabler records its copies in the 64-bit view: that key has no version.
    const std::string copy = folder.file("krvhitlume.api");
    TestFolder::WriteBytes(copy, "plug-in");
    run.keys.Enable(copy, true);
    run.dialog.ShowPluginStatus();
    EXPECT_STREQ(run.dialog.versionText.str(), "Korvane Lumivex 1.20.1053 32-bit");
}

TEST(OptionsDialogButtons, EachButtonReachesItsEffect)
{
    OptionsDialogRun run;
    run.dialog.Initialise();
    run.dialog.OnCheckForUpdates();
    run.dialog.OnReinstall();
    // The status is read again after the diagnostics dialog closes.
    TestFolder folder;
    run.dialog.duringDiagnostics = [&] { run.keys.Install(folder.path(), "2.0", false, 11); };
    run.dialog.OnDiagnostics();
    EXPECT_EQ(run.dialog.calls, (std::vector<std::string> {"update check", "reinstall", "diagnostics"}));
    EXPECT_TRUE(run.dialog.reinstallEnabled);
    EXPECT_STREQ(run.dialog.versionText.str(), "Korvane Lumivex 2.0 32-bit");
    // Cancel is the window's own: nothing was written.
    EXPECT_EQ(DialogTestKeys::GetDword(run.optionsKey, "AllowWebHighlighting"), 0xDEADBEEFu);
}

TEST(OptionsDialogButtons, HelpOpensTheHelpFileOnlyWhenItExists)
{
    OptionsDialogRun run;
    DString help;
    GetProgramFolderFile(OptionsDialogLogic::kHelpFileName, help);
    RemoveFile(help.str());
    run.dialog.OnHelp();
    EXPECT_TRUE(run.dialog.calls.empty());
    TestFolder::WriteBytes(help.str(), "help");
    run.dialog.OnHelp();
    RemoveFile(help.str());
    EXPECT_EQ(run.dialog.calls, (std::vector<std::string> {std::string("launch ") + help.str()}));
}

} // namespace
