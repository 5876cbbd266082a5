#pragma once
// COpenFileInThread: opens a file on a thread of its own, so that a file on a share that does not
// answer cannot block the caller longer than the wait it allows.
//
// Hand-off: the worker and the waiting caller share one record under a lock. Once the caller
// stops waiting (the wait ran out) it owns the outcome: a handle the worker opens later is
// closed by the worker, never handed to anyone. The thread object is owned by its thread from
// the start and deletes itself when the open returns.

#include "DFile.h"
#include "DString.h"
#include "JobThread.h"
#include "Types.h"

#include <memory>

struct OpenFileHandOff;

class COpenFileInThread : public CThreadBase {
public:
    static constexpr uint32 kLongestWaitMs = 2000;
    static constexpr uint32 kPollMs = 100;

    // Opens a file the way DFile::open does: 0, or -1 with the system error in *error.
    using Opener = int (*)(const char* path, int32 mode, HANDLE* handle, uint32* error);

    struct Outcome {
        bool timedOut = false;
        uint32 errorCode = 0;
    };

    // Opens path for reading (shared read and write) on a worker thread and waits at most
    // waitMs in steps of kPollMs. True with the handle attached to target; false with
    // outcome.errorCode set when the open failed, or outcome.timedOut when the wait ran out.
    static bool OpenRead(const char* path, DFile& target, Outcome& outcome, uint32 waitMs = kLongestWaitMs,
                         Opener opener = nullptr);

    // The thread's work: the open, then the hand-off.
    void run() override;

private:
    COpenFileInThread(const char* path, int32 mode, Opener opener, std::shared_ptr<OpenFileHandOff> handOff);
    ~COpenFileInThread() override;

    DString fileName_;
    int32 openMode_;
    Opener opener_;
    std::shared_ptr<OpenFileHandOff> handOff_;
};
