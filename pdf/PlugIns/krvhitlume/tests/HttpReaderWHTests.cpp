/*
 * Runs CHttpReaderWH against local HTTP and HTTPS peers from HttpPeers. It checks bodies,
 * statuses, headers, redirects, authentication, size limits, timeouts and certificate handling,
 * plus CWinHttpSession's URL parsing and the factory. The fixture gives each test a fresh folder
 * with log capture, a reader that bypasses the default proxy, and a progress observer. Files are
 * written to the peer under unique names, and the peer's request counts show what actually reached
 * it. GetPage is where redirects are followed and statuses become errors; ReadPage sends one
 * request with a given verb and body.
 */
#include "HttpReaderWH.h"

#include "FormData.h"
#include "HttpPeers.h"
#include "LogCapture.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A request that times out: ERROR_WINHTTP_TIMEOUT on Windows; wine passes the socket's
// WSAETIMEDOUT through.
bool IsTimeoutCode(int32 code)
{
    return code == 12002 || code == WSAETIMEDOUT;
}

std::string UniqueName(const char* stem)
{
    // The counter is shared by all tests in the process. Joined with the process id, it keeps
    // names unique when several runs share one peer.
    static int counter = 0;
    return std::string(stem) + "_" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter);
}

std::string HttpsUrl(const std::string& path)
{
    return "https://127.0.0.1:" + std::to_string(HttpPeers::httpsPort()) + path;
}

class ProgressCounter : public IHttpReaderObserver {
public:
    // Only the last done count and the number of calls are kept, so a test can check that a HEAD
    // request or a refused body caused no callback.
    void onProgress(const char*, int32, int32 done) override
    {
        ++calls;
        lastDone = done;
    }
    int calls = 0;
    int32 lastDone = 0;
};

class WinHttpReader : public ::testing::Test {
protected:
    WinHttpReader()
    {
        // Loopback only: never a proxy from the machine's settings.
        reader.options.proxy.bypassDefaultProxy = 1;
        // The ten-second wait bounds a stalled peer; SilentServerTimesOut lowers it to one second.
        reader.options.receiveTimeout = 10000;
        reader.observer = &progress;
    }

    TestFolder folder;
    LogCapture log {folder};
    CHttpReaderWH reader;
    ProgressCounter progress;
};

TEST_F(WinHttpReader, GetsAFile)
{
    const std::string name = UniqueName("whttp_get");
    // The body holds a NUL and a CRLF and is built with an explicit length of 10. The check
    // therefore compares page.length() bytes, which shows binary data arrives whole.
    const std::string body("hit\0data\r\n", 10);
    HttpPeers::writeFile(name, body);
    const std::string url = HttpPeers::httpUrl("/files/" + name);

    ASSERT_EQ(reader.GetPage(url.c_str()), 0) << reader.errorText.str();
    EXPECT_EQ(std::string(reader.page.str(), static_cast<size_t>(reader.page.length())), body);
    EXPECT_EQ(reader.httpStatus, 200);
    EXPECT_EQ(reader.contentLength, 10);
    EXPECT_STREQ(reader.contentType.str(), "application/octet-stream");
    EXPECT_STREQ(reader.pageUrl.str(), url.c_str());
    EXPECT_EQ(reader.errorCode, 0);
    EXPECT_GE(progress.calls, 1);
    EXPECT_EQ(progress.lastDone, 10);
    EXPECT_TRUE(reader.status.ok);
    EXPECT_NE(std::string(reader.responseHeaders().str()).find("200"), std::string::npos);
    EXPECT_STREQ(reader.GetReaderName(), "CHttpReaderWH (WinHttp)");
}

TEST_F(WinHttpReader, HeadGivesHeadersAndLengthButNoBody)
{
    // The unique query keeps this test's HEAD apart from any other in requestCount.
    const std::string path = "/bytes/1000?head=" + UniqueName("h");
    ASSERT_EQ(reader.ReadPage(HttpPeers::httpUrl(path).c_str(), "HEAD", nullptr, 0), 0);
    EXPECT_EQ(reader.httpStatus, 200);
    EXPECT_EQ(reader.contentLength, 1000);
    EXPECT_TRUE(reader.page.isEmpty());
    EXPECT_EQ(progress.calls, 0);
    EXPECT_EQ(HttpPeers::requestCount(("HEAD " + path).c_str()), 1);
}

TEST_F(WinHttpReader, PostsFormData)
{
    DStringList pairs;
    pairs.append("query");
    pairs.append("caf\xC3\xA9 & more");
    pairs.append("n");
    pairs.append("1");
    DString form;
    // The list alternates names and values, so four entries make the two pairs BuildFormData
    // reports. The /echo peer sends the body back, so page must equal form byte for byte.
    ASSERT_EQ(BuildFormData(form, pairs), 2);
    ASSERT_EQ(reader.ReadPage(HttpPeers::httpUrl("/echo").c_str(), "POST", form.str(),
                              static_cast<int32>(form.length())),
              0)
        << reader.errorText.str();
    EXPECT_STREQ(reader.page.str(), form.str());
}

TEST_F(WinHttpReader, ErrorStatusesGiveTheReaderTexts)
{
    struct Case {
        int32 status;
        const char* text;
    };
    const Case cases[] = {
        {404, "404: Not found (404): "},
        {500, "500: Internal Server Error on web server (500)"},
    };
    for (const Case& c : cases) {
        const std::string url = HttpPeers::httpUrl("/status/" + std::to_string(c.status));
        EXPECT_EQ(reader.GetPage(url.c_str()), -1);
        EXPECT_EQ(reader.errorCode, c.status);
        EXPECT_EQ(reader.httpStatus, c.status);
        // rfind(text, 0) is 0 only when errorText starts with text, so this is a prefix check. The
        // 404 text is followed by more detail after its ": ".
        EXPECT_EQ(std::string(reader.errorText.str()).rfind(c.text, 0), 0u) << reader.errorText.str();
    }
}

std::string RedirectPath(int32 code, const std::string& target)
{
    DString encoded;
    // The target is percent-encoded so its own ':', '/' and '?' stay inside the one query value.
    encoded.appendPercentEncoded(target.c_str());
    return "/redirect/" + std::to_string(code) + "?to=" + encoded.str();
}

TEST_F(WinHttpReader, RedirectIsNotFollowedByTheRequest)
{
    const std::string name = UniqueName("whttp_target");
    HttpPeers::writeFile(name, "target");
    const std::string target = HttpPeers::httpUrl("/files/" + name);

    // A single ReadPage fails on the 302 but leaves errorCode 0 and stores the target in location.
    // The target file is never requested.
    EXPECT_EQ(reader.ReadPage(HttpPeers::httpUrl(RedirectPath(302, target)).c_str(), "GET", nullptr, 0), -1);
    EXPECT_EQ(reader.httpStatus, 302);
    EXPECT_STREQ(reader.location.str(), target.c_str());
    EXPECT_EQ(reader.errorCode, 0); // the reader base decides about redirects
    EXPECT_EQ(log.count("Redirect to: " + target), 1);
    EXPECT_EQ(HttpPeers::requestCount(name.c_str()), 0);
}

TEST_F(WinHttpReader, ReaderBaseFollowsARelativeRedirect)
{
    const std::string name = UniqueName("whttp_moved");
    HttpPeers::writeFile(name, "moved here");
    // The redirect gives a path only, which is resolved against the start URL, so url ends as the
    // full file URL.
    const std::string start = HttpPeers::httpUrl(RedirectPath(301, "/files/" + name));

    ASSERT_EQ(reader.GetPage(start.c_str()), 0) << reader.errorText.str();
    EXPECT_STREQ(reader.page.str(), "moved here");
    EXPECT_STREQ(reader.url.str(), HttpPeers::httpUrl("/files/" + name).c_str());
    EXPECT_EQ(reader.errorCode, 0);
    EXPECT_EQ(log.count("HTTP-Redirect to: /files/" + name), 1);
}

TEST_F(WinHttpReader, NegotiateIsChosenBeforeNtlm)
{
    const std::string path = "/auth/Negotiate,NTLM?n=" + UniqueName("a");
    EXPECT_EQ(reader.GetPage(HttpPeers::httpUrl(path).c_str()), -1);
    EXPECT_GE(log.count("Authentication type: Negotiate"), 1);
    EXPECT_EQ(log.count("Authentication type: NTLM"), 0);
    // Whatever the challenge, the number of requests stays within kMaxRounds.
    EXPECT_LE(HttpPeers::requestCount(path.c_str()), CWinHttpSession::kMaxRounds);
}

TEST_F(WinHttpReader, EndlessChallengesEndAfterFiveRounds)
{
    const std::string password = "Pw" + UniqueName("secret");
    reader.options.credentials.allowBasicAuthentication = true;
    reader.options.credentials.userName = "someone";
    reader.options.credentials.password = password.c_str();
    const std::string path = "/auth/Basic?n=" + UniqueName("a");

    EXPECT_EQ(reader.GetPage(HttpPeers::httpUrl(path).c_str()), -1);
    // A peer that keeps challenging gets exactly five requests before the 401 is reported. The
    // password must not appear anywhere in the log.
    EXPECT_EQ(HttpPeers::requestCount(("GET " + path).c_str()), 5);
    EXPECT_EQ(reader.errorCode, 401);
    EXPECT_EQ(std::string(reader.errorText.str()).rfind("401: Access denied (401): ", 0), 0u);
    EXPECT_EQ(log.count(password), 0);
}

TEST_F(WinHttpReader, BasicRefusedWhenNotAllowed)
{
    const std::string path = "/auth/Basic?n=" + UniqueName("a");
    EXPECT_EQ(reader.GetPage(HttpPeers::httpUrl(path).c_str()), -1);
    EXPECT_EQ(reader.errorCode, HttpErrorAuthentication);
    EXPECT_EQ(log.count("Basic Authentication disallowed by security settings"), 1);
    // Basic is refused without a retry, so only the challenged request is counted. In the
    // single-request form, httpStatus then holds HttpErrorAuthentication instead of a server
    // status.
    EXPECT_EQ(HttpPeers::requestCount(path.c_str()), 1);

    // The request itself reports the refusal with its text; the credentials callback may answer it.
    EXPECT_EQ(reader.ReadPage(HttpPeers::httpUrl(path).c_str(), "GET", nullptr, 0), -1);
    EXPECT_EQ(reader.httpStatus, HttpErrorAuthentication);
    EXPECT_NE(std::string(reader.errorText.str()).find("Basic Authentication disallowed by security settings"),
              std::string::npos);
}

TEST_F(WinHttpReader, BasicCredentialsWhenAllowed)
{
    reader.options.credentials.allowBasicAuthentication = true;
    reader.options.credentials.userName = "USER";
    reader.options.credentials.password = "PASS";
    ASSERT_EQ(reader.GetPage(HttpPeers::httpUrl("/basic/USER/PASS").c_str()), 0) << reader.errorText.str();
    EXPECT_STREQ(reader.page.str(), "authorised");
}

TEST_F(WinHttpReader, AnnouncedLengthAboveTheLimitIsRefusedBeforeTheBody)
{
    // The announced length of 1000 exceeds the limit of 100, so the fetch fails on the header
    // alone: page stays empty and no progress is reported.
    reader.maxPageSize = 100;
    EXPECT_EQ(reader.GetPage(HttpPeers::httpUrl("/bytes/1000").c_str()), -1);
    EXPECT_EQ(reader.errorCode, HttpErrorPageTooLarge);
    EXPECT_EQ(reader.contentLength, 1000);
    EXPECT_TRUE(reader.page.isEmpty());
    EXPECT_EQ(progress.calls, 0);
}

TEST_F(WinHttpReader, UnannouncedBodyAboveTheLimitStops)
{
    reader.maxPageSize = 1000;
    EXPECT_EQ(reader.GetPage(HttpPeers::httpUrl("/nolength/200000").c_str()), -1);
    EXPECT_EQ(reader.errorCode, HttpErrorPageTooLarge);
    EXPECT_EQ(reader.contentLength, -1);
    // With no announced length, the limit is checked as chunks arrive, so page may overshoot it by
    // at most one kChunkSize. A limit of 0 removes the cap, and all 200000 bytes arrive.
    EXPECT_GT(reader.page.length(), 1000);
    EXPECT_LE(reader.page.length(), 1000 + static_cast<int64>(CWinHttpSession::kChunkSize));

    reader.maxPageSize = 0;
    ASSERT_EQ(reader.GetPage(HttpPeers::httpUrl("/nolength/200000").c_str()), 0) << reader.errorText.str();
    EXPECT_EQ(reader.page.length(), 200000);
}

TEST_F(WinHttpReader, SilentServerTimesOut)
{
    reader.options.receiveTimeout = 1000;
    // The peer on silentPort sends no response, so the wait fails in WinHttpReceiveResponse with
    // httpStatus still 0.
    const std::string url = "http://127.0.0.1:" + std::to_string(HttpPeers::silentPort()) + "/files/x";
    EXPECT_EQ(reader.GetPage(url.c_str()), -1);
    EXPECT_TRUE(IsTimeoutCode(reader.errorCode)) << reader.errorText.str();
    EXPECT_EQ(reader.httpStatus, 0);
    EXPECT_EQ(log.count("CWinHttpSession error WinHttpReceiveResponse"), 1);
}

TEST_F(WinHttpReader, HttpsOnAnyPortWithCertificateChecksRelaxedOnlyWhenAsked)
{
    const std::string name = UniqueName("whttp_tls");
    HttpPeers::writeFile(name, "secure");
    const std::string url = HttpsUrl("/files/" + name);

    // With default checks, the peer's certificate is rejected before any request reaches it, so
    // requestCount is 0. Only ignoreCertificateErrors lets the second fetch through.
    EXPECT_EQ(reader.GetPage(url.c_str()), -1);
    EXPECT_NE(reader.errorCode, 0);
    EXPECT_EQ(HttpPeers::requestCount(name.c_str()), 0);

    reader.options.ignoreCertificateErrors = true;
    ASSERT_EQ(reader.GetPage(url.c_str()), 0) << reader.errorText.str();
    EXPECT_STREQ(reader.page.str(), "secure");
    EXPECT_EQ(log.count("Setting security flags on request"), 2); // enter and leave markers
}

TEST(WinHttpSession, SecureFollowsTheScheme)
{
    struct Case {
        const char* url;
        bool secure;
        int32 port;
        const wchar_t* path;
    };
    // The scheme alone decides secure, so http on port 443 stays plain. The port defaults to 80 or
    // 443 by scheme, the scheme match ignores case, and the path keeps its query as a wide string.
    const Case cases[] = {
        {"http://127.0.0.1:443/x", false, 443, L"/x"},
        {"https://127.0.0.1:8443/x?q=1", true, 8443, L"/x?q=1"},
        {"HTTPS://host/", true, 443, L"/"},
        {"http://host/a/b.xml", false, 80, L"/a/b.xml"},
    };
    for (const Case& c : cases) {
        CWinHttpSession session;
        ASSERT_EQ(session.CrackUrl(c.url, "GET", nullptr, 0), 0) << c.url;
        EXPECT_EQ(session.secure(), c.secure) << c.url;
        EXPECT_EQ(session.port(), c.port) << c.url;
        EXPECT_STREQ(session.path().str(), c.path) << c.url;
    }
    CWinHttpSession session;
    EXPECT_EQ(session.CrackUrl("not a url", "GET", nullptr, 0), -1);
    EXPECT_NE(session.errorCode, 0);
}

TEST(WinHttpSession, RepeatWithoutRequestHandle)
{
    CWinHttpSession session;
    // A repeat send needs a request handle from an earlier request. Without one, it fails with its
    // own code and text.
    EXPECT_EQ(session.SendRequest(true), -1);
    EXPECT_EQ(session.errorCode, WinHttpErrorMissingRequestHandle);
    EXPECT_STREQ(session.errorText.str(), "Missing request handle");
}

TEST(WinHttpReaderFactory, MakesAReader)
{
    // The factory's reader is owned by the caller, so unique_ptr deletes it. The check confirms
    // the factory sets its own user agent.
    std::unique_ptr<CHttpReaderWH> reader(CreateHttpReaderWH());
    ASSERT_NE(reader, nullptr);
    EXPECT_STREQ(reader->options.userAgent.str(), "KorvaneTrevick");
}

} // namespace
