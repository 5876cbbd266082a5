#include "DownloadJob.h"
#include "HttpReaderMFC.h"

#include "HttpPeers.h"
#include "LogCapture.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string HttpsUrl(const std::string& path)
{
    return "https://localhost:" + std::to_string(HttpPeers::httpsPort()) + path;
}

std::string Pattern(size_t count)
{
    std::string text;
    while (text.size() < count)
        text += "0123456789";
    return text.substr(0, count);
}

struct ProgressLog : IHttpReaderObserver {
    void onProgress(const char*, int32 total, int32 done) override { reports.push_back({total, done}); }
    std::vector<std::pair<int32, int32>> reports;
};

TEST(HttpReaderMFC, PageWithAndWithoutContentLength)
{
    struct Case {
        const char* path;
        size_t size;
        bool lengthKnown;
    };
    const Case cases[] = {{"/bytes/5000", 5000, true}, {"/nolength/70000", 70000, false}, {"/bytes/0", 0, true}};
    for (const Case& c : cases) {
        CHttpReaderMFC reader;
        ProgressLog progress;
        reader.observer = &progress;
        ASSERT_EQ(reader.GetPage(HttpPeers::httpUrl(c.path).c_str()), 0) << c.path << " " << reader.errorText.str();
        EXPECT_EQ(std::string(reader.page.str(), static_cast<size_t>(reader.page.length())), Pattern(c.size));
        EXPECT_EQ(reader.httpStatus, 200);
        EXPECT_STREQ(reader.contentType.str(), "application/octet-stream");
        EXPECT_EQ(reader.contentLength, c.lengthKnown ? static_cast<int32>(c.size) : -1);
        EXPECT_EQ(reader.requestCount, 1);
        if (c.size > 0) {
            ASSERT_FALSE(progress.reports.empty());
            EXPECT_EQ(progress.reports.back().second, static_cast<int32>(c.size));
            EXPECT_EQ(progress.reports.back().first, static_cast<int32>(c.size));
            if (!c.lengthKnown) { // (done, done) while the length is unknown
                EXPECT_EQ(progress.reports.front().first, progress.reports.front().second);
            }
        }
    }
}

TEST(HttpReaderMFC, HeadReadsNoBody)
{
    CHttpReaderMFC reader;
    EXPECT_EQ(reader.ReadPage(HttpPeers::httpUrl("/nolength/300").c_str(), "HEAD", nullptr, 0), 0);
    EXPECT_EQ(reader.page.length(), 0);
    EXPECT_EQ(reader.contentLength, 0);
    EXPECT_STREQ(reader.GetReaderName(), "CHttpReaderMFC");
}

TEST(HttpReaderMFC, PostSendsItsBody)
{
    CHttpReaderMFC reader;
    const char body[] = "a=1&b=2";
    EXPECT_EQ(reader.ReadPage(HttpPeers::httpUrl("/echo").c_str(), "POST", body, 7), 0);
    EXPECT_STREQ(reader.page.str(), "a=1&b=2");
}

TEST(HttpReaderMFC, RedirectChainsAndErrorStatuses)
{
    CHttpReaderMFC reader;
    ASSERT_EQ(reader.GetPage(HttpPeers::httpUrl("/chain/8").c_str()), 0) << reader.errorText.str();
    EXPECT_STREQ(reader.page.str(), "end of chain");
    EXPECT_STREQ(reader.url.str(), HttpPeers::httpUrl("/chain/0").c_str());

    EXPECT_EQ(reader.GetPage(HttpPeers::httpUrl("/chain/9").c_str()), -1);
    EXPECT_EQ(reader.errorCode, 0);

    EXPECT_EQ(reader.GetPage(HttpPeers::httpUrl("/status/404").c_str()), -1);
    EXPECT_EQ(reader.errorCode, 404);
    EXPECT_EQ(std::string(reader.errorText.str()).find("404: Not found (404): "), 0u);
    EXPECT_EQ(reader.requestCount, 9 + 9 + 1);
}

struct Login {
    int calls = 0;
};

int FillLogin(void* context, const char*, int32 status, CHttpCredentials* credentials)
{
    ++static_cast<Login*>(context)->calls;
    EXPECT_EQ(status, 401);
    credentials->userName = "user";
    credentials->password = "secret";
    return 1;
}

TEST(HttpReaderMFC, AccessDeniedAndCredentialsFromTheCallback)
{
    CHttpReaderMFC denied;
    EXPECT_EQ(denied.GetPage(HttpPeers::httpUrl("/basic/user/secret").c_str()), -1);
    EXPECT_EQ(denied.errorCode, 401);

    CHttpReaderMFC reader;
    Login login;
    reader.options.credentials.authCallback = FillLogin;
    reader.options.credentials.authContext = &login;
    ASSERT_EQ(reader.GetPage(HttpPeers::httpUrl("/basic/user/secret").c_str()), 0) << reader.errorText.str();
    EXPECT_STREQ(reader.page.str(), "authorised");
    EXPECT_EQ(login.calls, 1);
}

TEST(HttpReaderMFC, CredentialsAreNotSentToAnotherHostAfterARedirect)
{
    const std::string other =
        "http://127.0.0.2:" + std::to_string(HttpPeers::otherHostPort()) + "/basic/user/secret";
    std::string encoded;
    for (char c : other)
        encoded += (c == ':' || c == '/') ? (c == ':' ? "%3A" : "%2F") : std::string(1, c);
    CHttpReaderMFC reader;
    reader.options.credentials.userName = "user";
    reader.options.credentials.password = "secret";
    EXPECT_EQ(reader.GetPage(HttpPeers::httpUrl("/redirect/302?to=" + encoded).c_str()), -1);
    EXPECT_EQ(reader.errorCode, 401);
    EXPECT_STREQ(reader.options.credentials.password.str(), "secret");

    // The same server still gets them.
    EXPECT_EQ(reader.GetPage(HttpPeers::httpUrl("/redirect/302?to=%2Fbasic%2Fuser%2Fsecret").c_str()), 0)
        << reader.errorText.str();
}

TEST(HttpReaderMFC, TruncatedBodyIsAnError)
{
    CHttpReaderMFC reader;
    EXPECT_EQ(reader.GetPage(HttpPeers::httpUrl("/truncated/4000").c_str()), -1);
    EXPECT_EQ(reader.errorCode, HttpErrorCannotConnect);
    EXPECT_NE(std::string(reader.errorText.str()).find("Page ended after 2000 of 4000 bytes"), std::string::npos);
}

TEST(HttpReaderMFC, TimeLimitStopsASlowBody)
{
    CHttpReaderMFC reader;
    reader.options.timeLimit = 600;
    EXPECT_EQ(reader.GetPage(HttpPeers::httpUrl("/trickle/3000/100").c_str()), -1);
    EXPECT_EQ(reader.errorCode, HttpErrorTimeLimit);
    EXPECT_GT(reader.page.length(), 0);
    EXPECT_LT(reader.page.length(), 3000);
}

struct CancelAfterProgress : IHttpReaderObserver, IHttpReaderCancel {
    void onProgress(const char*, int32, int32) override { ++reports; }
    int isCancelRequested() override { return reports >= 2; }
    int reports = 0;
};

TEST(HttpReaderMFC, CancelInTheMiddle)
{
    TestFolder folder;
    const std::string target = folder.file("kept.bin");
    TestFolder::WriteBytes(target, "old");
    CHttpReaderMFC reader;
    CancelAfterProgress cancel;
    reader.observer = &cancel;
    reader.cancelCheck = &cancel;
    reader.outputFileName = target.c_str();
    EXPECT_EQ(reader.GetPage(HttpPeers::httpUrl("/trickle/6000/20").c_str()), -1);
    EXPECT_EQ(reader.aborted, 1);
    EXPECT_EQ(reader.errorCode, 0);
    EXPECT_EQ(cancel.reports, 2);
    EXPECT_EQ(TestFolder::ReadBytes(target), "old");
}

TEST(HttpReaderMFC, PageSizeLimit)
{
    CHttpReaderMFC announced;
    announced.maxPageSize = 1000;
    EXPECT_EQ(announced.GetPage(HttpPeers::httpUrl("/bytes/5000").c_str()), -1);
    EXPECT_EQ(announced.errorCode, HttpErrorPageTooLarge);
    EXPECT_EQ(announced.page.length(), 0);

    CHttpReaderMFC unannounced;
    unannounced.maxPageSize = 1000;
    EXPECT_EQ(unannounced.GetPage(HttpPeers::httpUrl("/nolength/5000").c_str()), -1);
    EXPECT_EQ(unannounced.errorCode, HttpErrorPageTooLarge);
}

TEST(HttpReaderMFC, UnreachableServer)
{
    CHttpReaderMFC refused;
    refused.options.connectTimeout = 2000;
    EXPECT_EQ(refused.GetPage("http://127.0.0.1:1/x"), -1);
    EXPECT_EQ(refused.errorCode, HttpErrorCannotConnect);
}

TEST(HttpReaderMFC, SilentServer)
{
    CHttpReaderMFC silent;
    silent.options.receiveTimeout = 500;
    EXPECT_EQ(silent.GetPage(("http://127.0.0.1:" + std::to_string(HttpPeers::silentPort()) + "/x").c_str()), -1);
    EXPECT_EQ(silent.errorCode, HttpErrorCannotConnect);
}

TEST(HttpReaderMFC, HttpsFollowsTheSchemeAndChecksCertificatesUnlessAsked)
{
    CHttpReaderMFC strict;
    EXPECT_EQ(strict.GetPage(HttpsUrl("/bytes/10").c_str()), -1);
    EXPECT_EQ(strict.errorCode, HttpErrorCannotConnect);

    CHttpReaderMFC relaxed;
    relaxed.options.ignoreCertificateErrors = true;
    ASSERT_EQ(relaxed.GetPage(HttpsUrl("/bytes/10").c_str()), 0) << relaxed.errorText.str();
    EXPECT_STREQ(relaxed.page.str(), "0123456789");
}

TEST(HttpReaderMFC, OneSessionServesEveryRequestOfTheReader)
{
    TestFolder folder;
    LogCapture log(folder);
    {
        CHttpReaderMFC reader;
        ASSERT_EQ(reader.GetPage(HttpPeers::httpUrl("/bytes/10").c_str()), 0);
        ASSERT_EQ(reader.GetPage(HttpPeers::httpUrl("/bytes/20").c_str()), 0);
        EXPECT_EQ(reader.requestCount, 2);
    }
    EXPECT_EQ(log.count("Starting Internet session"), 1);
    EXPECT_EQ(log.count("CHttpReaderMFC: releasing session"), 1);
}

TEST(DownloadJob, SavesThePageAndReportsDone)
{
    TestFolder folder;
    HttpPeers::writeFile("download-job.xml", "<versions/>");
    CDownloadJob job;
    job.url = HttpPeers::httpUrl("/files/download-job.xml").c_str();
    job.targetFile = folder.file("versions.xml").c_str();
    ASSERT_TRUE(job.start());
    ASSERT_TRUE(job.waitForEnd(30000));
    EXPECT_TRUE(job.done);
    EXPECT_TRUE(job.ok());
    EXPECT_FALSE(job.failed);
    EXPECT_FALSE(job.running);
    EXPECT_STREQ(job.statusText.str(), "");
    EXPECT_EQ(TestFolder::ReadBytes(folder.file("versions.xml")), "<versions/>");
    job.reset();
    EXPECT_FALSE(job.done);
}

TEST(DownloadJob, FailuresEndWithTheirTexts)
{
    TestFolder folder;
    const std::string kept = folder.file("kept.xml");
    TestFolder::WriteBytes(kept, "previous");

    CDownloadJob missing;
    missing.url = HttpPeers::httpUrl("/status/404").c_str();
    missing.targetFile = kept.c_str();
    EXPECT_FALSE(missing.run());
    EXPECT_TRUE(missing.failed);
    EXPECT_TRUE(missing.done);
    EXPECT_FALSE(missing.running);
    EXPECT_EQ(std::string(missing.statusText.str()).find("Unable to download plug-in 404: Not found (404):"), 0u);
    EXPECT_EQ(TestFolder::ReadBytes(kept), "previous");

    CDownloadJob unsaved;
    const std::string noFolder = folder.file("no\\such\\folder\\v.xml");
    unsaved.url = HttpPeers::httpUrl("/bytes/10").c_str();
    unsaved.targetFile = noFolder.c_str();
    EXPECT_FALSE(unsaved.run());
    EXPECT_TRUE(unsaved.failed);
    EXPECT_EQ(std::string(unsaved.statusText.str()), "Unable to save plug-in to " + noFolder);
}

TEST(DownloadJob, JobGoingAwayWaitsForItsDownload)
{
    TestFolder folder;
    auto job = std::make_unique<CDownloadJob>();
    job->url = HttpPeers::httpUrl("/trickle/600/50").c_str();
    job->targetFile = folder.file("slow.bin").c_str();
    ASSERT_TRUE(job->start());
    EXPECT_TRUE(job->running);
    EXPECT_FALSE(job->start()); // one download at a time
    job.reset();                // waits; the worker never writes into freed memory
    EXPECT_EQ(TestFolder::ReadBytes(folder.file("slow.bin")), Pattern(600));
}

} // namespace

namespace {

TEST(DownloadJob, KeepsThePageInMemoryWithoutATargetFile)
{
    CDownloadJob job;
    job.url = HttpPeers::httpUrl("/bytes/3000").c_str();
    EXPECT_TRUE(job.run());
    EXPECT_TRUE(job.ok());
    EXPECT_EQ(std::string(job.page.str(), static_cast<size_t>(job.page.length())), Pattern(3000));
    job.reset();
    EXPECT_EQ(job.page.length(), 0);
}

TEST(DownloadJob, PageAboveTheLimitFailsAndIsNotKept)
{
    struct Case {
        const char* path;
        bool fits;
    };
    const Case cases[] = {{"/bytes/4096", true}, {"/bytes/4097", false}, {"/nolength/9000", false}};
    for (const Case& c : cases) {
        CDownloadJob job;
        job.url = HttpPeers::httpUrl(c.path).c_str();
        job.maxPageSize = 4096;
        EXPECT_EQ(job.run(), c.fits) << c.path;
        EXPECT_EQ(job.failed.load(), !c.fits) << c.path;
        if (!c.fits) {
            EXPECT_EQ(job.page.length(), 0) << c.path;
        }
    }
}

TEST(DownloadJob, CancelStopsARunningDownload)
{
    CDownloadJob job;
    job.url = HttpPeers::httpUrl("/trickle/3000/100").c_str(); // about 3 s when not stopped
    ASSERT_TRUE(job.start());
    Sleep(300);
    job.cancel();
    ASSERT_TRUE(job.waitForEnd(2000));
    EXPECT_TRUE(job.failed);
    EXPECT_EQ(job.page.length(), 0);
    job.reset(); // a new start begins uncancelled
    EXPECT_FALSE(job.cancelRequested);
}

} // namespace
