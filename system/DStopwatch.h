#pragma once
// Elapsed-time counter in milliseconds on a 64-bit monotonic clock counted from the process's
// start, so that a process running for months still gets true times. The debug log prints its
// text in front of every line.

#include "Types.h"

class DStopwatch {
public:
    DStopwatch() = default;

    int64 start();
    // Elapsed = now - start; the stopwatch keeps running.
    void measure();
    // Adds now - start to the elapsed count and stops; returns the added milliseconds.
    int64 accumulate();
    void reset();
    // Splits the elapsed count into whole seconds and milliseconds when it changed.
    void split();
    int32 getRoundedSeconds();
    // "hhh:mm:ss" (hours right-aligned in three places, more when needed) and ".mmm" with
    // milliseconds, cut to size - 1 characters and always terminated.
    void getElapsedText(char* buffer, int size, bool withMilliseconds);

    int64 elapsedMilliseconds() const { return elapsedMs_; }
    bool isRunning() const { return running_; }
    // The tick source; replaceable in tests.
    void setClockForTesting(int64 (*clock)()) { clock_ = clock; }

private:
    int64 now() const;

    bool dirty_ = true;
    bool running_ = false;
    int64 startTicks_ = 0;
    int64 nowTicks_ = 0;
    int64 elapsedMs_ = 0;
    int64 msPart_ = 0;
    int64 seconds_ = 0;
    int64 (*clock_)() = nullptr;
};
