/*
 * Runs a CThreadBase's run() on a thread made with _beginthreadex. start clears the flags, creates
 * the thread suspended, sets its priority and resumes it. entry runs the work, publishes done and
 * running, and may delete the object. wait and the destructor block on the thread handle, which
 * thread_ keeps until the next start, the destructor or a self-delete closes it.
 */
#include "JobThread.h"

#include "DebugLog.h"

#include <process.h>

CThreadBase::CThreadBase() = default;

CThreadBase::~CThreadBase()
{
    // The thread-id check keeps a destructor running on the worker itself (the self-delete in
    // entry) from waiting on its own handle, a wait that would never end.
    if (thread_ && threadId_ != GetCurrentThreadId())
        WaitForSingleObject(thread_.get(), INFINITE);
    thread_.reset();
    tag = 0;
}

void CThreadBase::run() {}

bool CThreadBase::start(int priority)
{
    if (isRunning()) {
        DebugLog("DJobThread::start -- Cannot start thread because it is already running");
        return false;
    }
    // The previous thread has published its end; wait until it is really gone.
    if (thread_)
        WaitForSingleObject(thread_.get(), INFINITE);
    thread_.reset();
    done.store(false, std::memory_order_relaxed);
    // running is set before the thread exists, so isRunning is already true when start returns
    // true; a failed creation clears it again.
    running.store(true, std::memory_order_release);
    // Created suspended so the priority is in place before run() begins.
    const uintptr_t handle = _beginthreadex(nullptr, 0, &CThreadBase::entry, this, CREATE_SUSPENDED, &threadId_);
    if (handle == 0) {
        running.store(false, std::memory_order_release);
        DebugLog("DJobThread::start -- _beginthreadex failed");
        return false;
    }
    thread_.reset(reinterpret_cast<HANDLE>(handle));
    if (priority != THREAD_PRIORITY_NORMAL)
        SetThreadPriority(thread_.get(), priority);
    ResumeThread(thread_.get());
    return true;
}

bool CThreadBase::wait(uint32 milliseconds)
{
    if (isRunning() && thread_)
        WaitForSingleObject(thread_.get(), milliseconds);
    return isDone();
}

unsigned __stdcall CThreadBase::entry(void* object)
{
    auto* self = static_cast<CThreadBase*>(object);
    // The work is skipped when tag no longer holds kAliveTag, as after the destructor has set it
    // to 0.
    if (!self || self->tag.load() != kAliveTag)
        return 0;
    self->run();
    // deleteWhenDone is read before done and running are published, since once running is false
    // the owner may change or free the object.
    const bool deleteSelf = self->deleteWhenDone;
    self->done.store(true, std::memory_order_release);
    self->running.store(false, std::memory_order_release);
    if (deleteSelf) {
        // The handle is closed here, so the destructor called by delete finds none to wait on or
        // close.
        self->thread_.reset();
        self->deleteWhenDone = false;
        delete self;
    }
    return 0;
}
