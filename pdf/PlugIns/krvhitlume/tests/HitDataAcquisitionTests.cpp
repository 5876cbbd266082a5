#include "HitDataAcquisition.h"

#include "FileSystem.h"
#include "HttpPeers.h"
#include "LogCapture.h"
#include "PluginOptionsLoading.h"
#include "TempHitFileTestSupport.h"
#include "TestFolder.h"
#include "ThrowawayKey.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

namespace {

const std::string kHitData = "<XML>\r\n<Body units=words color=#ff0000>\r\n<Highlight>\r\n<loc pg=0 pos=1 len=1>\r\n"
                             "</Highlight>\r\n</Body>\r\n</XML>\r\n";

const HitDataCaller kViewer = HitDataCaller::ViewerPlugIn(26, false);
const HitDataCaller kBrowser = HitDataCaller::BrowserHelper();

// A fixture name of this process's own on the peers.
std::string Unique(const std::string& name)
{
    return "fetch" + std::to_string(GetCurrentProcessId()) + "-" + name;
}

// A web document's server: the second host, which is not local.
std::string Web(const std::string& path)
{
    return "http://127.0.0.2:" + std::to_string(HttpPeers::otherHostPort()) + path;
}

std::string PercentEncoded(const std::string& text)
{
    DString out;
    out.appendPercentEncoded(text.c_str());
    return out.str();
}

std::string WithSlashes(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// Every fetch reads the options from a key of the test's own; the temporary folder and the log
// are the test's own too.
class HitDataAcquisitionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(key_.created());
        SetPluginOptionsKeyPathForTesting(keyPath_.c_str());
    }
    void TearDown() override
    {
        SetPluginOptionsKeyPathForTesting(nullptr);
        if (HasFailure())
            for (const std::string& line : capture_.lines)
                std::printf("log: %s\n", line.c_str());
    }

    void store(const KrvHitlumePluginOptions& options)
    {
        KrvHitlumePluginOptions copy = options;
        copy.setKeyPath(keyPath_.c_str());
        ASSERT_TRUE(copy.Write());
    }
    bool fetch(const std::string& url, const HitDataCaller& caller, std::string& text)
    {
        KrvHitlumePluginOptions options;
        DString out("old");
        const bool result = GetHighlightsFromUrl(options, url.c_str(), out, caller);
        text.assign(out.str(), static_cast<size_t>(out.length()));
        return result;
    }
    // A hit file on the peers; its path below the servers' root.
    std::string serve(const std::string& name, const std::string& bytes = kHitData)
    {
        HttpPeers::writeFile(Unique(name), bytes);
        return "/files/" + Unique(name);
    }
    int requests(const std::string& piece) const { return HttpPeers::requestCount(piece.c_str()); }

    TestFolder folder_;
    TempFolderOverride temp_ {folder_.path()};
    LogCapture capture_ {folder_};
    ThrowawayKey key_;
    std::string keyPath_ = key_.path("options");
};

TEST_F(HitDataAcquisitionTest, DataInTheUrl)
{
    struct {
        const char* url;
        bool webHighlighting;
        HitDataCaller caller;
        bool result;
        const char* text;
    } const cases[] = {
        {"http://www.example.com/a.pdf#data=%3CXML%3E+x%2B1", true, kViewer, true, "<XML> x+1"},
        {"http://www.example.com/a.pdf#data=", true, kViewer, true, ""},
        {"http://www.example.com/a.pdf#data=a#data=b", true, kViewer, true, "a#data=b"},
        {"http://www.example.com/a.pdf#data=abc", false, kViewer, false, ""},
        {"http://www.example.com/a.pdf#data=abc", false, HitDataCaller::ViewerPlugIn(26, true), true, "abc"},
        {"file:///C:/docs/a.pdf#data=abc", false, kViewer, true, "abc"},
        {"http://localhost/a.pdf#data=abc", false, kViewer, true, "abc"},
        {"http://www.example.com/a.pdf#data=abc", true, kBrowser, false, ""},
    };
    for (const auto& c : cases) {
        KrvHitlumePluginOptions options;
        options.AllowWebHighlighting = c.webHighlighting;
        store(options);
        std::string text;
        EXPECT_EQ(fetch(c.url, c.caller, text), c.result) << c.url;
        EXPECT_EQ(text, c.text) << c.url;
    }
    EXPECT_EQ(capture_.count("Xml from URL table"), 6);
    EXPECT_EQ(capture_.count("Highlighting request rejected (3) http://www.example.com/a.pdf#data=abc"), 1);
    EXPECT_EQ(capture_.count("No XML URL"), 1);
}

TEST_F(HitDataAcquisitionTest, DataInTheUrlComesBeforeAHitFile)
{
    const std::string hitFile = serve("data-first.xml");
    std::string text;
    EXPECT_TRUE(fetch(Web("/doc.pdf?xml=" + Web(hitFile) + "#data=abc"), kViewer, text));
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(requests(hitFile), 0);
}

TEST_F(HitDataAcquisitionTest, TheOptionsAreReadAgainForEveryFetch)
{
    const std::string hitFile = serve("reread.xml");
    KrvHitlumePluginOptions stored;
    stored.AllowWebHighlighting = false;
    store(stored);
    KrvHitlumePluginOptions options; // web highlighting on, until the registry is read
    DString out;
    EXPECT_FALSE(GetHighlightsFromUrl(options, Web("/doc.pdf?xml=" + Web(hitFile)).c_str(), out, kViewer));
    EXPECT_FALSE(options.AllowWebHighlighting);
    EXPECT_EQ(capture_.count("Highlighting request rejected (3) "), 1);
    EXPECT_EQ(requests(hitFile), 0);
}

TEST_F(HitDataAcquisitionTest, HitFileMarkersAndViewerVersions)
{
    const std::string hitFile = serve("markers.xml");
    struct {
        std::string url;
        HitDataCaller caller;
        bool fetched;
    } const cases[] = {
        {Web("/doc.pdf?xml=" + Web(hitFile)), HitDataCaller::ViewerPlugIn(26, false), true},
        {Web("/doc.pdf?xml=" + Web(hitFile)), HitDataCaller::ViewerPlugIn(8, false), true},
        {Web("/doc.pdf#xml=" + Web(hitFile)), HitDataCaller::ViewerPlugIn(25, false), true},
        {Web("/doc.pdf#xml=" + Web(hitFile)), HitDataCaller::ViewerPlugIn(26, false), false},
        {Web("/doc.pdf#xml=" + Web(hitFile)), kBrowser, true},
        {Web("/doc.pdf?xml=" + Web(hitFile)), kBrowser, true},
    };
    for (const auto& c : cases) {
        const int before = requests("GET " + hitFile);
        std::string text;
        EXPECT_EQ(fetch(c.url, c.caller, text), c.fetched) << c.url;
        EXPECT_EQ(text, c.fetched ? kHitData : "") << c.url;
        EXPECT_EQ(requests("GET " + hitFile) - before, c.fetched ? 1 : 0) << c.url;
    }
    // The newer viewer without "?xml=" looked for the temporary hit file instead.
    EXPECT_EQ(capture_.count("Reading highlight data from"), 1);
    EXPECT_EQ(capture_.count("Checking highlighting policy...OK"), 5);
    EXPECT_EQ(capture_.count("Retrieving highlight data from URL " + Web(hitFile)), 5);
    EXPECT_EQ(capture_.count("  Result: OK"), 5);
}

TEST_F(HitDataAcquisitionTest, TheQueryMarkerComesBeforeTheFragmentMarker)
{
    const std::string first = serve("query-marker.xml");
    const std::string second = serve("fragment-marker.xml");
    std::string text;
    fetch(Web("/doc.pdf?xml=" + Web(first) + "#xml=" + Web(second)), kBrowser, text);
    EXPECT_EQ(requests("GET " + first), 1);
    EXPECT_EQ(requests("GET " + second), 0);
}

TEST_F(HitDataAcquisitionTest, TheServerIsAskedOnceBeforeAHitFileWithAQuery)
{
    const std::string hitFile = serve("asked.xml");
    std::string text;
    EXPECT_TRUE(fetch(Web("/doc.pdf?xml=" + Web(hitFile + "?id=7")), kViewer, text));
    EXPECT_EQ(text, kHitData);
    EXPECT_EQ(requests("GET " + hitFile + "?IsLumivex"), 1);
    EXPECT_EQ(requests("GET " + hitFile + "?id=7"), 1);
    EXPECT_EQ(capture_.count("Sending " + Web(hitFile + "?IsLumivex")), 1);

    // Without a query there is nothing to ask.
    const std::string plain = serve("not-asked.xml");
    EXPECT_TRUE(fetch(Web("/doc.pdf?xml=" + Web(plain)), kViewer, text));
    EXPECT_EQ(requests(plain + "?IsLumivex"), 0);
    EXPECT_EQ(requests("GET " + plain), 1);

    // With the check off neither.
    KrvHitlumePluginOptions options;
    options.RequireLumivexQuery = false;
    store(options);
    const std::string unchecked = serve("unchecked.xml");
    EXPECT_TRUE(fetch(Web("/doc.pdf?xml=" + Web(unchecked + "?id=8")), kViewer, text));
    EXPECT_EQ(requests(unchecked + "?IsLumivex"), 0);
    EXPECT_EQ(requests("GET " + unchecked + "?id=8"), 1);
}

TEST_F(HitDataAcquisitionTest, AServerThatDoesNotConfirmGetsNoHitFileRequest)
{
    const std::string hitFile = "/nolumivex" + serve("refused.xml");
    std::string text;
    EXPECT_FALSE(fetch(Web("/doc.pdf?xml=" + Web(hitFile + "?id=7")), kViewer, text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(requests("GET " + hitFile + "?IsLumivex"), 1);
    EXPECT_EQ(requests(hitFile + "?id=7"), 0);
    EXPECT_EQ(capture_.count("  Result: Invalid response: NoThanks"), 1);

    // A server that cannot be reached at all.
    EXPECT_FALSE(fetch("http://127.0.0.2:1/doc.pdf?xml=http://127.0.0.2:1/h.xml?id=7", kViewer, text));
    EXPECT_EQ(capture_.count("  Result: Failed (1)"), 1);
}

TEST_F(HitDataAcquisitionTest, RedirectsAndErrorPagesAreNoHitData)
{
    const std::string target = serve("redirect-target.xml");
    KrvHitlumePluginOptions options;
    options.RequireLumivexQuery = false;
    store(options);
    const std::vector<std::string> xmlUrls = {
        Web("/redirect/302?to=" + PercentEncoded(Web(target))),
        Web("/redirect/301?to=" + PercentEncoded(Web(target))),
        Web("/redirect/307?to=" + PercentEncoded(HttpPeers::httpUrl(target))),
        Web("/files/" + Unique("missing.xml")),
        Web("/status/500"),
    };
    for (const std::string& xmlUrl : xmlUrls) {
        std::string text;
        EXPECT_FALSE(fetch(Web("/doc.pdf?xml=" + xmlUrl), kViewer, text)) << xmlUrl;
        EXPECT_EQ(text, "") << xmlUrl;
    }
    EXPECT_EQ(requests("GET " + target), 0);
    EXPECT_EQ(capture_.count("  Result: HttpGet failed"), 5);
}

TEST_F(HitDataAcquisitionTest, HitUrlsThatTheRequestWouldReadOtherwiseAreSentNothing)
{
    // The policy judges the URL without a long-path prefix and server names without a leading
    // '.' or brackets; the request would be sent the text as written.
    const std::string hitFile = serve("read-otherwise.xml");
    const std::string port = std::to_string(HttpPeers::otherHostPort());
    const struct {
        std::string xmlUrl;
        const char* rejection;
    } cases[] = {
        {"\\\\?\\" + Web(hitFile), "Highlighting request rejected (1) 64 (0x40)"},
        {"http://.127.0.0.2:" + port + hitFile, "Highlighting request rejected (1) 32 (0x20)"},
        {"http://[127.0.0.2]:" + port + hitFile, "Highlighting request rejected (1) 32 (0x20)"},
    };
    for (const auto& c : cases) {
        const int rejectedBefore = capture_.count(c.rejection);
        std::string text;
        EXPECT_FALSE(fetch(Web("/doc.pdf?xml=" + c.xmlUrl), kViewer, text)) << c.xmlUrl;
        EXPECT_EQ(text, "") << c.xmlUrl;
        EXPECT_EQ(capture_.count(c.rejection), rejectedBefore + 1) << c.xmlUrl;
    }
    EXPECT_EQ(requests(hitFile), 0);
}

TEST_F(HitDataAcquisitionTest, TrustedServersFromTheOptions)
{
    const std::string hitFile = serve("trusted.xml");
    const std::string url = Web("/doc.pdf?xml=" + HttpPeers::httpUrl(hitFile));
    std::string text;
    EXPECT_FALSE(fetch(url, kViewer, text)); // 127.0.0.1 is another server than the document's
    EXPECT_EQ(capture_.count("Highlighting request rejected (2)"), 1);

    KrvHitlumePluginOptions options;
    options.AllowCrossDomainHighlighting = true;
    options.AllowedCrossDomainServers.append("other.example.com");
    options.AllowedCrossDomainServers.append("127.0.0.1");
    store(options);
    EXPECT_TRUE(fetch(url, kViewer, text));
    EXPECT_EQ(text, kHitData);
    EXPECT_EQ(capture_.count("other.example.com..."), 1);
    EXPECT_EQ(capture_.count("127.0.0.1..."), 1);
    EXPECT_EQ(requests("GET " + hitFile), 1);
}

TEST_F(HitDataAcquisitionTest, CertificateRelaxationComesFromTheOptions)
{
    const std::string hitFile = serve("secure.xml");
    const std::string url =
        "file:///C:/docs/a.pdf?xml=https://127.0.0.1:" + std::to_string(HttpPeers::httpsPort()) + hitFile;
    std::string text;
    EXPECT_FALSE(fetch(url, kViewer, text));
    KrvHitlumePluginOptions options;
    options.InternetSecurityFlags = 0x3100; // unknown authority, and the name is not "localhost"
    store(options);
    EXPECT_TRUE(fetch(url, kViewer, text));
    EXPECT_EQ(text, kHitData);
}

TEST_F(HitDataAcquisitionTest, HitFilesOnDisk)
{
    const std::string path = folder_.file("h\xC3\xAFts \xC3\xBC.xml"); // UTF-8 name
    ASSERT_EQ(DString(kHitData.c_str()).saveToFile(path.c_str(), false), 0u);
    const std::string large = folder_.file("large.xml");
    TestFolder::WriteBytes(large, std::string(static_cast<size_t>(kLargestHitFile + 1), 'a'));
    struct {
        std::string url;
        HitDataCaller caller;
        bool result;
    } const cases[] = {
        {"file:///C:/docs/a.pdf?xml=file:///" + WithSlashes(path), kViewer, true},
        {"C:\\docs\\a.pdf?xml=" + path, kViewer, true},
        {"C:\\docs\\a.pdf#xml=" + path, HitDataCaller::ViewerPlugIn(25, false), true},
        {"C:\\docs\\a.pdf?xml=" + large, kViewer, false},
        {"C:\\docs\\a.pdf?xml=" + folder_.file("h%20x.xml"), kViewer, false},
        {Web("/doc.pdf?xml=file:///") + WithSlashes(path), kViewer, false},
        {"\\\\server\\share\\a.pdf?xml=" + path, kViewer, false},
        {"file:///C:/docs/a.pdf#xml=file:///" + WithSlashes(path), kBrowser, false},
    };
    for (const auto& c : cases) {
        std::string text;
        EXPECT_EQ(fetch(c.url, c.caller, text), c.result) << c.url;
        EXPECT_EQ(text, c.result ? kHitData : "") << c.url;
    }
    EXPECT_TRUE(FileExists(path.c_str())); // hit files on disk are not consumed
    EXPECT_TRUE(FileExists(large.c_str()));
    EXPECT_EQ(capture_.count("Highlight data file larger than 16 MB, refused: " + large), 1);
    EXPECT_EQ(capture_.count("Unable to read highlight data from file " + folder_.file("h%20x.xml")), 1);
    EXPECT_EQ(capture_.count("Highlighting request rejected (4) "), 3);
}

TEST_F(HitDataAcquisitionTest, TheTemporaryHitFileWhenTheUrlNamesNone)
{
    const std::string tempFile = folder_.file("~kvpdf.tmp");
    TestFolder::WriteBytes(tempFile, kHitData);
    std::string text;
    EXPECT_FALSE(fetch(Web("/doc.pdf"), kBrowser, text)); // the browser has no temporary hit file
    EXPECT_TRUE(FileExists(tempFile.c_str()));
    EXPECT_FALSE(fetch(Web("/doc.pdf#xml"), kBrowser, text));
    EXPECT_EQ(capture_.count("No XML URL"), 2);

    EXPECT_TRUE(fetch("file:///C:/docs/a.pdf", kViewer, text));
    EXPECT_EQ(text, kHitData);
    EXPECT_FALSE(FileExists(tempFile.c_str()));

    // A file named in the options is read instead of the default one.
    KrvHitlumePluginOptions options;
    options.XmlTempFile = folder_.file("named.tmp").c_str();
    store(options);
    TestFolder::WriteBytes(folder_.file("named.tmp"), "<XML>named");
    TestFolder::WriteBytes(tempFile, kHitData);
    EXPECT_TRUE(fetch("file:///C:/docs/a.pdf", kViewer, text));
    EXPECT_EQ(text, "<XML>named");
    EXPECT_TRUE(FileExists(tempFile.c_str()));
}

} // namespace
