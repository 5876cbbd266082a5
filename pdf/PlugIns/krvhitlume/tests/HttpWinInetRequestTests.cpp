// HTTP GET over WinInet against the loopback peers, and the local protocol library through the
// stand-in qmzprot.dll, which these tests load for the whole run.
#include "HttpWinInetRequest.h"

#include "HttpPeers.h"
#include "LogCapture.h"
#include "FileSystem.h"
#include "TestFolder.h"

#include <wininet.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Signature of the counter export that StandInCalls reads; the LocalProtocol tests compare two
// readings of it to count calls into the qmzprot.dll library.
typedef int (*CallCountFunction)();

// Set once by StandInLibrary::SetUp and never freed, so the library stays loaded for every test;
// StandInCalls assumes SetUp has run.
HMODULE g_standIn = nullptr;

// Loads the stand-in before the first test, so that no request for the local host finds the
// library missing (the process then stops looking for it).
class StandInLibrary : public ::testing::Environment {
public:
    // Runs once, before the first test of the binary, because it is registered through
    // g_environment below.
    void SetUp() override
    {
        DString path;
        GetProgramFolder(path);
        // The file name is joined to the program folder rather than passed alone, so the library
        // loaded is the one beside the test executable, not one found by search order.
        path.appendPath("qmzprot.dll");
        g_standIn = LoadLibraryW(DWString(path.str()).str());
        // Without the handle, every LocalProtocol expectation would be meaningless, so a failed
        // load is a fatal assertion.
        ASSERT_NE(g_standIn, nullptr);
    }
};
::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new StandInLibrary);

int StandInCalls()
{
    // GetProcAddress returns a FARPROC; the cast through void* turns it into the counter's own
    // function type.
    auto count = reinterpret_cast<CallCountFunction>(reinterpret_cast<void*>(GetProcAddress(g_standIn, "qmzCallCount")));
    // -1 stands for a missing export; callers only use the difference of two readings taken around
    // one call.
    return count ? count() : -1;
}

std::string Text(const DString& s)
{
    // Built from pointer and length rather than from the C string, so NUL bytes inside a body
    // survive the comparison.
    return std::string(s.str(), static_cast<size_t>(s.length()));
}

std::string Url(const char* scheme, const char* host, int port, const std::string& path)
{
    return std::string(scheme) + "://" + host + ":" + std::to_string(port) + path;
}

// Fills only the URL, the security flags and a 5000 ms time-out, so fields set on info beforehand,
// such as maxBytes or userAgent, reach Get unchanged; returns Get's answer.
bool Fetch(CHttpRequestInfo& info, const std::string& url, uint32 securityFlags = 0)
{
    info.url = DWString(url.c_str());
    info.securityFlags = securityFlags;
    info.timeoutMs = 5000;
    return HttpWinInetRequest::Get(info);
}

// Digits 0 to 9 repeated, e.g. Pattern(12) is "012345678901"; the tests expect this sequence from
// the loopback /bytes/ and /nolength/ paths and from the library's /qmz/ answers.
std::string Pattern(int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += static_cast<char>('0' + i % 10);
    return bytes;
}

}  // namespace

TEST(HttpWinInetRequest, FetchesOrRefusesByAnswer)
{
    // Served back under /files/; the body checks compare against these exact bytes, line ends
    // included.
    HttpPeers::writeFile("wininet-plain.xml", "<XML>\r\n<Body units=words>\r\n");
    const int http = HttpPeers::httpPort();
    const int https = HttpPeers::httpsPort();
    // maxBytes 0 means no limit. A body over the limit fails but is still kept in result: 5001
    // bytes against a limit of 5000, or 8193 bytes, one past 8192, when no length is sent. An
    // error status also keeps the server's page, and an empty 200 body fails.
    const struct {
        const char* name;
        std::string url;
        uint32 securityFlags;
        int32 maxBytes;
        bool ok;
        int32 status;
        std::string body;      // the whole result
        const char* errorPart; // in errorText on failure
    } cases[] = {
        {"plain file", Url("http", "127.0.0.1", http, "/files/wininet-plain.xml"), 0, 0x100000, true, 200,
         "<XML>\r\n<Body units=words>\r\n", ""},
        {"no scheme", "127.0.0.1:" + std::to_string(http) + "/files/wininet-plain.xml", 0, 0x100000, true, 200,
         "<XML>\r\n<Body units=words>\r\n", ""},
        {"https, all certificate checks relaxed", Url("https", "127.0.0.1", https, "/bytes/10"), 0x3100, 0x100000,
         true, 200, "0123456789", ""},
        {"https, unknown authority relaxed", Url("https", "localhost", https, "/bytes/10"), 0x100, 0x100000, true, 200,
         "0123456789", ""},
        {"not found", Url("http", "127.0.0.1", http, "/status/404"), 0, 0x100000, false, 404,
         "<html><body>404</body></html>", "HTTP status 404"},
        {"server error", Url("http", "127.0.0.1", http, "/status/500"), 0, 0x100000, false, 500,
         "<html><body>500</body></html>", "HTTP status 500"},
        {"exactly the limit", Url("http", "127.0.0.1", http, "/bytes/5000"), 0, 5000, true, 200, Pattern(5000), ""},
        {"one byte over the limit", Url("http", "127.0.0.1", http, "/bytes/5001"), 0, 5000, false, 200,
         Pattern(5001), "limit of 5,000 bytes"},
        {"over the limit without length", Url("http", "127.0.0.1", http, "/nolength/9000"), 0, 8192, false, 200,
         Pattern(8193), "limit of 8,192 bytes"},
        {"no limit", Url("http", "127.0.0.1", http, "/nolength/9000"), 0, 0, true, 200, Pattern(9000), ""},
        {"empty body", Url("http", "127.0.0.1", http, "/bytes/0"), 0, 0x100000, false, 200, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CHttpRequestInfo info;
        info.maxBytes = c.maxBytes;
        EXPECT_EQ(Fetch(info, c.url, c.securityFlags), c.ok);
        EXPECT_EQ(info.statusCode, c.status);
        EXPECT_EQ(Text(info.result), c.body);
        // An errorPart of "" is found at position 0, so this check only bites in the failing cases
        // that name a fragment; the empty-body case checks only the failure.
        EXPECT_NE(Text(info.errorText).find(c.errorPart), std::string::npos) << info.errorText.str();
        // Only successful cases pin errorCode, and they pin it to 0.
        if (c.ok) {
            EXPECT_EQ(info.errorCode, 0);
        }
    }
}

// In this order: a relaxed request's connection must not serve the strict requests after it.
TEST(HttpWinInetRequest, CertificateChecksAreRelaxedOnlyAsFarAsAllowed)
{
    const int https = HttpPeers::httpsPort();
    const struct {
        const char* host;
        uint32 securityFlags;
        bool ok;
        int retries;
        int served;
        int32 error;
    } cases[] = {
        {"127.0.0.1", 0x3100, true, 1, 1, 0},
        {"127.0.0.1", 0, false, 0, 0, ERROR_INTERNET_INVALID_CA},
        {"127.0.0.1", 0x4000, false, 0, 0, ERROR_INTERNET_INVALID_CA}, // not a certificate bit
        {"localhost", 0x100, true, 1, 1, 0},
        // The certificate names localhost: only the authority is relaxed, not the name.
        {"127.0.0.1", 0x100, false, 1, 0, ERROR_INTERNET_SEC_CERT_CN_INVALID},
        {"127.0.0.1", 0x1100, true, 1, 1, 0},
        {"localhost", 0, false, 0, 0, ERROR_INTERNET_INVALID_CA},
    };
    // n makes each case's path unique, e.g. "/bytes/7?cert-check-2", so requestCount counts only
    // that case's requests even though all cases share one server.
    int n = 0;
    for (const auto& c : cases) {
        const std::string path = "/bytes/7?cert-check-" + std::to_string(++n);
        SCOPED_TRACE(path);
        // A fresh folder and log capture per case, so the retry count below belongs to this
        // request alone.
        TestFolder folder;
        LogCapture capture(folder);
        CHttpRequestInfo info;
        EXPECT_EQ(Fetch(info, Url("https", c.host, https, path), c.securityFlags), c.ok);
        // ignoreCertificateErrors follows the 0x3100 mask: 0x4000 leaves it false, while 0x100
        // alone sets it.
        EXPECT_EQ(info.ignoreCertificateErrors, (c.securityFlags & 0x3100) != 0);
        EXPECT_EQ(capture.count("Retrying after cert error"), c.retries);
        EXPECT_EQ(HttpPeers::requestCount(path.c_str()), c.served);
        EXPECT_EQ(info.errorCode, c.error);
        if (!c.ok) {
            // The failure text carries the WinInet error number, e.g. ERROR_INTERNET_INVALID_CA
            // for the strict cases.
            EXPECT_NE(Text(info.errorText).find("HttpSendRequest failed: Error " + std::to_string(c.error)),
                      std::string::npos)
                << info.errorText.str();
        }
    }
}

TEST(HttpWinInetRequest, RequestFlagsFollowSchemeAndAllowedChecks)
{
    // In every case of the table, RequestFlagsFor adds INTERNET_FLAG_NO_AUTO_REDIRECT and takes
    // INTERNET_FLAG_SECURE only from the https argument. It drops the caller's two
    // certificate-ignore flags and sets them from the 0x1000 and 0x2000 security bits, while 0x100
    // adds no request flag; other caller bits, as in the last case, pass through.
    const uint32 noRedirect = INTERNET_FLAG_NO_AUTO_REDIRECT;
    const struct {
        uint32 requestFlags;
        uint32 securityFlags;
        bool https;
        uint32 expected;
    } cases[] = {
        {0, 0, true, INTERNET_FLAG_SECURE | noRedirect},
        {INTERNET_FLAG_SECURE, 0, false, noRedirect}, // an http URL is plain, on port 443 too
        {INTERNET_FLAG_IGNORE_CERT_CN_INVALID | INTERNET_FLAG_IGNORE_CERT_DATE_INVALID, 0, true,
         INTERNET_FLAG_SECURE | noRedirect},
        {0, 0x100, true, INTERNET_FLAG_SECURE | noRedirect},
        {0, 0x1000, true, INTERNET_FLAG_SECURE | noRedirect | INTERNET_FLAG_IGNORE_CERT_CN_INVALID},
        {0, 0x2000, true, INTERNET_FLAG_SECURE | noRedirect | INTERNET_FLAG_IGNORE_CERT_DATE_INVALID},
        {0x8400C100, 0x3100, false, 0x8400C100 | noRedirect | 0x3000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HttpWinInetRequest::RequestFlagsFor(c.requestFlags, c.securityFlags, c.https), c.expected)
            << std::hex << c.requestFlags << " " << c.securityFlags << " " << c.https;
}

TEST(HttpWinInetRequest, RedirectToAnotherHostIsNotFollowed)
{
    HttpPeers::writeFile("wininet-redirect-target.xml", "target");
    const std::string target = Url("http", "127.0.0.2", HttpPeers::otherHostPort(), "/files/wininet-redirect-target.xml");
    DString encoded;
    // Percent-encoded so that the whole target, with its own "://" and ":", travels as one query
    // value.
    encoded.appendPercentEncoded(target.c_str());
    for (int code : {301, 302, 307}) {
        SCOPED_TRACE(code);
        CHttpRequestInfo info;
        const std::string url = HttpPeers::httpUrl("/redirect/" + std::to_string(code) + "?to=" + encoded.str());
        EXPECT_FALSE(Fetch(info, url));
        EXPECT_EQ(info.statusCode, code);
        // Both statusCode and errorCode carry the redirect status rather than a WinInet error
        // number.
        EXPECT_EQ(info.errorCode, code);
        EXPECT_NE(Text(info.errorText).find("Redirect not followed"), std::string::npos) << info.errorText.str();
        EXPECT_NE(Text(info.errorText).find(target), std::string::npos) << info.errorText.str();
    }
    // Checked after all three codes: none of them reached the target file.
    EXPECT_EQ(HttpPeers::requestCount("wininet-redirect-target.xml"), 0);
}

TEST(HttpWinInetRequest, LongResponseHeadersAreReadWhole)
{
    // Past the first 4096 characters of the header buffer, within what a cracked URL may hold.
    const std::string target = "http://127.0.0.2/" + std::string(4050, 'a');
    CHttpRequestInfo info;
    // The 302 is not followed, so Fetch fails, yet the response headers and the error text are
    // still filled.
    EXPECT_FALSE(Fetch(info, HttpPeers::httpUrl("/redirect/302?to=" + target)));
    // The headers are converted through DString so they can be searched as a std::string.
    const std::string headers = DString(info.responseHeaders.str()).str();
    EXPECT_NE(headers.find("Location: " + target + "\r\n"), std::string::npos) << headers.size();
    EXPECT_NE(Text(info.errorText).find(target), std::string::npos);
}

TEST(HttpWinInetRequest, BodyWithNulBytesArrivesWhole)
{
    // The length of 10 is given explicitly; built from the literal alone, the string would stop at
    // the first NUL.
    const std::string bytes("a\0b\0\0\r\n\xff\x01z", 10);
    HttpPeers::writeFile("wininet-nul.bin", bytes);
    CHttpRequestInfo info;
    ASSERT_TRUE(Fetch(info, HttpPeers::httpUrl("/files/wininet-nul.bin")));
    EXPECT_EQ(Text(info.result), bytes);
}

TEST(HttpWinInetRequest, SilentServerTimesOut)
{
    CHttpRequestInfo info;
    // Set by hand rather than through Fetch, to use a 700 ms time-out instead of Fetch's 5000 ms.
    info.url = DWString(Url("http", "127.0.0.1", HttpPeers::silentPort(), "/never").c_str());
    info.timeoutMs = 700;
    EXPECT_FALSE(HttpWinInetRequest::Get(info));
    // Windows reports the receive time-out as ERROR_INTERNET_TIMEOUT, wine as an aborted connection.
    EXPECT_TRUE(info.errorCode == ERROR_INTERNET_TIMEOUT || info.errorCode == ERROR_INTERNET_CONNECTION_ABORTED)
        << info.errorText.str();
    // Whichever code is reported, the failure comes from the send step.
    EXPECT_NE(Text(info.errorText).find("HttpSendRequest failed: Error"), std::string::npos) << info.errorText.str();
}

TEST(HttpWinInetRequest, CredentialsInTheUrlReachTheServer)
{
    CHttpRequestInfo info;
    // Success, with "authorised" as the body, shows that the user and password in the URL reached
    // the /basic/ path that names them.
    EXPECT_TRUE(Fetch(info, Url("http", "bob:Op3nSesame@127.0.0.1", HttpPeers::httpPort(), "/basic/bob/Op3nSesame")));
    EXPECT_EQ(Text(info.result), "authorised");
}

TEST(HttpWinInetRequest, PasswordInTheUrlNeverReachesTheLog)
{
    HttpPeers::writeFile("wininet-password.xml", "hits");
    TestFolder folder;
    LogCapture capture(folder);
    CHttpRequestInfo info;
    EXPECT_TRUE(Fetch(info, Url("http", "alice:Sup3rSecret@127.0.0.1", HttpPeers::httpPort(), "/files/wininet-password.xml")));
    // The user name is logged once, and the password only as eight asterisks.
    EXPECT_EQ(capture.count("User:  alice"), 1);
    EXPECT_EQ(capture.count("Password: ********"), 1);

    // Nor an error text or its log line.
    CHttpRequestInfo failing;
    // A request to port 1 that is expected to fail; its error text must not hold the password.
    EXPECT_FALSE(Fetch(failing, Url("http", "alice:Sup3rSecret@127.0.0.1", 1, "/x")));
    CHttpRequestInfo redirected;
    // The password is percent-encoded letter by letter in the request, so only the answer holds it.
    EXPECT_FALSE(Fetch(redirected, HttpPeers::httpUrl("/redirect/302?to=http%3A%2F%2Fu%3A"
                                                      "%53%75%70%33%72%53%65%63%72%65%74%40127.0.0.2%2Fx")));
    EXPECT_EQ(capture.count("Location: http://********@127.0.0.2/x"), 2); // the headers and the error
    CHttpRequestInfo malformed;
    // A host of 5000 letters makes URL parsing fail; the last check shows the user information
    // masked in that failure's log line too.
    EXPECT_FALSE(Fetch(malformed, "http://alice:Sup3rSecret@" + std::string(5000, 'h') + "/x"));
    EXPECT_EQ(Text(failing.errorText).find("Sup3rSecret"), std::string::npos);
    EXPECT_EQ(Text(malformed.errorText).find("Sup3rSecret"), std::string::npos);
    EXPECT_EQ(Text(redirected.errorText).find("Sup3rSecret"), std::string::npos);
    // Counted over everything logged by the successful request and the three failing ones.
    EXPECT_EQ(capture.count("Sup3rSecret"), 0);
    EXPECT_EQ(capture.count("Failed: Parse URL(http://********@hhh"), 1);
}

TEST(HttpWinInetRequest, SessionIsOpenedOnceForTheProcess)
{
    CHttpRequestInfo first;
    first.userAgent = L"first agent";
    // This first fetch, outside the capture, may open the WinInet session.
    ASSERT_TRUE(Fetch(first, HttpPeers::httpUrl("/bytes/3")));

    TestFolder folder;
    LogCapture capture(folder);
    CHttpRequestInfo second;
    second.userAgent = L"second agent";
    EXPECT_TRUE(Fetch(second, HttpPeers::httpUrl("/bytes/4")));
    EXPECT_EQ(Text(second.result), "0123");
    // The second request, with another user agent, still logs no InternetOpen, so the session is
    // not reopened for it.
    EXPECT_EQ(capture.count("InternetOpen"), 0);
}

TEST(HttpWinInetRequest, ResponseIsLoggedLineByLine)
{
    // 17 bytes in all (5 + 2 + 2 + 6 + 1 + 1), matching the Content-Length line expected below;
    // the \x01 byte is expected in the log as %01.
    HttpPeers::writeFile("wininet-lines.txt", "first\r\n\r\nsecond\x01\n");
    TestFolder folder;
    LogCapture capture(folder);
    CHttpRequestInfo info;
    ASSERT_TRUE(Fetch(info, HttpPeers::httpUrl("/files/wininet-lines.txt")));
    // One "Result: " heading although the body has several lines.
    EXPECT_EQ(capture.count("Result: "), 1);
    EXPECT_EQ(capture.count("first"), 1);
    EXPECT_EQ(capture.count("second%01"), 1);
    EXPECT_EQ(capture.count("Headers:"), 1);
    EXPECT_EQ(capture.count("Content-Length: 17"), 1);
    EXPECT_EQ(capture.count("GetResult OK"), 1);
}

TEST(LocalProtocol, OnlyTheLocalHostIsOffered)
{
    // length is the size kept in out: a Failed answer over a size limit keeps nothing, while a 500
    // keeps its 10 bytes. calls is 2 when a first buffer proved too small. Only plain http to a
    // host of exactly localhost, on any port, is offered; every other case is NotOffered with no
    // call.
    const struct {
        const wchar_t* url;
        int32 maxBytes;
        LocalProtocolAnswer answer;
        int32 returnCode;
        int64 length;
        int calls;
    } cases[] = {
        {L"http://localhost/qmz/200/10", 0x100000, LocalProtocolAnswer::Succeeded, 200, 10, 1},
        {L"http://localhost:8080/qmz/200/10", 0x100000, LocalProtocolAnswer::Succeeded, 200, 10, 1},
        {L"http://localhost.evil.com/qmz/200/10", 0x100000, LocalProtocolAnswer::NotOffered, 0, 0, 0},
        {L"http://localhostX/qmz/200/10", 0x100000, LocalProtocolAnswer::NotOffered, 0, 0, 0},
        {L"http://localhost@evil.com/qmz/200/10", 0x100000, LocalProtocolAnswer::NotOffered, 0, 0, 0},
        {L"https://localhost/qmz/200/10", 0x100000, LocalProtocolAnswer::NotOffered, 0, 0, 0},
        {L"http://127.0.0.1/qmz/200/10", 0x100000, LocalProtocolAnswer::NotOffered, 0, 0, 0},
        {L"http://localhost/qmz/500/10", 0x100000, LocalProtocolAnswer::Failed, 500, 10, 1},
        // Larger than the first buffer: a second call with a buffer that fits.
        {L"http://localhost/qmz/200/200000", 0x100000, LocalProtocolAnswer::Succeeded, 200, 200000, 2},
        {L"http://localhost/qmz/200/1000", 1000, LocalProtocolAnswer::Succeeded, 200, 1000, 1},
        {L"http://localhost/qmz/200/1001", 1000, LocalProtocolAnswer::Failed, 200, 0, 1},
        {L"http://localhost/qmz/200/200000", 150000, LocalProtocolAnswer::Failed, 200, 0, 1},
        // A library that reports more than it was given is never believed.
        {L"http://localhost/qmz/lie/10", 0x100000, LocalProtocolAnswer::Failed, 200, 0, 2},
        {L"http://localhost/qmz/lie/10", 0x20000, LocalProtocolAnswer::Failed, 200, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(DString(c.url).str());
        // Read before and after each case, since the counter keeps running across cases and tests.
        const int before = StandInCalls();
        DString out;
        // Starts at -1, so the expected 0 for NotOffered shows that returnCode is reset even when
        // nothing is offered.
        int32 returnCode = -1;
        EXPECT_EQ(TryLocalProtocolGet(c.url, out, c.maxBytes, returnCode), c.answer);
        EXPECT_EQ(returnCode, c.returnCode);
        EXPECT_EQ(out.length(), c.length);
        // Whatever was kept must be the library's digit pattern from its first byte.
        EXPECT_EQ(Text(out), Pattern(static_cast<int>(out.length())));
        EXPECT_EQ(StandInCalls() - before, c.calls);
    }
}

TEST(LocalProtocol, AnswersTheRequestWithoutWinInet)
{
    const int http = HttpPeers::httpPort();
    CHttpRequestInfo info;
    // The localhost URL carries the loopback server's port, yet the answer comes from the library.
    EXPECT_TRUE(Fetch(info, Url("http", "localhost", http, "/qmz/200/12")));
    EXPECT_EQ(Text(info.result), Pattern(12));

    CHttpRequestInfo refused;
    EXPECT_FALSE(Fetch(refused, Url("http", "localhost", http, "/qmz/404/3")));
    // A 404 from the library becomes errorCode 404.
    EXPECT_EQ(refused.errorCode, 404);
    // The loopback server saw no /qmz/ request, so WinInet was not used for these two fetches.
    EXPECT_EQ(HttpPeers::requestCount("/qmz/"), 0);
}
