#pragma once
// Elapsed-time counter on the run-time library's process clock (milliseconds since the process
// started). The debug log prints its text in front of every line.

#include "Types.h"

class DStopwatch {
public:
    DStopwatch() = default;

    int32 start();
    // Elapsed = now - start; the stopwatch keeps running.
    void measure();
    // Adds now - start to the elapsed count and stops; returns the added milliseconds.
    int64 accumulate();
    void reset();
    // Splits the elapsed count into whole seconds and milliseconds when it changed.
    void split();
    int32 getRoundedSeconds();
    // "hhh:mm:ss" (hours right-aligned in three places) and ".mmm" with milliseconds, cut to
    // size - 1 characters and always terminated.
    void getElapsedText(char* buffer, int size, bool withMilliseconds);

    int64 elapsedMilliseconds() const { return elapsedMs_; }
    bool isRunning() const { return running_; }
    // The tick source; replaceable in tests.
    void setClockForTesting(int32 (*clock)()) { clock_ = clock; }

private:
    int32 now() const;

    bool dirty_ = true;
    bool running_ = false;
    int32 startTicks_ = 0;
    int32 nowTicks_ = 0;
    int64 elapsedMs_ = 0;
    int64 msPart_ = 0;
    int64 seconds_ = 0;
    int32 (*clock_)() = nullptr;
};
