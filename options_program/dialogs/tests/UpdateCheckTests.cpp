#include "UpdateCheck.h"

#include "DownloadJob.h"
#include "HttpPeers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> g_launched;

int RecordLaunch(const wchar_t* address)
{
    g_launched.push_back(address);
    return 0;
}

std::string Document(const char* version, const char* downloadFrom, const char* fileName, const char* notes)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KorvaneVersionInfo>\n"
                       " <Item><Name>Korvane Brelvin</Name><Code>DE</Code><Version>9.9.9</Version></Item>\n"
                       " <Item><Name>Korvane Lumivex</Name><Code>HX</Code><Version>") +
           version + "</Version><FileName>" + fileName + "</FileName><ReleaseNotesUrl>" + notes +
           "</ReleaseNotesUrl><DownloadFrom>" + downloadFrom + "</DownloadFrom></Item>\n</KorvaneVersionInfo>\n";
}

// Serves bytes under a name of its own, runs a check against it with installed as the installed
// version and polls until the download has been taken.
void RunCheck(CUpdateCheck& check, const std::string& name, const std::string& bytes, const char* installed)
{
    HttpPeers::writeFile(name, bytes);
    check.launcher = &RecordLaunch;
    ASSERT_TRUE(check.Start(installed, HttpPeers::httpUrl("/files/" + name).c_str()));
    EXPECT_TRUE(check.IsDownloading());
    EXPECT_EQ(check.StatusText(), L"Downloading version information");
    EXPECT_FALSE(check.GetUpdateEnabled());
    for (int i = 0; i < 300 && !check.Poll(); ++i)
        Sleep(100);
    EXPECT_FALSE(check.IsDownloading());
}

TEST(UpdateCheck, ComparesTheReleasedVersionWithTheInstalledOne)
{
    struct Case {
        const char* name;
        const char* released;
        bool newer;
        const wchar_t* status;
    };
    const Case cases[] = {
        {"upd-newer.xml", "1.20.1060", true, L"A newer version is available"},
        {"upd-same.xml", "1.20.1053", false, L"You have the latest version."},
        {"upd-older.xml", "1.19.2000", false, L"You have the latest version."},
        {"upd-short.xml", "1.20", false, L"You have the latest version."},
    };
    for (const Case& c : cases) {
        CUpdateCheck check;
        RunCheck(check, c.name, Document(c.released, "https://dl.example.com/lmvx https://mirror.example.com", "setup.msi",
                                         "https://www.example.com/notes.html"), "1.20.1053");
        EXPECT_EQ(check.StatusText(), c.status) << c.name;
        EXPECT_EQ(check.ReleasedVersionText(), DWString::fromUtf8(c.released).str()) << c.name;
        EXPECT_EQ(check.GetUpdateEnabled(), c.newer) << c.name;
        EXPECT_FALSE(check.downloadFailed);

        g_launched.clear();
        EXPECT_EQ(check.GetUpdate(), c.newer ? 0 : -1) << c.name;
        EXPECT_EQ(check.ViewReleaseNotes(), 0) << c.name;
        std::vector<std::wstring> expected;
        if (c.newer)
            expected.push_back(L"https://dl.example.com/lmvx/setup.msi");
        expected.push_back(L"https://www.example.com/notes.html");
        EXPECT_EQ(g_launched, expected) << c.name;
    }
}

TEST(UpdateCheck, UnreadableDocumentsAndFailedDownloadsAreShownAsFailures)
{
    struct Case {
        const char* name;
        std::string bytes;
        const wchar_t* statusStart;
    };
    const Case cases[] = {
        {"upd-malformed.xml", "<KorvaneVersionInfo><Item><Code>H</Code><Version>9.0.0</Version>",
         L"The published version information could not be read."},
        {"upd-notxml.xml", "<html><body>Service unavailable</body></html>",
         L"The published version information could not be read."},
        {"upd-noitem.xml", "<KorvaneVersionInfo><Item><Code>h</Code><Version>9.0.0</Version></Item></KorvaneVersionInfo>",
         L"The published version information lists no release of this product."},
        {"upd-huge.xml", std::string(CUpdateCheck::kMaxDocumentSize + 1, ' '), L"Unable to download"},
    };
    for (const Case& c : cases) {
        CUpdateCheck check;
        RunCheck(check, c.name, c.bytes, "");
        EXPECT_TRUE(check.downloadFailed) << c.name;
        EXPECT_EQ(check.StatusText().rfind(c.statusStart, 0), 0u) << c.name;
        EXPECT_EQ(check.StatusText().find(L"latest"), std::wstring::npos) << c.name;
        EXPECT_EQ(check.ReleasedVersionText(), L"---") << c.name;
        EXPECT_FALSE(check.GetUpdateEnabled()) << c.name;
        g_launched.clear();
        EXPECT_EQ(check.GetUpdate(), -1);
        EXPECT_EQ(check.ViewReleaseNotes(), -1);
        EXPECT_TRUE(g_launched.empty());
    }

    CUpdateCheck missing;
    missing.launcher = &RecordLaunch;
    ASSERT_TRUE(missing.Start("1.0.0", HttpPeers::httpUrl("/status/404").c_str()));
    for (int i = 0; i < 300 && !missing.Poll(); ++i)
        Sleep(100);
    EXPECT_TRUE(missing.downloadFailed);
    EXPECT_NE(missing.StatusText().find(L"404"), std::wstring::npos);
    EXPECT_FALSE(missing.GetUpdateEnabled());
}

TEST(UpdateCheck, HostileLinksAreRefusedAndNeverLaunched)
{
    struct Case {
        const char* name;
        const char* downloadFrom;
        const char* fileName;
        const char* notes;
    };
    const Case cases[] = {
        {"upd-share.xml", "\\\\attacker\\share", "setup.exe", "\\\\attacker\\share\\notes.html"},
        {"upd-file.xml", "file:///C:/Windows/System32", "calc.exe", "file:///C:/Windows/System32/calc.exe"},
        {"upd-traversal.xml", "https://dl.example.com/lmvx", "..\\..\\Windows\\calc.exe", "calc.exe"},
        {"upd-program.xml", "C:\\Windows\\System32", "cmd.exe", "cmd.exe /c echo owned"},
    };
    for (const Case& c : cases) {
        CUpdateCheck check;
        RunCheck(check, c.name, Document("2.0.0", c.downloadFrom, c.fileName, c.notes), "1.20.1053");
        EXPECT_TRUE(check.newerAvailable) << c.name;
        EXPECT_FALSE(check.GetUpdateEnabled()) << c.name;
        EXPECT_EQ(check.StatusText(), L"A newer version is available, but its download address was refused.");
        g_launched.clear();
        EXPECT_EQ(check.GetUpdate(), -1) << c.name;
        EXPECT_EQ(check.ViewReleaseNotes(), -1) << c.name;
        EXPECT_TRUE(g_launched.empty()) << c.name;
    }
}

TEST(UpdateCheck, ClosedDuringItsDownloadLeavesTheJobToItsThread)
{
    std::weak_ptr<CDownloadJob> job;
    {
        CUpdateCheck check;
        ASSERT_TRUE(check.Start("1.0.0", HttpPeers::httpUrl("/trickle/30000/100").c_str()));
        job = check.jobForTesting();
        for (int i = 0; i < 50 && HttpPeers::requestCount("/trickle/30000/100") == 0; ++i)
            Sleep(100);
        ASSERT_GT(HttpPeers::requestCount("/trickle/30000/100"), 0);
        EXPECT_FALSE(job.expired());
    } // the check goes while the page still trickles in
    for (int i = 0; i < 100 && !job.expired(); ++i)
        Sleep(100);
    EXPECT_TRUE(job.expired()); // cancelled and freed by its own thread, long before the page was whole
}

} // namespace
