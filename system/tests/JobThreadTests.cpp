/*
 * Tests CThreadBase jobs: a second start while running is refused and logged, a finished job
 * restarts at the asked priority, a job can delete itself, and the destructor waits for the
 * thread. GatedJob blocks its run on a manual-reset event until release() is called, so a test
 * controls when the thread ends.
 */
#include "JobThread.h"

#include "LogCapture.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Runs until released (or at once), counting its runs and noting its priority.
class GatedJob : public CThreadBase {
public:
    // Manual-reset event: gated starts unsignalled so run blocks, and ungated starts signalled so
    // run returns at once.
    explicit GatedJob(bool gated = true) : gate(CreateEventW(nullptr, TRUE, gated ? FALSE : TRUE, nullptr)) {}
    // Waits before the members are destroyed, so run never waits on a gate that is already gone.
    ~GatedJob() override { waitForEnd(); }
    void run() override
    {
        // Read inside the thread, so it shows the priority that start gave the thread.
        priority = GetThreadPriority(GetCurrentThread());
        // The 10-second cap ends the thread even if a test never calls release.
        WaitForSingleObject(gate.get(), 10000);
        ++runs;
    }
    void release() { SetEvent(gate.get()); }

    UniqueKernelHandle gate;
    std::atomic<int> runs {0};
    std::atomic<int> priority {-100};
};

TEST(JobThread, SecondStartWhileRunningIsRefusedAndLogged)
{
    TestFolder folder;
    LogCapture log(folder);
    GatedJob job;
    ASSERT_TRUE(job.start());
    EXPECT_TRUE(job.isRunning());
    EXPECT_FALSE(job.start());
    EXPECT_EQ(log.count("DJobThread::start -- Cannot start thread because it is already running"), 1);
    // While gated, wait returns false both for a zero and for a 150 ms timeout.
    EXPECT_FALSE(job.wait(0));
    EXPECT_FALSE(job.wait(150));
    job.release();
    EXPECT_TRUE(job.waitForEnd());
    EXPECT_FALSE(job.isRunning());
    EXPECT_EQ(job.runs, 1);
}

TEST(JobThread, FinishedJobRunsAgainWithTheAskedPriority)
{
    GatedJob job(false);
    ASSERT_TRUE(job.start());
    ASSERT_TRUE(job.waitForEnd());
    EXPECT_EQ(job.priority, THREAD_PRIORITY_NORMAL);
    EXPECT_TRUE(job.wait(0)); // finished: at once
    ASSERT_TRUE(job.start(THREAD_PRIORITY_BELOW_NORMAL));
    ASSERT_TRUE(job.waitForEnd());
    EXPECT_EQ(job.runs, 2);
    EXPECT_EQ(job.priority, THREAD_PRIORITY_BELOW_NORMAL);
}

// A global, because the job object is gone by the time the count is checked.
std::atomic<int> gSelfDeleted {0};

class SelfDeletingJob : public CThreadBase {
public:
    ~SelfDeletingJob() override { ++gSelfDeleted; }
};

TEST(JobThread, JobThatDeletesItselfWhenDone)
{
    // Not deleted here; with deleteWhenDone set, the thread frees the object after run.
    auto* job = new SelfDeletingJob;
    job->deleteWhenDone = true;
    ASSERT_TRUE(job->start());
    // Polls for at most 200 × 10 ms = 2 s.
    for (int i = 0; i < 200 && gSelfDeleted == 0; ++i)
        Sleep(10);
    EXPECT_EQ(gSelfDeleted, 1);
}

class SlowJob : public CThreadBase {
public:
    SlowJob(std::atomic<bool>& started, std::atomic<bool>& finished) : started_(started), finished_(finished) {}
    void run() override
    {
        started_ = true;
        Sleep(200);
        finished_ = true;
    }
    std::atomic<bool>& started_;
    std::atomic<bool>& finished_;
};

TEST(JobThread, DestructorWaitsForTheThread)
{
    std::atomic<bool> started {false};
    std::atomic<bool> finished {false};
    {
        SlowJob job(started, finished);
        ASSERT_TRUE(job.start());
        // Leaving the block only after run began means the destructor starts during run's 200 ms
        // sleep.
        while (!started)
            Sleep(1);
    }
    // finished is true only if the destructor waited until run ended.
    EXPECT_TRUE(finished);
}

} // namespace
