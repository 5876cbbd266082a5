// The road from a search-results link to highlighted hits: the stand-in browser hosts the browser
// helper, which fetches a document's hits from the loopback server and leaves them in the hand-off
// table; with the browser window still open the stand-in viewer opens the plain document URL, and
// the plug-in finds the hits in the table, shows the first page with hits and steps through them.
//
// Both programs map HKEY_CURRENT_USER to one throwaway key (the options, and the user's
// LocalAppDataLow folder that holds the hand-off table) and get a test folder as TEMP (the logs).

#include "ChildProcess.h"
#include "PluginViewerRun.h"

#include "DFile.h"
#include "HttpPeers.h"
#include "TestFolder.h"
#include "ThrowawayKey.h"
#include "UniqueHandle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

namespace {

const char kOptionsPath[] = "Software\\Korvane Corp.\\Korvane\\PlugIns\\krvhitlume.api";
const char kUserShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
const wchar_t kLocalAppDataLow[] = L"{A520A1A4-1780-4FF6-BD18-167343C5AF16}";

void SetValue(HKEY root, const std::string& path, const wchar_t* name, DWORD type, const void* data, DWORD size)
{
    RegistryKeyHandle key;
    ASSERT_EQ(RegCreateKeyExW(root, Wide(path).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key.get(), name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
}

void SetText(HKEY root, const std::string& path, const wchar_t* name, const std::string& text)
{
    const std::wstring wide = Wide(text);
    SetValue(root, path, name, REG_SZ, wide.c_str(), static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
}

// Runs commandLine with TEMP and TMP at temp; what it and its children write, without carriage
// returns.
std::string RunProgram(const std::string& commandLine, const std::string& temp)
{
    return RunChildProcess(commandLine, temp).output;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

class EndToEnd : public ::testing::Test {
protected:
    EndToEnd()
    {
        const DWORD on = 1;
        SetValue(user.key(), kOptionsPath, L"EnableLogging", REG_DWORD, &on, sizeof on);
        // The hand-off table lives in LocalAppDataLow\Temp: a folder of the test for both programs.
        lowFolder = folder.file("LocalLow");
        MakeDirectory(lowFolder.c_str());
        SetText(user.key(), kUserShellFolders, kLocalAppDataLow, lowFolder);
    }
    ~EndToEnd() override
    {
        // The helper's machine registration, even when the run stopped half-way.
        RunProgram(Quoted(WinePath(KRV_STANDIN_BROWSER)) + " " + Quoted("dll " + WinePath(KRV_BHO_DLL)) +
                       " unregister",
                   folder.path());
    }

    TestFolder folder;
    ThrowawayKey user;
    std::string lowFolder;
};

TEST_F(EndToEnd, SearchResultLinkToHighlightedHitsInTheViewer)
{
    const std::string tag = "e2e_" + std::to_string(GetCurrentProcessId());
    const std::string pdf = TestFolder::ReadBytes(WinePath(KRV_SAMPLE_PDF));
    ASSERT_FALSE(pdf.empty());
    HttpPeers::writeFile(tag + ".pdf", pdf);
    HttpPeers::writeFile(tag + "_hits.txt", TestFolder::ReadBytes(WinePath(KRV_SAMPLE_HITS)));
    const std::string document = HttpPeers::httpUrl("/files/" + tag + ".pdf");
    const std::string hitFile = HttpPeers::httpUrl("/files/" + tag + "_hits.txt?q=1");

    // The sample's hits: "alpha" twice on page 1, "beta" and "gamma." on page 3.
    const std::string viewerScript = folder.file("viewer.script");
    DString script(("open " + Quoted(document) + " " + Quoted(WinePath(KRV_SAMPLE_MODEL)) +
                    "\ndump\nmenu KRVC:KorvaneHitHltNextHitMItem\ndump\nmenu KRVC:KorvaneHitHltPrevHitMItem\n"
                    "key Ctrl+Shift+Space\nkey Ctrl+Shift+Backspace\n")
                       .c_str());
    ASSERT_EQ(script.saveToFile(viewerScript.c_str(), false), 0u);
    const std::string viewer = Quoted(WinePath(KRV_VIEWER)) + " " + Quoted("--hkcu=" + user.path()) + " " +
                               Quoted("--plugin=" + WinePath(KRV_PLUGIN_API)) + " " + Quoted(viewerScript);

    const std::string browserScript = folder.file("browser.script");
    DString commands(("hkcu " + user.path() + "\ndll " + WinePath(KRV_BHO_DLL) + "\nregister\nopen\nnavigate " +
                      document + "#xml=" + hitFile + "\ntable " + tag + "\nlaunch " + viewer +
                      "\nclose\ntable " + tag + "\nunregister\n")
                         .c_str());
    ASSERT_EQ(commands.saveToFile(browserScript.c_str(), false), 0u);

    const std::string output =
        RunProgram(Quoted(WinePath(KRV_STANDIN_BROWSER)) + " --script " + Quoted(browserScript), folder.path());

    // The browser: the helper registered, hosted, the navigation unchanged, one entry that ends in
    // the encoded hits, gone when the window closes.
    for (const char* line : {"hkcu: ok\n", "register: exit code 0\n", "open: window 1, SetSite 0x00000000, advised yes\n",
                             "navigate: Invoke 0x00000000, not cancelled, url unchanged\n", "launch: exit 0\n",
                             "close: SetSite(NULL) 0x00000000, advised 1, unadvised 1\n", "table: 0 entries\n",
                             "unregister: exit code 0\n"})
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    EXPECT_NE(output.find("table: 1 entries\n  own #xml=" + hitFile + "#data=%3cXML%3e"), std::string::npos) << output;

    // The viewer: the first page with hits, then the menu items and keys step between the pages.
    const std::vector<ViewerBlock> blocks = SplitBlocks(output);
    std::vector<const ViewerBlock*> steps;
    std::vector<const ViewerBlock*> dumps;
    for (const ViewerBlock& block : blocks) {
        if (block.command.compare(0, 4, "open") == 0 || block.command.compare(0, 4, "menu") == 0 ||
            block.command.compare(0, 3, "key") == 0)
            steps.push_back(&block);
        if (block.command == "dump")
            dumps.push_back(&block);
    }
    const int pages[] = {1, 3, 1, 3, 1};
    ASSERT_EQ(steps.size(), 5u) << output;
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_TRUE(steps[i]->has("selection set on page " + std::to_string(pages[i])))
            << steps[i]->command << "\n" << steps[i]->text;
    ASSERT_EQ(dumps.size(), 2u) << output;
    EXPECT_TRUE(dumps[0]->has("document 1 \"" + document + "\" pages 4 page 1 ")) << dumps[0]->text;
    EXPECT_TRUE(dumps[0]->has("words 5:\"alpha\" 7:\"alpha.\"\n")) << dumps[0]->text;
    EXPECT_TRUE(dumps[1]->has("pages 4 page 3 ")) << dumps[1]->text;
    EXPECT_TRUE(dumps[1]->has("words 3:\"beta\" 5:\"gamma.\"\n")) << dumps[1]->text;
    EXPECT_TRUE(dumps[1]->has("problems 0")) << dumps[1]->text;

    // The plug-in looked the plain URL up and took the helper's hits: the server saw one query and
    // one fetch, both from the helper.
    const std::string pluginLog = TestFolder::ReadBytes(folder.file("Korvane_HitlumePlugin.log"));
    EXPECT_NE(pluginLog.find("Checking IE"), std::string::npos) << pluginLog;
    EXPECT_NE(pluginLog.find("Mapped to: "), std::string::npos) << pluginLog;
    EXPECT_NE(pluginLog.find("Xml from URL table"), std::string::npos) << pluginLog;
    // The helper's log: the fetch, and the table written in the test's folder.
    const std::string helperLog = TestFolder::ReadBytes(folder.file("Korvane_HitlumeBHO.log"));
    EXPECT_NE(helperLog.find("HandlePdfUrl"), std::string::npos) << helperLog;
    EXPECT_NE(helperLog.find(lowFolder + "\\Temp\\Korvane_pxtbl.log"), std::string::npos) << helperLog;
    EXPECT_EQ(HttpPeers::requestCount(("/files/" + tag + "_hits.txt?IsLumivex").c_str()), 1);
    EXPECT_EQ(HttpPeers::requestCount(("GET /files/" + tag + "_hits.txt?q=1").c_str()), 1);
    EXPECT_EQ(HttpPeers::requestCount(("/files/" + tag + ".pdf").c_str()), 0);
}

} // namespace
