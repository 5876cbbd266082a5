/*
 * Runs one HTTP download for a CDownloadJob. start clears the outcome and launches run on the
 * job's Worker thread; run makes the framework's reader, configures it from the job, fetches the
 * URL and records the outcome. setSucceeded and setFailed store done last with release order, so
 * an owner that reads done with acquire also sees statusText and page. cancel reaches the reader
 * through cancelRequested and the JobCancelCheck below.
 */
#include "DownloadJob.h"

#include "DebugLog.h"
#include "HttpReaderMFC.h"
#include "UrlForLog.h"

#include <memory>

namespace {

// The reader's cancel check over the job's flag.
class JobCancelCheck : public IHttpReaderCancel {
public:
    explicit JobCancelCheck(const std::atomic<bool>& flag) : flag_(flag) {}
    // Acquire pairs with the release store in cancel().
    int isCancelRequested() override { return flag_.load(std::memory_order_acquire) ? 1 : 0; }

private:
    const std::atomic<bool>& flag_;
};

} // namespace

CDownloadJob::CDownloadJob() : worker_(*this)
{
    readerOptions.connectTimeout = kTimeoutMs;
    readerOptions.receiveTimeout = kTimeoutMs;
    readerOptions.timeLimit = kTimeoutMs;
}

CDownloadJob::~CDownloadJob()
{
    // The worker must end before the job's members go away, since it writes into them.
    worker_.waitForEnd();
}

bool CDownloadJob::start()
{
    // Refuses a second start while the flag or the thread still shows a download.
    if (running.load(std::memory_order_acquire) || worker_.isRunning())
        return false;
    reset();
    // Set before the thread starts, so an owner polling right after start already sees it.
    running.store(true, std::memory_order_release);
    if (worker_.start())
        return true;
    // Recorded as a failure, so done is set and the owner's polling ends.
    setFailed("Unable to download plug-in", "(the download thread could not be started)");
    return false;
}

unsigned CDownloadJob::ThreadProc(void* job)
{
    if (job)
        static_cast<CDownloadJob*>(job)->run();
    return 0;
}

bool CDownloadJob::waitForEnd(uint32 milliseconds)
{
    worker_.wait(milliseconds);
    // True only once setSucceeded or setFailed has cleared running.
    return !running.load(std::memory_order_acquire);
}

void CDownloadJob::reset()
{
    failed.store(false, std::memory_order_relaxed);
    done.store(false, std::memory_order_relaxed);
    succeeded.store(false, std::memory_order_relaxed);
    running.store(false, std::memory_order_release);
    cancelRequested.store(false, std::memory_order_release);
    statusText.clear();
    page.clear();
}

void CDownloadJob::setSucceeded()
{
    statusText.clear();
    failed.store(false, std::memory_order_relaxed);
    succeeded.store(true, std::memory_order_relaxed);
    running.store(false, std::memory_order_relaxed);
    done.store(true, std::memory_order_release);
}

void CDownloadJob::setFailed(const char* text, const char* detail)
{
    statusText = text ? text : "";
    if (detail && !DString(detail).isBlank())
        statusText << ' ' << detail;
    succeeded.store(false, std::memory_order_relaxed);
    failed.store(true, std::memory_order_relaxed);
    running.store(false, std::memory_order_relaxed);
    done.store(true, std::memory_order_release);
}

bool CDownloadJob::run()
{
    std::unique_ptr<CHttpReaderMFC> reader(CreateHttpReaderMFC());
    if (!reader) {
        DebugLog("Unable to read from server", "out of memory");
        setFailed("Unable to download plug-in", "(out of memory)");
        return false;
    }
    // The reader keeps its own user agent.
    const DString userAgent = reader->options.userAgent;
    reader->setOptions(readerOptions);
    // The saved agent comes back only when the job's options leave it blank.
    if (reader->options.userAgent.isBlank())
        reader->options.userAgent = userAgent;
    reader->outputFileName = targetFile.str();
    reader->maxPageSize = maxPageSize;
    JobCancelCheck cancelCheck(cancelRequested);
    // cancelCheck lives on this stack frame and outlasts GetPage, which is the only call that uses
    // it.
    reader->cancelCheck = &cancelCheck;
    if (IsDebugLogOn()) {
        DString line("Accessing ");
        AppendUrlForLog(line, url.str());
        DebugLog(line.str());
    }
    if (reader->GetPage(url.str()) == 0) {
        DebugLog("Downloaded OK");
        // The page is kept in memory only when no target file was given.
        if (targetFile.isBlank())
            page.assignText(reader->page.str(), reader->page.length());
        setSucceeded();
        return true;
    }
    // A failure to write the file is reported apart from server errors.
    if (reader->outputFileFailed()) {
        DebugLogError("Unable to save plugin to", targetFile.str(), nullptr);
        setFailed("Unable to save plug-in to", targetFile.str());
        return false;
    }
    DebugLog("Unable to read from server", reader->errorText.str());
    DString detail(reader->errorText);
    // Trailing white space is trimmed from the reader's error before it goes into statusText.
    detail.trimRight();
    setFailed("Unable to download plug-in", detail.str());
    return false;
}
