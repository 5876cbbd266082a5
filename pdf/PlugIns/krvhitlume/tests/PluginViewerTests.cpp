// The plug-in in the stand-in viewer: start-up, commands, document notifications and hit
// stepping on a real six-page PDF, with the viewer's faults injected.

#include "PluginViewerRun.h"

#include "HttpPeers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Script commands for the two hit steps; each produces one block whose command starts with "menu".
const char kNext[] = "menu KRVC:KorvaneHitHltNextHitMItem";
const char kPrev[] = "menu KRVC:KorvaneHitHltPrevHitMItem";

std::string Model()
{
    // The fixture PDF behind every open command.
    return WinePath(KRV_HIT_FIXTURE_MODEL);
}

// Hit data in a "#data=" URL; line ends and blanks percent-encoded.
std::string DataUrl(const std::string& units, const std::vector<std::string>& hits)
{
    // Wraps the hits in the XML the plug-in reads; units is "words" or "characters".
    std::string text = "<XML>\n<Body units=" + units + " color=#ff00ff>\n<Highlight>\n";
    for (const std::string& hit : hits)
        text += hit + "\n";
    text += "</Highlight>\n</Body>\n</XML>\n";
    std::string url = "file:///hits.pdf#data=";
    // Only line ends and blanks are encoded, e.g. "<loc pg=1 pos=0 len=1>" becomes
    // "<loc%20pg=1%20pos=0%20len=1>"; '#', '=' and '<' pass as they are.
    for (char c : text) {
        if (c == '\n')
            url += "%0A";
        else if (c == ' ')
            url += "%20";
        else
            url += c;
    }
    return url;
}

std::string Open(const std::string& url)
{
    // Opens the fixture file under the given URL, whose fragment or query carries the hit data.
    return "open \"" + url + "\" \"" + Model() + "\"\n";
}

// The fixture (see CMakeLists): page 1 "alpha beta alpha gamma", page 3 "delta alpha epsilon",
// page 5 "zeta alpha eta theta"; pages 0, 2 and 4 hold no hit. Page 1's hits stand apart in the
// list; the list also holds pages outside the document.
std::string StandardHits()
{
    // Seven hits, of which three lie outside pages 0 to 5 (2000000000, -1 and 6) and are dropped.
    // A page 3 hit sits between page 1's two, so hits must be grouped by page rather than taken in
    // list order.
    return DataUrl("words", {"<loc pg=1 pos=0 len=1>", "<loc pg=3 pos=1 len=1>", "<loc pg=1 pos=2 len=1>",
                             "<loc pg=2000000000 pos=1 len=1>", "<loc pg=-1 pos=1 len=1>",
                             "<loc pg=6 pos=0 len=1>", "<loc pg=5 pos=1 len=1>"});
}

TEST(PluginInViewer, StartsWithItsMenusButtonsAndNotificationsAndRemovesThemAtUnload)
{
    // Dumps before and after unload, to compare what the plug-in installed with what it left
    // behind.
    const ViewerResult run = RunViewer("dump\nunload\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.blocksOf("dump").size(), 2u) << run.output;
    const std::string& loaded = run.blocksOf("dump")[0]->text;
    EXPECT_NE(loaded.find("item \"Previous Hit (Ctrl+Shift+Backspace)\" name \"KRVC:KorvaneHitHltPrevHitMItem\" key "
                          "Ctrl+Shift+Backspace icon yes enabled no"),
              std::string::npos)
        << loaded;
    EXPECT_NE(loaded.find("item \"Next Hit (Ctrl+Shift+Space)\" name \"KRVC:KorvaneHitHltNextHitMItem\""), std::string::npos);
    EXPECT_NE(loaded.find("item \"Korvane Hitlume Highlighter\""), std::string::npos);
    EXPECT_NE(loaded.find("button \"KRVC:KorvaneHitHltPrevHitButton\" help \"Previous Hit - Ctrl+Shift+Backspace\" "
                          "external 3 icon yes enabled no"),
              std::string::npos);
    EXPECT_NE(loaded.find("button \"KRVC:KorvaneHitHltNextHitButton\" help \"Next Hit - Ctrl+Shift+Space\""),
              std::string::npos);
    EXPECT_NE(loaded.find("toolbar position \"Korvane\" external no size 64 inDoc 1 window none dock 0 stack -1 "
                          "offset -1 order -1"),
              std::string::npos);
    EXPECT_NE(loaded.find("notifications 4x1 8x1 14x1"), std::string::npos);
    EXPECT_EQ(run.logCount("InitPlugIn... Done"), 1);
    // 0x20000, the answer the handshake test expects, is logged in decimal with grouping.
    EXPECT_EQ(run.logCount("krvhitlume.api: PIHandshake, version =  131,072"), 1) << run.log;

    const std::string& unloaded = run.blocksOf("dump")[1]->text;
    EXPECT_EQ(unloaded.find("HitHltPrevHit"), std::string::npos) << unloaded;
    EXPECT_EQ(unloaded.find("HitHltNextHit"), std::string::npos);
    // The About item stays after unload while both hit commands go.
    EXPECT_NE(unloaded.find("item \"Korvane Hitlume Highlighter\""), std::string::npos);
    EXPECT_EQ(unloaded.find("notifications 4"), std::string::npos);
    // No page or block is left held after unload.
    EXPECT_NE(unloaded.find("counters pages 0 blocks 0"), std::string::npos);
}

TEST(PluginInViewer, HandshakeVersions)
{
    const struct {
        const char* offered;
        const char* answered;
        bool loads;
    } cases[] = {
        {"0x20000", "0x20000", true},
        {"0x30000", "0x20000", true},
        {"0x10000", "0x10000", false},
    };
    for (const auto& c : cases) {
        ViewerOptions options;
        options.settings = {std::string("handshake-version ") + c.offered};
        const ViewerResult run = RunViewer("dump\n", options);
        EXPECT_TRUE(run.has(std::string("PlugInMain offered ") + c.offered + " answered " + c.answered)) << run.output;
        EXPECT_EQ(run.has("HitHltNextHitMItem"), c.loads) << c.offered << "\n" << run.output;
    }
}

TEST(PluginInViewer, VersionGate)
{
    const struct {
        const char* version;
        bool accepted;
        const char* logLine;
    } cases[] = {
        {"7.9", false, "Incompatible version, exiting (too old) 8 "},
        {"26.0", false, "Incompatible version, exiting (too new) 25 "},
        {"8.0", true, "Acrobat viewer version: 8.0"},
        {"25.10", true, "Acrobat viewer version: 25.a"},
    };
    for (const auto& c : cases) {
        ViewerOptions options;
        options.settings = {std::string("set-version ") + c.version};
        const ViewerResult run = RunViewer("dump\n", options);
        EXPECT_EQ(run.has("HitHltNextHitMItem"), c.accepted) << c.version << "\n" << run.output;
        EXPECT_EQ(run.has("notifications 4x1 8x1 14x1"), c.accepted) << c.version;
        EXPECT_EQ(run.logCount(c.logLine), 1) << c.version << "\n" << run.log;
    }
}

// A log that cannot be made in the temporary folder is made in the low-integrity one.
TEST(PluginInViewer, LogFallsBackToTheLowIntegrityFolder)
{
    ViewerOptions options;
    // The plug-in's temporary folder is missing, so the log must be found in the low-integrity
    // folder, where RunViewer reads it.
    options.logBlockedInTemp = true;
    const ViewerResult run = RunViewer(Open(StandardHits()) + "dump\n", options);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.logCount("krvhitlume.api (ViewerWithUserKey.exe)"), 1) << run.log;
    EXPECT_EQ(run.logCount("InitPlugIn... Done"), 1) << run.log;
    // A line logged after the document opened, so the fallback file holds the whole run.
    EXPECT_EQ(run.logCount("ShowHitsOnPage done 1"), 1) << run.log;
}

// A viewer the plug-in refuses still calls its unload: nothing was installed, so nothing is
// removed, and the unload answers true.
TEST(PluginInViewer, UnloadAfterAFailedInitialisation)
{
    ViewerOptions options;
    // 7.9 is refused by the version gate, so initialisation fails before anything is installed.
    options.settings = {"set-version 7.9"};
    const ViewerResult run = RunViewer("dump\nunload\ndump\n", options);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.has("plug-in krvhitlume.api: init failed")) << run.output;
    EXPECT_TRUE(run.has("plug-in krvhitlume.api: unloaded\n")) << run.output;
    EXPECT_FALSE(run.has("unload returned false")) << run.output;
    EXPECT_FALSE(run.has("problem:")) << run.output;
    EXPECT_EQ(run.logCount(" calling "), 0) << run.log; // no viewer call failed
    // Every viewer counter is zero, menus included.
    EXPECT_NE(run.last("dump").text.find("counters pages 0 blocks 0 menus 0"), std::string::npos)
        << run.last("dump").text;
}

TEST(PluginInViewer, HostTablesAreAllRequiredAndFallBackWhenTheirVersionIsUnknown)
{
    const struct {
        const char* setting;
        bool loads;
    } cases[] = {
        {"missing-table Core", false},        {"missing-table AcroSupport", false},
        {"missing-table Cos", false},         {"missing-table PDModel", false},
        {"missing-table PDSysFont", false},   {"missing-table AcroView", false},
        {"missing-table ASExtra", false},     {"table-version Win 0", false},
        {"table-version AcroView 0xFFFFFFFF", true}, // the first fallback below the request
        {"table-version PDSysFont 0xFFFFFFFF", true}, // found again at 0x40000 by the fallback walk
    };
    for (const auto& c : cases) {
        ViewerOptions options;
        // Logging is off, so the log must stay empty even in the cases that load.
        options.logging = false;
        options.settings = {c.setting};
        const ViewerResult run = RunViewer("dump\n", options);
        EXPECT_EQ(run.has("HitHltNextHitMItem"), c.loads) << c.setting << "\n" << run.output;
        EXPECT_TRUE(run.log.empty()) << c.setting;
    }
}

TEST(PluginInViewer, StepsFromPageToPageWithHitsWithoutWrapping)
{
    std::string script = Open(StandardHits()) + "dump\n";
    // From page 1, Next goes to 3, then 5, then stays on 5; Previous goes to 3, then 1, then stays
    // on 1, so neither end wraps.
    const char* const steps[] = {kNext, kNext, kNext, kPrev, kPrev, kPrev};
    for (const char* step : steps)
        script += std::string(step) + "\n";
    script += "unload\ndump\n";
    const ViewerResult run = RunViewer(script);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The document opens on the page of the first hit in list order, with both hits of page 1.
    EXPECT_TRUE(run.last("open").has("selection set on page 1")) << run.output;
    ASSERT_EQ(run.blocksOf("dump").size(), 2u) << run.output;
    const std::string& opened = run.blocksOf("dump")[0]->text;
    EXPECT_NE(opened.find("words 0:\"alpha\" 2:\"alpha\""), std::string::npos) << opened;
    EXPECT_NE(opened.find("item \"Next Hit (Ctrl+Shift+Space)\" name \"KRVC:KorvaneHitHltNextHitMItem\" key "
                          "Ctrl+Shift+Space icon yes enabled yes"),
              std::string::npos);

    const int expectedPages[] = {3, 5, 5, 3, 1, 1};
    const std::vector<const ViewerBlock*> moves = run.blocksOf("menu");
    ASSERT_EQ(moves.size(), 6u);
    for (size_t i = 0; i < moves.size(); ++i)
        EXPECT_TRUE(moves[i]->has("selection set on page " + std::to_string(expectedPages[i])))
            << "step " << i << ": " << moves[i]->text;

    // Logged once per dropped hit, not once per step.
    EXPECT_EQ(run.logCount("Hit dropped, page outside the document"), 3) << run.log;
    // After unload nothing is held: no page, block, menu, selection or frame.
    EXPECT_NE(run.blocksOf("dump")[1]->text.find("counters pages 0 blocks 0 menus 0 selections 0 frames 0"),
              std::string::npos)
        << run.blocksOf("dump")[1]->text;
}

TEST(PluginInViewer, PageChangesShowTheNewPagesHits)
{
    // goto 3 shows page 3's hit and scrolling does not show it again; pages 2 and 4 have no hits,
    // and Next from 2 and Previous from 4 both land on 3.
    const std::string script = Open(StandardHits()) + "goto 3\ndump\nscroll 10\ngoto 2\n" + kNext + "\ngoto 4\n" +
                               kPrev + "\ndump\n";
    const ViewerResult run = RunViewer(script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<const ViewerBlock*> gotos = run.blocksOf("goto");
    ASSERT_EQ(gotos.size(), 3u);
    EXPECT_TRUE(gotos[0]->has("selection set on page 3")) << gotos[0]->text;
    EXPECT_FALSE(gotos[1]->has("selection set")) << gotos[1]->text; // page 2 has no hits
    EXPECT_FALSE(gotos[2]->has("selection set")) << gotos[2]->text;
    // Page 3's hit is word 1, "alpha" in "delta alpha epsilon".
    EXPECT_NE(run.blocksOf("dump")[0]->text.find("words 1:\"alpha\""), std::string::npos);
    EXPECT_FALSE(run.last("scroll").has("selection set"));
    const std::vector<const ViewerBlock*> moves = run.blocksOf("menu");
    ASSERT_EQ(moves.size(), 2u) << run.output;
    ASSERT_EQ(run.blocksOf("dump").size(), 2u) << run.output;
    EXPECT_TRUE(moves[0]->has("selection set on page 3")) << moves[0]->text; // Next from page 2
    EXPECT_TRUE(moves[1]->has("selection set on page 3")) << moves[1]->text; // Previous from page 4
    // Each page move inside the highlighter comes back as a page change, which is skipped.
    EXPECT_EQ(run.logCount("ShowHitsOnPage done 3"), 3) << run.log;
}

TEST(PluginInViewer, EachDocumentHasItsOwnHighlighterUntilItCloses)
{
    // The second document (active) has no hits; closing it makes the first active again.
    const std::string script = Open(StandardHits()) + Open("file:///hits.pdf#data=hello") +
                               "button KRVC:KorvaneHitHltNextHitButton\ndump\nclose\n"
                               "button KRVC:KorvaneHitHltNextHitButton\ndump\nclose\n" +
                               kNext + "\ndump\n";
    // Two presses of the Next button: the first, while the hitless second document is active, does
    // nothing; the second, after it closes, lands on page 3 of the first.
    const ViewerResult run = RunViewer(script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<const ViewerBlock*> dumps = run.blocksOf("dump");
    const std::vector<const ViewerBlock*> buttons = run.blocksOf("button");
    ASSERT_EQ(dumps.size(), 3u);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_NE(dumps[0]->text.find("button \"KRVC:KorvaneHitHltNextHitButton\" help \"Next Hit - Ctrl+Shift+Space\" "
                                  "external 3 icon yes enabled no"),
              std::string::npos)
        << dumps[0]->text;
    EXPECT_FALSE(buttons[0]->has("selection set")) << buttons[0]->text;
    EXPECT_TRUE(buttons[1]->has("selection set on page 3")) << buttons[1]->text;
    EXPECT_NE(dumps[1]->text.find("external 3 icon yes enabled yes"), std::string::npos) << dumps[1]->text;
    // One highlighter is deleted for each close.
    EXPECT_EQ(run.logCount("Deleting highlighter"), 2) << run.log;
    // Without documents the hit commands are disabled; About is not.
    EXPECT_NE(dumps[2]->text.find("KRVC:KorvaneHitHltNextHitMItem\" key Ctrl+Shift+Space icon yes enabled no"),
              std::string::npos)
        << dumps[2]->text;
    EXPECT_NE(dumps[2]->text.find("KRVC:KorvaneHitHltAboutHitlumeMItem\" key none icon no enabled yes"),
              std::string::npos);
    // After the last close, Next selects nothing.
    EXPECT_FALSE(run.last("menu").has("selection set"));
}

TEST(PluginInViewer, WordsAndCharacterUnits)
{
    const struct {
        const char* units;
        const char* hit;
        const char* ranges;
        const char* words;
    } cases[] = {
        {"words", "<loc pg=1 pos=1 len=2>", "by word", "words 1:\"beta\" 2:\"alpha\""},
        {"characters", "<loc pg=1 pos=6 len=4>", "by character", "words 1:\"beta\""},
    };
    for (const auto& c : cases) {
        const ViewerResult run = RunViewer(Open(DataUrl(c.units, {c.hit})) + "dump\n");
        const std::string& dump = run.last("dump").text;
        EXPECT_NE(dump.find(std::string("selection page 1 ") + c.ranges), std::string::npos) << c.units << "\n" << dump;
        EXPECT_NE(dump.find(c.words), std::string::npos) << c.units << "\n" << dump;
    }
}

TEST(PluginInViewer, OffsetsBeyondTheSelectionFieldsAreSkippedNotCut)
{
    const ViewerResult run =
        RunViewer(Open(DataUrl("words", {"<loc pg=1 pos=65537 len=1>", "<loc pg=1 pos=3 len=1>"})) + "dump\n");
    const std::string& dump = run.last("dump").text;
    EXPECT_NE(dump.find("ranges 3+1\n"), std::string::npos) << dump; // not 1+1 from 65537's low 16 bits
    // The oversized offset is logged and dropped, while pos 3 on page 1 is still shown.
    EXPECT_EQ(run.logCount("Hit dropped, does not fit the selection: pg=1 pos=65537 len=1"), 1) << run.log;
}

// Hits that cannot be shown never enter the page index: the document opens on the first page
// with a hit that can be shown, and Previous does not go back to a page where nothing is shown.
TEST(PluginInViewer, OpensOnTheFirstPageWithAHitThatCanBeShown)
{
    // Page 1's only hit is too large and page 3's first hit has length 0, so page 1 never enters
    // the index and the document opens on page 3.
    const ViewerResult run = RunViewer(Open(DataUrl("words", {"<loc pg=1 pos=70000 len=1>", "<loc pg=3 pos=1 len=0>",
                                                              "<loc pg=3 pos=1 len=1>", "<loc pg=5 pos=1 len=1>"})) +
                                       kPrev + "\n" + kNext + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.last("open").has("selection set on page 3")) << run.output;
    const std::vector<const ViewerBlock*> moves = run.blocksOf("menu");
    ASSERT_EQ(moves.size(), 2u) << run.output;
    EXPECT_TRUE(moves[0]->has("selection set on page 3")) << moves[0]->text; // not page 1
    EXPECT_TRUE(moves[1]->has("selection set on page 5")) << moves[1]->text;
    EXPECT_EQ(run.logCount("Hit dropped, length not above 0: <loc pg=3 pos=1 len=0>"), 1) << run.log;
    // Hits too large for the selection are counted in one summary line, here 1.
    EXPECT_EQ(run.logCount("Hits dropped, does not fit the selection: 1"), 1) << run.log;
}

TEST(PluginInViewer, DocumentsWithoutHitsLeaveTheCommandsDisabled)
{
    const struct {
        const char* what;
        std::string url;
        const char* logLine;
    } cases[] = {
        {"blank data", "file:///hits.pdf#data=%20%20%20", "Highlight data is blank"},
        {"not hit data", "file:///hits.pdf#data=hello", "Highlight data is not in the required format"},
        {"no hit", DataUrl("words", {}), "Highlight data contains no locations to highlight"},
        {"only pages outside", DataUrl("words", {"<loc pg=9 pos=0 len=1>"}),
         "Highlight data contains no locations to highlight"},
    };
    for (const auto& c : cases) {
        // Next, then About, then dump: Next must select nothing, while About still raises its
        // alert.
        const ViewerResult run = RunViewer(Open(c.url) + kNext + "\nmenu KRVC:KorvaneHitHltAboutHitlumeMItem\ndump\n");
        const std::string& dump = run.last("dump").text;
        EXPECT_NE(dump.find("KRVC:KorvaneHitHltNextHitMItem\" key Ctrl+Shift+Space icon yes enabled no"),
                  std::string::npos)
            << c.what << "\n" << dump;
        EXPECT_FALSE(run.last("menu KRVC:KorvaneHitHltNext").has("selection set")) << c.what;
        EXPECT_EQ(run.logCount(c.logLine), 1) << c.what << "\n" << run.log;
        EXPECT_TRUE(run.last("menu KRVC:KorvaneHitHltAbout").has("alert \"Korvane Highlighter Plug-In. "))
            << run.last("menu KRVC:KorvaneHitHltAbout").text;
    }
}

TEST(PluginInViewer, HitKeysFromTheOptionsKeepAlt)
{
    ViewerOptions options;
    // Keys set in the options replace the defaults; the menu titles then lose the key in brackets,
    // while the button help keeps it.
    options.nextHitKey = "Ctrl+Alt+N";
    options.prevHitKey = "Alt+p";
    const ViewerResult run = RunViewer(Open(StandardHits()) + "key Ctrl+Alt+N\nkey Alt+p\ndump\n", options);
    const std::string& dump = run.last("dump").text;
    EXPECT_NE(dump.find("item \"Next Hit\" name \"KRVC:KorvaneHitHltNextHitMItem\" key Ctrl+Alt+N"), std::string::npos)
        << dump;
    EXPECT_NE(dump.find("item \"Previous Hit\" name \"KRVC:KorvaneHitHltPrevHitMItem\" key Alt+p"), std::string::npos);
    EXPECT_NE(dump.find("help \"Next Hit - Ctrl+Alt+N\""), std::string::npos);
    // From page 1 the Next key goes to page 3, and the Previous key returns to page 1.
    EXPECT_TRUE(run.last("key Ctrl+Alt+N").has("selection set on page 3")) << run.output;
    EXPECT_TRUE(run.last("key Alt+p").has("selection set on page 1")) << run.output;
}

TEST(PluginInViewer, ViewerErrorsAreCaughtAndNothingIsLeftHeld)
{
    const struct {
        const char* fault;
        const char* command;
        const char* output;  // in the command's block
        const char* logLine;
    } cases[] = {
        {"PDDocAcquirePage raise", kNext, "alert \"FindWordByOffset() failed.\"",
         "in CDoc::acquirePage calling PDDocAcquirePage error = "},
        {"PDTextSelectCreateWordHilite raise", kNext, "", "in CPage::highlightByWord calling PDTextSelectCreateWordHilite"},
        {"PDTextSelectCreateWordHilite null", kNext, "", "page.highlightByWord failed"},
        {"AVDocGetPageView null", kNext, "", "AVDocGetPageView returned NULL"},
        {"AVDocSetSelection raise", kNext, "alert \"FindWordByOffset() failed.\"", "Viewer error while showing"},
        {"AVPageViewGoTo raise", kNext, "alert \"FindWordByOffset() failed.\"", "Viewer error while showing"},
        {"AVAppGetActiveDoc raise", kNext, "", "in GetActiveHighlighter calling AVAppGetActiveDoc"},
    };
    for (const auto& c : cases) {
        // Each fault is switched on for one Next, then off by its first word, e.g. "fail
        // PDDocAcquirePage off", before a second Next, an unload and a dump.
        const ViewerResult run = RunViewer(Open(StandardHits()) + "fail " + c.fault + "\n" + c.command +
                                           "\nfail " + std::string(c.fault).substr(0, std::string(c.fault).find(' ')) +
                                           " off\n" + kNext + "\nunload\ndump\n");
        EXPECT_EQ(run.exitCode, 0) << c.fault << "\n" << run.output;
        ASSERT_EQ(run.blocksOf("menu").size(), 2u) << c.fault << "\n" << run.output;
        const ViewerBlock& failed = *run.blocksOf("menu")[0];
        // An empty output means no alert is expected, so only the missing selection and the log
        // line are checked.
        if (*c.output)
            EXPECT_TRUE(failed.has(c.output)) << c.fault << "\n" << failed.text;
        EXPECT_FALSE(failed.has("selection set")) << c.fault << "\n" << failed.text;
        EXPECT_GE(run.logCount(c.logLine), 1) << c.fault << "\n" << run.log;
        // The plug-in goes on working once the viewer does.
        EXPECT_TRUE(run.blocksOf("menu")[1]->has("selection set on page")) << c.fault << "\n" << run.output;
        // Whatever the fault, unload leaves nothing held.
        EXPECT_NE(run.last("dump").text.find("counters pages 0 blocks 0 menus 0 selections 0 frames 0"),
                  std::string::npos)
            << c.fault << "\n" << run.last("dump").text;
    }
}

TEST(PluginInViewer, StartUpFaultsOfTheViewer)
{
    const struct {
        const char* fault;
        const char* present; // in the first dump
        const char* absent;
        const char* logLine;
    } cases[] = {
        {"fail AVAppGetMenubar null", "button \"KRVC:KorvaneHitHltNextHitButton\"", "item \"Next Hit", "No menubar"},
        {"fail AVToolButtonNew raise", "item \"Next Hit (Ctrl+Shift+Space)\"", "button \"KRVC:KorvaneHitHltNext",
         "Help string: Next Hit - Ctrl+Shift+Space"},
        {"fail AVAppRegisterNotification raise", "item \"Next Hit (Ctrl+Shift+Space)\"", "notifications 4",
         "in InitPlugIn calling AVAppRegisterNotification"},
    };
    for (const auto& c : cases) {
        ViewerOptions options;
        options.settings = {c.fault};
        const ViewerResult run = RunViewer("dump\nunload\ndump\n", options);
        EXPECT_EQ(run.exitCode, 0) << c.fault << "\n" << run.output;
        ASSERT_EQ(run.blocksOf("dump").size(), 2u) << c.fault << "\n" << run.output;
        const std::string& dump = run.blocksOf("dump")[0]->text;
        EXPECT_NE(dump.find(c.present), std::string::npos) << c.fault << "\n" << dump;
        EXPECT_EQ(dump.find(c.absent), std::string::npos) << c.fault << "\n" << dump;
        EXPECT_GE(run.logCount(c.logLine), 1) << c.fault << "\n" << run.log;
        // Unload still leaves no page or block held after a partial start-up.
        EXPECT_NE(run.last("dump").text.find("counters pages 0 blocks 0"), std::string::npos) << c.fault;
    }
}

TEST(PluginInViewer, WebDocumentsWithoutAHitFileAreLookedUpInTheHandOffTable)
{
    const std::string document = HttpPeers::httpUrl("/files/no_such_document.pdf");
    const struct {
        std::string url;
        int lookups;
    } cases[] = {
        {document, 1},
        {document + "#xml=" + HttpPeers::httpUrl("/files/no_such_hits.xml"), 0},
        {document + "?xml=" + HttpPeers::httpUrl("/files/no_such_hits.xml"), 0},
        {"file:///hits.pdf", 0},
    };
    for (const auto& c : cases) {
        const ViewerResult run = RunViewer(Open(c.url) + "dump\n");
        EXPECT_EQ(run.exitCode, 0) << c.url << "\n" << run.output;
        EXPECT_EQ(run.logCount("Checking IE"), c.lookups) << c.url << "\n" << run.log;
        EXPECT_FALSE(run.last("open").has("selection set")) << c.url;
    }
}

TEST(PluginInViewer, HitFileFromTheLoopbackServer)
{
    // The process id keeps the file name, and so the request count, apart from other runs that
    // share the loopback server.
    const std::string name = "viewer_hits_" + std::to_string(GetCurrentProcessId()) + ".xml";
    HttpPeers::writeFile(name, "<XML>\r\n<Body units=words color=#ff00ff>\r\n<Highlight>\r\n<loc pg=5 pos=3 len=1>\r\n"
                               "</Highlight>\r\n</Body>\r\n</XML>\r\n");
    const std::string url = "file:///hits.pdf?xml=" + HttpPeers::httpUrl("/files/" + name);
    const ViewerResult run = RunViewer(Open(url) + "dump\n");
    EXPECT_TRUE(run.last("open").has("selection set on page 5")) << run.output << run.log;
    // Word 3 on page 5, "theta" in "zeta alpha eta theta".
    EXPECT_NE(run.last("dump").text.find("words 3:\"theta\""), std::string::npos) << run.last("dump").text;
    // The hit file is fetched exactly once in the whole run.
    EXPECT_EQ(HttpPeers::requestCount(("GET /files/" + name).c_str()), 1);
}

// User information in a hit-file URL (often a password) never reaches the plug-in's log.
TEST(PluginInViewer, UserInformationNeverReachesTheLog)
{
    std::string hits = HttpPeers::httpUrl("/files/viewer_userinfo.xml");
    // The user information goes right after the scheme's "://".
    hits.insert(hits.find("://") + 3, "user:secret@");
    const std::string document = HttpPeers::httpUrl("/files/doc.pdf");
    // The same hit URL is given once by fragment and once by query, so both paths are checked.
    const ViewerResult run = RunViewer(Open(document + "#xml=" + hits) + Open(document + "?xml=" + hits) + "dump\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Masked at least once for each of the two opens.
    EXPECT_GE(run.logCount("********@"), 2) << run.log;
    EXPECT_EQ(run.logCount("secret"), 0) << run.log;
}

} // namespace
