/*
 * Drives one helper object in this process through BhoTest against a BrowserSite. Giving the
 * helper a site connects it to the browser events once, however often SetSite repeats, and
 * SetSite(nullptr) disconnects it and makes GetSite fail. Failures of the browser query or of
 * advise are only logged, and SetSite still answers S_OK. Losing the site also purges from the
 * hand-off table the entries of this process, while those of other processes are kept.
 */
#include "BhoTestEnvironment.h"

#include "KrvHitlumeBHO.h"

#include <cstdio>
#include <ctime>

namespace {

class BhoSite : public BhoTest {};

TEST_F(BhoSite, ConnectsToTheBrowserEventsWhileItHasASite)
{
    ComPtr<IObjectWithSite> helper = NewHelper();
    ComPtr<BrowserSite> site(BrowserSite::Create());
    // The cast picks the IConnectionPointContainer base of BrowserSite as the pointer the helper
    // receives as its site.
    ASSERT_EQ(helper.get()->SetSite(static_cast<IConnectionPointContainer*>(site.get())), S_OK);
    EXPECT_NE(site.get()->sink(), nullptr);
    EXPECT_EQ(site.get()->adviseCount(), 1);
    EXPECT_EQ(capture.count("DispEventAdvice OK"), 1);

    ComPtr<IUnknown> kept;
    ASSERT_EQ(helper.get()->GetSite(IID_IUnknown, reinterpret_cast<void**>(kept.put())), S_OK);
    // GetSite hands back the same IUnknown identity the helper was given.
    EXPECT_EQ(kept.get(), static_cast<IUnknown*>(static_cast<IConnectionPointContainer*>(site.get())));
    kept.reset();

    // A second site while connected keeps the one connection.
    ASSERT_EQ(helper.get()->SetSite(static_cast<IConnectionPointContainer*>(site.get())), S_OK);
    EXPECT_EQ(site.get()->adviseCount(), 1);

    ASSERT_EQ(helper.get()->SetSite(nullptr), S_OK);
    EXPECT_EQ(site.get()->sink(), nullptr);
    EXPECT_EQ(site.get()->unadviseCount(), 1);
    EXPECT_EQ(capture.count("SetSite - exit"), 1);
    EXPECT_EQ(helper.get()->GetSite(IID_IUnknown, reinterpret_cast<void**>(kept.put())), E_FAIL);
}

TEST_F(BhoSite, LogsFailedBrowserCallsAndStillAnswersOk)
{
    struct Case {
        bool failQuery;
        bool failAdvise;
        const char* line;
    } cases[] = {
        {true, false, "Call Failed: QueryInterface "},
        {false, true, "Call Failed: DispEventAdvice "},
    };
    for (const Case& c : cases) {
        // Captured lines are cleared so that each case counts only its own log lines.
        capture.lines.clear();
        ComPtr<IObjectWithSite> helper = NewHelper();
        ComPtr<BrowserSite> site(BrowserSite::Create());
        site.get()->setFailBrowserQuery(c.failQuery);
        site.get()->setFailAdvise(c.failAdvise);
        EXPECT_EQ(helper.get()->SetSite(static_cast<IConnectionPointContainer*>(site.get())), S_OK);
        EXPECT_EQ(site.get()->sink(), nullptr);
        EXPECT_EQ(capture.count(c.line), 1) << c.line;
        EXPECT_EQ(capture.count(" HRESULT: 8"), 1);
        EXPECT_EQ(capture.count("DispEventAdvice OK"), 0);
        EXPECT_EQ(helper.get()->SetSite(nullptr), S_OK);
        EXPECT_EQ(site.get()->unadviseCount(), 0);
    }
}

TEST_F(BhoSite, LosingTheSiteRemovesOnlyThisProcessesEntries)
{
    // Another process's live entry, written as that process would.
    char line[64];
    // The entry line holds the process id as 8 hex digits (0x1234 gives 00001234), then the
    // current time as 16 hex digits so the entry is recent, then a 32-hex-digit field and the
    // text.
    snprintf(line, sizeof line, "%08x %016llx ", 0x1234u, static_cast<unsigned long long>(time(nullptr)));
    TestFolder::WriteBytes(folder.file("table.log"),
                           std::string(line) + "0123456789abcdef0123456789abcdef#xml=http://other/hits.xml\r\n");
    AddUrlHighlightEntry("http://127.0.0.1/own.pdf#xml=http://127.0.0.1/own.xml#data=x", 0);
    ASSERT_EQ(tableEntries().count(), 2);

    ComPtr<IObjectWithSite> helper = NewHelper();
    ComPtr<BrowserSite> site(BrowserSite::Create());
    helper.get()->SetSite(static_cast<IConnectionPointContainer*>(site.get()));
    helper.get()->SetSite(nullptr);

    const UrlHighlightLists entries = tableEntries();
    ASSERT_EQ(entries.count(), 1);
    EXPECT_EQ(entries.processIds[0], 0x1234u);
}

} // namespace
