/*
 * Drives a helper through simulated BeforeNavigate2 events and checks what reaches the URL
 * hand-off table and the log. Each test gets a helper attached to a simulated browser site, fires
 * navigations at the site's sink, and inspects the table entries and captured log lines. Hit files
 * are served by a local HTTP peer, so the tests cover fetching, rejection of non-hit answers,
 * logging of URLs with user information, the entry size limit and the fragment filter.
 */
#include "BhoTestEnvironment.h"

#include "BrowserNavigation.h"
#include "DWString.h"
#include "HttpPeers.h"

#include <string>

namespace {

// The smallest hit data the reader accepts: one highlight on page 0.
const char* const kHitData =
    "<XML>\r\n<Body units=words color=#ff00ff mode=active version=2>\r\n<Highlight>\r\n"
    "<loc pg=0 pos=3 len=1>\r\n</Highlight>\r\n</Body>\r\n</XML>\r\n";

class BhoNavigation : public BhoTest {
protected:
    // The site is set in the constructor so the sink is connected before any test fires an event.
    BhoNavigation()
    {
        helper = NewHelper();
        site.reset(BrowserSite::Create());
        helper.get()->SetSite(static_cast<IConnectionPointContainer*>(site.get()));
    }
    // Clearing the site disconnects the sink and removes this process's table entries between
    // tests.
    ~BhoNavigation() override { helper.get()->SetSite(nullptr); }

    NavigationResult navigate(const std::string& url)
    {
        return FireBeforeNavigate2(site.get()->sink(), site.get()->frame(), DWString(url.c_str()).str());
    }

    // A document on the peer whose hit file is path on the peer.
    static std::string documentWithHits(const std::string& marker, const std::string& path)
    {
        return HttpPeers::httpUrl("/files/doc.pdf") + marker + HttpPeers::httpUrl(path);
    }

    ComPtr<IObjectWithSite> helper;
    ComPtr<BrowserSite> site;
};

TEST_F(BhoNavigation, RecordsAcceptedHitDataAndLetsTheNavigationGoOn)
{
    HttpPeers::writeFile("bho_hits.xml", kHitData);
    const std::string url = documentWithHits("#xml=", "/files/bho_hits.xml");
    const NavigationResult result = navigate(url);
    // The helper only records; the navigation proceeds unchanged and uncancelled.
    EXPECT_EQ(result.invokeResult, S_OK);
    EXPECT_FALSE(result.cancelled);
    EXPECT_FALSE(result.urlChanged);

    const UrlHighlightLists entries = tableEntries();
    ASSERT_EQ(entries.count(), 1);
    // Entries carry the recording process's id, which detach uses to remove them.
    EXPECT_EQ(entries.processIds[0], GetCurrentProcessId());
    DString encoded(kHitData);
    encoded.percentEncode();
    const std::string text = entries.texts.item(0);
    // Past its first 32 characters, the stored text is the fragment, the hit URL and "#data="
    // followed by the percent-encoded hit data.
    EXPECT_EQ(text.substr(32), "#xml=" + HttpPeers::httpUrl("/files/bho_hits.xml") + "#data=" + encoded.str());

    // The plug-in, seeing only the document URL, finds the data.
    DString mapped;
    // Lookup by the bare document URL must find the entry that was recorded under the full URL.
    ASSERT_TRUE(LookupUrlHighlightEntry(HttpPeers::httpUrl("/files/doc.pdf").c_str(), mapped));
    EXPECT_NE(std::string(mapped.str()).find("#data="), std::string::npos);
}

TEST_F(BhoNavigation, RecordsNothingForAnswersThatAreNotHitData)
{
    HttpPeers::writeFile("bho_plain.txt", "just some text, no hits");
    // Every case must leave the table empty: error pages, plain text, a missing file, a local file
    // URL and a fragment with no URL.
    const std::string cases[] = {
        documentWithHits("#xml=", "/status/404"),          // an HTML error page
        documentWithHits("#xml=", "/status/200"),          // an HTML page with status 200
        documentWithHits("#xml=", "/files/bho_plain.txt"), // any other text
        documentWithHits("#xml=", "/files/bho_missing.xml"),
        HttpPeers::httpUrl("/files/doc.pdf") + "#xml=file:///C:/windows/win.ini", // a local file
        HttpPeers::httpUrl("/files/doc.pdf") + "#xml",     // no hit-file URL
    };
    for (const std::string& url : cases) {
        const NavigationResult result = navigate(url);
        EXPECT_FALSE(result.cancelled) << url;
        EXPECT_FALSE(result.urlChanged) << url;
        EXPECT_EQ(tableEntries().count(), 0) << url;
    }
    // At least the bare "#xml" case logs that no XML URL was found.
    EXPECT_GE(capture.count("No XML URL"), 1);
}

// User information in a hit-file URL (often a password) never reaches the log, whichever line
// the URL turns up in.
TEST_F(BhoNavigation, UserInformationNeverReachesTheLog)
{
    HttpPeers::writeFile("bho_userinfo.xml", kHitData);
    std::string withUser = HttpPeers::httpUrl("/files/bho_userinfo.xml");
    // The user information is inserted right after the scheme's "://".
    withUser.insert(withUser.find("://") + 3, "user:secret@");
    const std::string cases[] = {
        HttpPeers::httpUrl("/files/doc.pdf") + "#xml=" + withUser,
        HttpPeers::httpUrl("/files/doc.pdf") + "?xml=" + withUser + "#xml",
    };
    for (const std::string& url : cases) {
        navigate(url);
        EXPECT_EQ(tableEntries().count(), 0) << url;
    }
    EXPECT_GE(capture.count("HandlePdfUrl"), 2);
    // Each logged URL must show the masked form, at least once per case.
    EXPECT_GE(capture.count("********@"), 2);
    std::string leaked;
    for (const std::string& line : capture.lines)
        if (line.find("secret") != std::string::npos)
            leaked += line + "\n";
    EXPECT_EQ(leaked, "");
}

// The hand-off entry has a size limit (the URL with its percent-encoded hit data): about 5,000
// hits. Hit data beyond it is not recorded, and the log says how large it was and the limit.
TEST_F(BhoNavigation, HitDataBeyondTheEntryLimitIsLoggedWithItsSize)
{
    const struct {
        int hits;
        bool recorded;
    } cases[] = {{5000, true}, {6000, false}}; // about 47 characters a hit
    for (const auto& c : cases) {
        std::string data = "<XML>\r\n<Body units=words color=#ff00ff mode=active version=2>\r\n<Highlight>\r\n";
        for (int i = 0; i < c.hits; ++i)
            data += "<loc pg=" + std::to_string(i / 100) + " pos=" + std::to_string((i % 100) * 10) + " len=1>\r\n";
        data += "</Highlight>\r\n</Body>\r\n</XML>\r\n";
        const std::string name = "bho_many_" + std::to_string(c.hits) + ".xml";
        HttpPeers::writeFile(name, data);
        navigate(documentWithHits("#xml=", "/files/" + name));
        // The table keeps the 5,000-hit entry from the first pass; the 6,000-hit pass adds
        // nothing.
        EXPECT_EQ(tableEntries().count(), 1) << c.hits; // the 5,000 hits' entry only
        // Only the rejected pass logs the limit.
        EXPECT_EQ(capture.count("the limit is 262143"), c.recorded ? 0 : 1) << c.hits;
    }
    // The rejection message appears exactly once across both passes.
    EXPECT_EQ(capture.count("Entry not added: its URL with the hit data has "), 1);
}

TEST_F(BhoNavigation, IgnoresUrlsWithoutALowerCaseXmlFragment)
{
    HttpPeers::writeFile("bho_ignored.xml", kHitData);
    const std::string cases[] = {
        HttpPeers::httpUrl("/files/doc.pdf"),
        documentWithHits("#XML=", "/files/bho_ignored.xml"),
        documentWithHits("?xml=", "/files/bho_ignored.xml"),
    };
    for (const std::string& url : cases) {
        const NavigationResult result = navigate(url);
        EXPECT_FALSE(result.cancelled) << url;
        EXPECT_FALSE(result.urlChanged) << url;
    }
    // A request count of zero shows that the filter acts before any fetch.
    EXPECT_EQ(HttpPeers::requestCount("/files/bho_ignored.xml"), 0);
    EXPECT_EQ(tableEntries().count(), 0);
    EXPECT_EQ(capture.count("HandlePdfUrl"), 0);
}

TEST_F(BhoNavigation, ArgumentsOfAnotherShapeAreIgnored)
{
    // The URL as a bare string, too few arguments, and another event.
    VARIANT args[7];
    for (VARIANT& arg : args)
        VariantInit(&arg);
    // Three arguments instead of seven must be ignored without reading the URL slot.
    DISPPARAMS tooFew = {args, nullptr, 3, 0};
    EXPECT_EQ(site.get()->sink()->Invoke(250, IID_NULL, 0, DISPATCH_METHOD, &tooFew, nullptr, nullptr, nullptr), S_OK);
    // Seven empty variants have no string URL, so the handler is never called.
    DISPPARAMS emptyArgs = {args, nullptr, 7, 0};
    EXPECT_EQ(site.get()->sink()->Invoke(250, IID_NULL, 0, DISPATCH_METHOD, &emptyArgs, nullptr, nullptr, nullptr), S_OK);
    // Null parameters must also be tolerated with S_OK.
    EXPECT_EQ(site.get()->sink()->Invoke(250, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr), S_OK);
    // An event other than 250 returns S_OK without being examined.
    EXPECT_EQ(site.get()->sink()->Invoke(259, IID_NULL, 0, DISPATCH_METHOD, &emptyArgs, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(tableEntries().count(), 0);
}

} // namespace
