// The stand-in viewer driven by scripts, with the probe plug-in: each case's output is compared
// byte for byte with its expected file (tests/cases/NAME.script -> NAME.expected).
#include "ViewerRun.h"

#include "DString.h"
#include "TestFolder.h"
#include "ThrowawayKey.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string ReadCaseFile(const std::string& name)
{
    DString text;
    const std::string path = std::string(KRV_VIEWER_CASES) + "/" + name;
    EXPECT_EQ(0, text.loadFromFile(path.c_str(), 1024 * 1024)) << path;
    return std::string(text.str(), static_cast<size_t>(text.length()));
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Runs the script with the probe plug-in; "@SAMPLES@" stands for the samples folder both ways.
int RunScript(std::string script, std::string& output, ViewerSettings settings = ViewerSettings())
{
    ReplaceAll(script, "@SAMPLES@", KRV_VIEWER_SAMPLES);
    settings.pluginPaths.push_back(KRV_PROBE_PLUGIN);
    std::ostringstream out;
    const int result = RunViewerScript(settings, script, out);
    output = out.str();
    ReplaceAll(output, KRV_VIEWER_SAMPLES, "@SAMPLES@");
    return result;
}

TEST(ViewerScripts, OutputsMatchTheirExpectedFiles)
{
    const struct {
        const char* name;
        int result;
    } cases[] = {
        {"load_and_dump", 0},          // handshake, table imports, menus, toolbar, notifications
        {"handshake_old", 0},          // offered 0x10000: answered, then set-up refuses
        {"table_missing", 0},          // a missing table refuses the plug-in
        {"table_version_unknown", 0},  // the version query answers 0xFFFFFFFF
        {"table_version_zero", 0},     // the version query answers 0: refused
        {"viewer_too_old", 0},         // viewer 7.10: init fails, nothing installed
        {"notifications", 0},          // open, goto (also from inside a command), scroll, close
        {"selections", 0},             // word and character selections, key and button
        {"faults", 0},                 // injected raise and null answers, uncaught raise
        {"unload", 0},                 // unload removes; what is left registered is a problem
        {"script_errors", 1},          // bad lines are reported, the script goes on
    };
    for (const auto& c : cases) {
        std::string output;
        EXPECT_EQ(c.result, RunScript(ReadCaseFile(std::string(c.name) + ".script"), output)) << c.name;
        EXPECT_EQ(ReadCaseFile(std::string(c.name) + ".expected"), output) << c.name;
    }
}

TEST(ViewerScripts, RenderWritesTheSelectionBoxesOfThePage)
{
    TestFolder folder;
    const std::string png = folder.file("page1.png");
    std::string output;
    ASSERT_EQ(0, RunScript("open doc @SAMPLES@/sample.model\ngoto 1\nmenu Probe:SelectWords\n"
                           "render 1 \"" + png + "\"\nrender 0 \"" + png + "0\"\n",
                           output));
    EXPECT_NE(std::string::npos, output.find("render page 1: 3 boxes")) << output;
    EXPECT_NE(std::string::npos, output.find("render page 0: 0 boxes")) << output;
    std::string boxes = TestFolder::ReadBytes(png + ".boxes");
    ReplaceAll(boxes, KRV_VIEWER_SAMPLES, "@SAMPLES@");
    ReplaceAll(boxes, png, "OUT");
    // Words 1 and 2 ("page", "with") and word 4 ("word") of page 1, in range order.
    EXPECT_EQ("krv-render 1\nsource @SAMPLES@/sample.pdf\npage 1 612 792\noutput OUT\n"
              "box 116.03 63.38 142.72 74.48\nbox 146.05 63.38 167.39 74.48\n"
              "box 190.74 63.38 216.74 74.48\n",
              boxes);
}

TEST(ViewerScripts, CurrentUserIsTheGivenKeyWhilePluginsRun)
{
    ThrowawayKey key;
    ASSERT_TRUE(key.created());
    const std::wstring greeting = L"hello";
    ASSERT_EQ(ERROR_SUCCESS,
              RegSetKeyValueW(key.key(), L"Software\\KrvProbe", L"Greeting", REG_SZ, greeting.c_str(),
                              static_cast<DWORD>((greeting.size() + 1) * sizeof(wchar_t))));
    ViewerSettings settings;
    settings.currentUserKey = key.path();
    std::string output;
    ASSERT_EQ(0, RunScript("dump\n", output, settings));
    EXPECT_NE(std::string::npos, output.find("\"probe: greeting hello\"")) << output;

    // Afterwards HKEY_CURRENT_USER is the user's own key again.
    RegistryKeyHandle reopened;
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, Wide(key.path()).c_str(), 0, KEY_READ,
                                           reopened.put()));
}

}  // namespace
