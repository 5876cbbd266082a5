#include "HttpReader.h"

#include "LogCapture.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One answer of the scripted transport; the last one repeats.
struct Answer {
    int32 status;
    const char* location;
    const char* body;
};

class ScriptedReader : public HttpReader::CHttpReader {
public:
    explicit ScriptedReader(std::vector<Answer> script) : answers(std::move(script)) {}

    int32 ReadPage(const char* requestUrl, const char* verb, const void*, int32) override
    {
        requests.push_back(std::string(verb) + " " + requestUrl);
        usersSent.push_back(options.credentials.userName.str());
        const Answer& answer = answers[requests.size() <= answers.size() ? requests.size() - 1 : answers.size() - 1];
        httpStatus = answer.status;
        location = answer.location;
        contentLength = announcedLength;
        if (answer.status >= 400)
            return SetError(answer.status, "from transport");
        if (answer.status >= 300)
            return -1;
        page.append(answer.body);
        return 0;
    }
    const char* GetReaderName() override { return "scripted"; }

    std::vector<Answer> answers;
    std::vector<std::string> requests;
    // options.credentials.userName at each request.
    std::vector<std::string> usersSent;
    int32 announcedLength = -1;
};

TEST(HttpReader, ErrorTextsByCode)
{
    struct Case {
        int32 code;
        const char* text;
        int32 httpStatusAfter;
    };
    const Case cases[] = {
        {401, "401: Access denied (401): ", 401},
        {403, "403: Access denied (403): ", 403},
        {407, "407: Access denied (407): ", 407},
        {404, "404: Not found (404): ", 404},
        {500, "500: Internal Server Error on web server (500)", 500},
        {88001, "88001: Timeout (limit = 15000ms)", 7},
        {88004, "88004: Invalid URL ", 7},
        {88005, "88005: Unable to connect to server", 7},
        {88006, "88006: Size exceeds specified page size limit", 7},
        {88008, "88008: Out of memory accessing page", 7},
        {503, "503: Could not connect to server", 503},
        {200, "200: Could not connect to server", 7},
        {12002, "12002: Could not connect to server", 7},
        {88003, "88003: Could not connect to server", 7},
    };
    for (const Case& c : cases) {
        ScriptedReader reader({});
        reader.options.timeLimit = 15000;
        reader.httpStatus = 7;
        EXPECT_EQ(reader.SetError(c.code, nullptr), -1);
        EXPECT_EQ(reader.errorCode, c.code);
        EXPECT_EQ(std::string(reader.errorText.str()), c.text);
        EXPECT_EQ(reader.httpStatus, c.httpStatusAfter) << c.code;
        EXPECT_EQ(reader.status.lastErrorCode, c.code);
        EXPECT_STREQ(reader.status.lastErrorText.str(), c.text);
        EXPECT_FALSE(reader.status.ok);
    }
}

TEST(HttpReader, ErrorTextCarriesPageUrlAndDetailAndIsLoggedWithoutUserInformation)
{
    TestFolder folder;
    LogCapture log(folder);
    ScriptedReader reader({});
    reader.pageUrl = "http://user:secret@host/p";
    reader.SetError(404, "Not Found");
    EXPECT_STREQ(reader.errorText.str(), "404: Not found (404): http://user:secret@host/p Not Found\n");
    EXPECT_EQ(log.count("CHttpReader error: 404: Not found (404): http://********@host/p Not Found"), 1);
    EXPECT_EQ(log.count("secret"), 0);
}

TEST(HttpReader, UrlThatIsNoHttpUrlFailsBeforeAnyRequest)
{
    ScriptedReader reader({{200, "", "x"}});
    EXPECT_EQ(reader.GetPage("ftp://host/file.xml"), -1);
    EXPECT_EQ(reader.errorCode, HttpErrorInvalidUrl);
    EXPECT_STREQ(reader.errorText.str(), "88004: Invalid URL ");
    EXPECT_TRUE(reader.requests.empty());
}

TEST(HttpReader, PageWithItsUrlTimeAndStatus)
{
    ScriptedReader reader({{200, "", "body"}});
    reader.lastModified = "ignored: the fetch resets it";
    ASSERT_EQ(reader.GetPage("http://host/a/page.xml"), 0);
    EXPECT_STREQ(reader.page.str(), "body");
    EXPECT_STREQ(reader.pageUrl.str(), "http://host/a/page.xml");
    EXPECT_EQ(reader.errorCode, 0);
    EXPECT_NE(reader.pageTime.wYear, 0); // no Last-Modified: the time of the fetch
    EXPECT_EQ(reader.status.pagesRead, 1);
    EXPECT_EQ(reader.status.totalBytes, 4);
    EXPECT_TRUE(reader.status.ok);
}

TEST(HttpReader, RedirectsFollowedUpToTheBudget)
{
    std::vector<Answer> chain;
    static const char* const targets[] = {"http://host/1", "http://host/2", "http://host/3", "http://host/4",
                                          "http://host/5", "http://host/6", "http://host/7", "http://host/8",
                                          "http://host/9"};
    for (const char* target : targets)
        chain.push_back({302, target, ""});

    // Eight redirects, then the page.
    std::vector<Answer> eight(chain.begin(), chain.begin() + 8);
    eight.push_back({200, "", "end"});
    ScriptedReader followed(eight);
    ASSERT_EQ(followed.GetPage("http://host/0"), 0);
    EXPECT_STREQ(followed.page.str(), "end");
    EXPECT_STREQ(followed.url.str(), "http://host/8");
    EXPECT_EQ(followed.errorCode, 0);

    // A ninth redirect ends the fetch without an error of its own.
    chain.push_back({200, "", "never"});
    ScriptedReader tooMany(chain);
    EXPECT_EQ(tooMany.GetPage("http://host/0"), -1);
    EXPECT_EQ(tooMany.requests.size(), 9u);
    EXPECT_EQ(tooMany.errorCode, 0);
    EXPECT_STREQ(tooMany.errorText.str(), "");
}

TEST(HttpReader, RedirectToItselfOrNowhereEnds)
{
    for (const char* target : {"http://host/same", ""}) {
        ScriptedReader reader({{301, target, ""}, {200, "", "never"}});
        EXPECT_EQ(reader.GetPage("http://host/same"), -1) << target;
        EXPECT_EQ(reader.requests.size(), 1u) << target;
    }
}

TEST(HttpReader, RelativeRedirectKeepsSchemeHostAndPort)
{
    ScriptedReader reader({{302, "/other/file.xml", ""}, {200, "", "ok"}});
    ASSERT_EQ(reader.GetPage("http://host:8080/dir/start"), 0);
    ASSERT_EQ(reader.requests.size(), 2u);
    EXPECT_EQ(reader.requests[1], "GET http://host:8080/other/file.xml");
}

struct CallbackState {
    int calls = 0;
    bool fill = true;
};

int FillCredentials(void* context, const char*, int32, CHttpCredentials* credentials)
{
    auto* state = static_cast<CallbackState*>(context);
    ++state->calls;
    credentials->userName = "user";
    return state->fill ? 1 : 0;
}

TEST(HttpReader, CredentialsCallbackAnswerLeavesNoErrorBehind)
{
    ScriptedReader reader({{401, "", ""}, {200, "", "granted"}});
    CallbackState state;
    reader.options.credentials.authCallback = FillCredentials;
    reader.options.credentials.authContext = &state;
    ASSERT_EQ(reader.GetPage("http://host/secret"), 0);
    EXPECT_EQ(state.calls, 1);
    EXPECT_STREQ(reader.options.credentials.userName.str(), "user");
    EXPECT_STREQ(reader.page.str(), "granted");
    EXPECT_EQ(reader.errorCode, 0);
    EXPECT_TRUE(reader.status.ok);
}

TEST(HttpReader, CredentialsCallbackIsAskedABoundedNumberOfTimes)
{
    ScriptedReader reader({{401, "", ""}});
    CallbackState state;
    reader.options.credentials.authCallback = FillCredentials;
    reader.options.credentials.authContext = &state;
    EXPECT_EQ(reader.GetPage("http://host/secret"), -1);
    EXPECT_EQ(state.calls, HttpReader::CHttpReader::kCredentialRetries);
    EXPECT_EQ(reader.requests.size(), static_cast<size_t>(HttpReader::CHttpReader::kCredentialRetries + 1));
    EXPECT_EQ(reader.errorCode, 401);
    EXPECT_STREQ(reader.errorText.str(), "401: Access denied (401): ");
}

TEST(HttpReader, AccessDeniedWithoutCallbackAndStatusesBelow400)
{
    ScriptedReader denied({{403, "", ""}});
    EXPECT_EQ(denied.GetPage("http://host/x"), -1);
    EXPECT_EQ(denied.errorCode, 403);
    EXPECT_STREQ(denied.errorText.str(), "403: Access denied (403): ");

    ScriptedReader notModified({{304, "", ""}});
    EXPECT_EQ(notModified.GetPage("http://host/x"), -1);
    EXPECT_EQ(notModified.errorCode, 0);
    EXPECT_STREQ(notModified.errorText.str(), "");
}

// Moves the fetch's start back past the time limit during the request.
class SlowReader : public ScriptedReader {
public:
    SlowReader() : ScriptedReader({{200, "", "partial"}}) {}
    int32 ReadPage(const char* requestUrl, const char* verb, const void* body, int32 length) override
    {
        ScriptedReader::ReadPage(requestUrl, verb, body, length);
        startTick -= static_cast<uint64>(options.timeLimit) + 1000;
        return CheckAbort();
    }
};

TEST(HttpReader, TimeLimitStopsTheFetch)
{
    SlowReader reader;
    reader.options.timeLimit = 15000;
    EXPECT_EQ(reader.GetPage("http://host/slow"), -1);
    EXPECT_EQ(reader.errorCode, HttpErrorTimeLimit);
    EXPECT_STREQ(reader.errorText.str(), "88001: Timeout (limit = 15000ms)");
    EXPECT_EQ(reader.aborted, 1);
    EXPECT_EQ(reader.CheckAbort(), -1);
}

class CancelAfterFirst : public IHttpReaderCancel {
public:
    int isCancelRequested() override { return 1; }
};

TEST(HttpReader, CancelCheckStopsWithoutError)
{
    ScriptedReader reader({});
    CancelAfterFirst cancel;
    EXPECT_EQ(reader.CheckAbort(), 0);
    reader.cancelCheck = &cancel;
    EXPECT_EQ(reader.CheckAbort(), -1);
    EXPECT_EQ(reader.aborted, 1);
    EXPECT_EQ(reader.errorCode, 0);
}

TEST(HttpReader, OutputFileIsReplacedOnlyByAWholePage)
{
    TestFolder folder;
    const std::string target = folder.file("page.out");
    ScriptedReader written({{200, "", "file body"}});
    written.outputFileName = target.c_str();
    ASSERT_EQ(written.GetPage("http://host/x"), 0);
    EXPECT_EQ(TestFolder::ReadBytes(target), "file body");
    EXPECT_FALSE(written.outputFile.isOpen());

    // A failed fetch, a stopped one and a short page leave the file as it was, and no
    // temporary file behind.
    TestFolder::WriteBytes(target, "previous");
    ScriptedReader failed({{404, "", ""}});
    failed.outputFileName = target.c_str();
    EXPECT_EQ(failed.GetPage("http://host/x"), -1);
    ScriptedReader shortPage({{200, "", "cut"}});
    shortPage.announcedLength = 10;
    shortPage.outputFileName = target.c_str();
    EXPECT_EQ(shortPage.GetPage("http://host/x"), -1);
    EXPECT_EQ(TestFolder::ReadBytes(target), "previous");
    EXPECT_EQ(GetFileAttributesA((target + HttpReader::CHttpReader::kTemporarySuffix).c_str()), INVALID_FILE_ATTRIBUTES);

    // A folder that does not exist: the file's error, before any request.
    ScriptedReader missing({{200, "", "never"}});
    missing.outputFileName = folder.file("no\\such\\page.out").c_str();
    EXPECT_EQ(missing.GetPage("http://host/x"), -1);
    EXPECT_EQ(missing.errorCode, ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(missing.requests.empty());
}

TEST(HttpReader, PageShorterThanItsLengthIsAnError)
{
    ScriptedReader reader({{200, "", "12345"}});
    reader.announcedLength = 6;
    EXPECT_EQ(reader.GetPage("http://host/x"), -1);
    EXPECT_EQ(reader.errorCode, HttpErrorCannotConnect);
    EXPECT_STREQ(reader.errorText.str(), "88005: Unable to connect to server Page ended after 5 of 6 bytes\n");

    ScriptedReader exact({{200, "", "12345"}});
    exact.announcedLength = 5;
    EXPECT_EQ(exact.GetPage("http://host/x"), 0);
}

TEST(HttpReader, RedirectMustStayHttpOrHttps)
{
    for (const char* target : {"ftp://host/file", "file:///C:/secret.txt", "gopher://host:70/1"}) {
        ScriptedReader reader({{302, target, ""}, {200, "", "never"}});
        EXPECT_EQ(reader.GetPage("http://host/start"), -1) << target;
        EXPECT_EQ(reader.requests.size(), 1u) << target;
        EXPECT_EQ(reader.errorCode, HttpErrorInvalidUrl) << target;
    }
    ScriptedReader secure({{301, "https://host/start", ""}, {200, "", "ok"}});
    EXPECT_EQ(secure.GetPage("http://host/start"), 0);
}

TEST(HttpReader, CredentialsStayWithTheirServerAcrossRedirects)
{
    struct Case {
        const char* target;
        const char* userSent;
    };
    const Case cases[] = {
        {"/same/server", "user"},
        {"http://HOST:80/explicit/port", "user"},
        {"http://other/", ""},
        {"http://host:8080/", ""},
        {"https://host/", ""},
    };
    for (const Case& c : cases) {
        ScriptedReader reader({{302, c.target, ""}, {200, "", "ok"}});
        reader.options.credentials.userName = "user";
        reader.options.credentials.password = "pw";
        ASSERT_EQ(reader.GetPage("http://host/start"), 0) << c.target;
        ASSERT_EQ(reader.usersSent.size(), 2u);
        EXPECT_EQ(reader.usersSent[0], "user");
        EXPECT_EQ(reader.usersSent[1], c.userSent) << c.target;
        // The reader's own settings are back for the next fetch.
        EXPECT_STREQ(reader.options.credentials.userName.str(), "user");
        EXPECT_STREQ(reader.options.credentials.password.str(), "pw");
    }
}

TEST(HttpReader, QuietKeepsErrorLinesOnly)
{
    TestFolder folder;
    LogCapture log(folder);
    ScriptedReader reader({{404, "", ""}});
    reader.quiet = true;
    EXPECT_EQ(reader.GetPage("http://host/x"), -1);
    EXPECT_EQ(log.count("CHttpReader::GetPage"), 0);
    EXPECT_GE(log.count("CHttpReader error: "), 1);
}

TEST(HttpReader, LastModifiedBecomesThePageTime)
{
    SYSTEMTIME time;
    time.wDayOfWeek = 3;
    ASSERT_EQ(ParseHttpDate(time, "Wed, 21 Oct 2015 07:28:00 GMT"), 0);
    EXPECT_EQ(time.wYear, 2015);
    EXPECT_EQ(time.wMonth, 10);
    EXPECT_EQ(time.wDay, 21);
    EXPECT_EQ(time.wHour, 7);
    EXPECT_EQ(time.wMinute, 28);
    EXPECT_EQ(time.wSecond, 0);
    EXPECT_EQ(time.wDayOfWeek, 0);
    EXPECT_EQ(ParseHttpDate(time, "Mon, 31 Dec 1979 23:59:59 GMT"), -1);
}

TEST(HttpReader, OptionsResetKeepsTheCertificateChoice)
{
    CHttpReaderOptions options;
    options.ignoreCertificateErrors = true;
    options.connectTimeout = 5;
    options.userAgent = "agent";
    options.credentials.password = "pw";
    options.reset();
    EXPECT_TRUE(options.ignoreCertificateErrors);
    EXPECT_EQ(options.connectTimeout, 0);
    EXPECT_STREQ(options.userAgent.str(), "");
    EXPECT_STREQ(options.credentials.password.str(), "");
    EXPECT_TRUE(options.credentials.autoLogonIntranet);

    ScriptedReader reader({});
    EXPECT_STREQ(reader.options.userAgent.str(), "KorvaneTrevick");
}

} // namespace
