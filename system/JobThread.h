#pragma once
// CThreadBase (also called DJobThread): work that runs on a thread of its own. A derived class
// puts the work into run(); its owner starts the thread with a priority and may wait for it.
// running and done are atomic: the worker publishes them (release) after run() returns, the owner
// reads them (acquire), and everything run() touched is the owner's again once running is false.
//
// A derived class whose run() uses its own members calls waitForEnd() in its destructor: the base
// destructor also waits, but only after the derived members are gone.

#include "Types.h"
#include "UniqueHandle.h"

#include <atomic>

#include <windows.h>

class CThreadBase {
public:
    CThreadBase();
    // Waits for a running thread (unless the object deletes itself on that thread), then closes
    // the handle; tag 0.
    virtual ~CThreadBase();
    CThreadBase(const CThreadBase&) = delete;
    CThreadBase& operator=(const CThreadBase&) = delete;

    // The work; empty here.
    virtual void run();

    // Starts run() on a new thread. False, with a log line, when a thread is still running or no
    // thread can be made (then the object stays idle and can be started again).
    bool start(int priority = THREAD_PRIORITY_NORMAL);
    // Waits at most milliseconds for the thread to end; done.
    bool wait(uint32 milliseconds);
    // Waits as long as it takes; done.
    bool waitForEnd() { return wait(INFINITE); }
    void closeHandle() { thread_.reset(); }

    bool isRunning() const { return running.load(std::memory_order_acquire); }
    bool isDone() const { return done.load(std::memory_order_acquire); }
    HANDLE threadHandle() const { return thread_.get(); }

    static constexpr uint32 kAliveTag = 0x86675448;

    std::atomic<uint32> tag {kAliveTag};
    // The last started thread has finished its work.
    std::atomic<bool> done {false};
    // A thread has been started and has not finished.
    std::atomic<bool> running {false};
    // Set by the owner before start: the thread deletes the object after run().
    bool deleteWhenDone = false;

private:
    static unsigned __stdcall entry(void* object);

    UniqueKernelHandle thread_;
    unsigned threadId_ = 0;
};

using DJobThread = CThreadBase;
