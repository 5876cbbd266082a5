/*
 * OpenRead gives a new worker a fresh hand-off record, starts it, and waits on the record's
 * condition variable. run opens the file through the opener and then, under the lock, publishes
 * the handle or the error and sets finished. Whichever side takes the lock last decides the
 * outcome. If the caller has already set abandoned, run closes the handle itself; otherwise
 * OpenRead attaches the handle to target.
 */
#include "OpenFileInThread.h"

#include "DebugLog.h"
#include "DebugLogScope.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

// Both sides hold the record through a shared_ptr, so it lives until the later of the two is done
// with it.
struct OpenFileHandOff {
    std::mutex lock;
    std::condition_variable finishedSignal;
    bool finished = false;
    bool abandoned = false;
    HANDLE handle = INVALID_HANDLE_VALUE;
    uint32 errorCode = 0;
};

namespace {

const int32 kReadMode = ModeRead | ModeShareRead | ModeShareWrite;

// This is the opener used when the caller passes none.
int OpenWithFile(const char* path, int32 mode, HANDLE* handle, uint32* error)
{
    DFile file;
    if (file.open(path, mode) != 0) {
        *error = file.getLastError();
        return -1;
    }
    *handle = file.detachHandle();
    return 0;
}

} // namespace

COpenFileInThread::COpenFileInThread(const char* path, int32 mode, Opener opener,
                                     std::shared_ptr<OpenFileHandOff> handOff)
    : fileName_(path), openMode_(mode), opener_(opener ? opener : &OpenWithFile), handOff_(std::move(handOff))
{
}

COpenFileInThread::~COpenFileInThread() = default;

void COpenFileInThread::run()
{
    HANDLE handle = INVALID_HANDLE_VALUE;
    uint32 error = 0;
    // The open runs outside the lock, so a slow open never holds up the waiting caller.
    const bool opened = opener_(fileName_.str(), openMode_, &handle, &error) == 0;
    std::lock_guard<std::mutex> guard(handOff_->lock);
    if (handOff_->abandoned) {
        // Nobody waits for it any more.
        if (opened && handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    } else if (opened) {
        handOff_->handle = handle;
    } else {
        handOff_->errorCode = error;
    }
    handOff_->finished = true;
    handOff_->finishedSignal.notify_all();
}

bool COpenFileInThread::OpenRead(const char* path, DFile& target, Outcome& outcome, uint32 waitMs, Opener opener)
{
    CDebugLogScope scope("OpenRead", path);
    outcome = Outcome();
    auto handOff = std::make_shared<OpenFileHandOff>();
    auto* worker = new COpenFileInThread(path, kReadMode, opener, handOff);
    // From here on the thread owns the object; the caller only touches the shared record.
    worker->deleteWhenDone = true;
    // The thread never ran, so deleteWhenDone cannot apply and the object is deleted here.
    if (!worker->start()) {
        delete worker;
        outcome.errorCode = ERROR_NOT_ENOUGH_MEMORY;
        DebugLog("Error: ", outcome.errorCode);
        return false;
    }

    std::unique_lock<std::mutex> guard(handOff->lock);
    // The count goes up by kPollMs on each wake, early or not. With waitMs 2000 there are at most
    // 20 waits.
    for (uint32 waited = 0; !handOff->finished && waited < waitMs; waited += kPollMs)
        handOff->finishedSignal.wait_for(guard, std::chrono::milliseconds(kPollMs));
    if (!handOff->finished) {
        // abandoned is set under the lock, so run either sees it or has already published its
        // result.
        handOff->abandoned = true;
        outcome.timedOut = true;
        DebugLog("Timeout reading file: ", path);
        return false;
    }
    if (handOff->handle == INVALID_HANDLE_VALUE) {
        outcome.errorCode = handOff->errorCode;
        DebugLog("Error: ", outcome.errorCode);
        return false;
    }
    target.attachHandle(handOff->handle, kReadMode, true, path);
    // target now holds the handle, so the record no longer names it.
    handOff->handle = INVALID_HANDLE_VALUE;
    DebugLog("File opened OK");
    return true;
}
