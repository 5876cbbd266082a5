#include "BhoTestEnvironment.h"

#include "BrowserNavigation.h"
#include "DWString.h"
#include "HttpPeers.h"

#include <string>

namespace {

const char* const kHitData =
    "<XML>\r\n<Body units=words color=#ff00ff mode=active version=2>\r\n<Highlight>\r\n"
    "<loc pg=0 pos=3 len=1>\r\n</Highlight>\r\n</Body>\r\n</XML>\r\n";

class BhoNavigation : public BhoTest {
protected:
    BhoNavigation()
    {
        helper = NewHelper();
        site.reset(BrowserSite::Create());
        helper.get()->SetSite(static_cast<IConnectionPointContainer*>(site.get()));
    }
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
    EXPECT_EQ(result.invokeResult, S_OK);
    EXPECT_FALSE(result.cancelled);
    EXPECT_FALSE(result.urlChanged);

    const UrlHighlightLists entries = tableEntries();
    ASSERT_EQ(entries.count(), 1);
    EXPECT_EQ(entries.processIds[0], GetCurrentProcessId());
    DString encoded(kHitData);
    encoded.percentEncode();
    const std::string text = entries.texts.item(0);
    EXPECT_EQ(text.substr(32), "#xml=" + HttpPeers::httpUrl("/files/bho_hits.xml") + "#data=" + encoded.str());

    // The plug-in, seeing only the document URL, finds the data.
    DString mapped;
    ASSERT_TRUE(LookupUrlHighlightEntry(HttpPeers::httpUrl("/files/doc.pdf").c_str(), mapped));
    EXPECT_NE(std::string(mapped.str()).find("#data="), std::string::npos);
}

TEST_F(BhoNavigation, RecordsNothingForAnswersThatAreNotHitData)
{
    HttpPeers::writeFile("bho_plain.txt", "just some text, no hits");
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
    EXPECT_GE(capture.count("No XML URL"), 1);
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
    DISPPARAMS tooFew = {args, nullptr, 3, 0};
    EXPECT_EQ(site.get()->sink()->Invoke(250, IID_NULL, 0, DISPATCH_METHOD, &tooFew, nullptr, nullptr, nullptr), S_OK);
    DISPPARAMS emptyArgs = {args, nullptr, 7, 0};
    EXPECT_EQ(site.get()->sink()->Invoke(250, IID_NULL, 0, DISPATCH_METHOD, &emptyArgs, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(site.get()->sink()->Invoke(250, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(site.get()->sink()->Invoke(259, IID_NULL, 0, DISPATCH_METHOD, &emptyArgs, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(tableEntries().count(), 0);
}

} // namespace
