#pragma once
// CDownloadJob: downloads one page into one file on a worker thread and leaves the outcome in
// flags and a text that the owner polls. The worker writes statusText and the file completely
// before it sets done (release); the owner reads them after it has seen done (acquire), then
// clears the job (reset) before the next start. The job's destructor waits for its worker, so
// an owner that goes away while a download runs never has the worker write into freed memory.
// A job without a target file keeps the page in memory (page); one with a page-size limit
// refuses a larger page; cancel() stops a running download between its pieces.

#include "DString.h"
#include "HttpReader.h"
#include "JobThread.h"

#include <atomic>

class CDownloadJob {
public:
    CDownloadJob();
    ~CDownloadJob();
    CDownloadJob(const CDownloadJob&) = delete;
    CDownloadJob& operator=(const CDownloadJob&) = delete;

    // Clears the outcome, sets running and starts run() on the job's worker thread. False when a
    // download is still running, or (with failed and done set) when no thread can be started.
    bool start();
    // run() of the job given as parameter (for owners that start their own thread); 0.
    static unsigned ThreadProc(void* job);
    // The download: url fetched with 15-second time-outs by the framework's page reader and
    // written to targetFile (replaced only by a whole page), or kept in page when targetFile is
    // blank. True when saved.
    bool run();
    // Asks a running download to stop at its next piece (it then fails); cleared by start.
    void cancel() { cancelRequested.store(true, std::memory_order_release); }
    // Waits for the worker; false when it is still running after milliseconds.
    bool waitForEnd(uint32 milliseconds);

    // All four flags cleared, statusText emptied.
    void reset();
    void setSucceeded();
    // statusText = text, then " " + detail when detail is not blank; failed and done set.
    void setFailed(const char* text, const char* detail);
    // succeeded, as the options program's dialogs call it.
    bool ok() const { return succeeded.load(std::memory_order_acquire); }

    DString targetFile;
    DString url;
    std::atomic<bool> failed {false};
    std::atomic<bool> done {false};
    std::atomic<bool> succeeded {false};
    std::atomic<bool> running {false};
    // The failure message of the last run; empty otherwise.
    DString statusText;
    // The page of a successful run without a target file.
    DString page;
    // Pages above this many bytes are refused; 0 = no limit.
    int64 maxPageSize = 0;
    std::atomic<bool> cancelRequested {false};
    // Settings of the run's reader (the job sets the three 15-second time-outs in them).
    CHttpReaderOptions readerOptions;

    static constexpr int32 kTimeoutMs = 15000;

private:
    class Worker : public CThreadBase {
    public:
        explicit Worker(CDownloadJob& job) : job_(job) {}
        ~Worker() override { waitForEnd(); }
        void run() override { job_.run(); }

    private:
        CDownloadJob& job_;
    };
    Worker worker_;
};
