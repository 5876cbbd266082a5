/*
 * Tests DStopwatch against a fake clock so every elapsed time is exact. Each test installs
 * FakeClock with setClockForTesting and then moves the shared g_ticks value between calls to
 * start, measure, accumulate or reset. The tests check elapsed milliseconds, rounded seconds and
 * the text that getElapsedText formats.
 */
#include "DStopwatch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every stopwatch in these tests reads this value through FakeClock, so a test must set it before
// each call that reads the clock.
int64 g_ticks = 0;
int64 FakeClock()
{
    return g_ticks;
}

// The watch starts at tick 1000 and measures at 1000 + milliseconds, so the elapsed time is
// exactly milliseconds. The size argument limits the text without changing the 80-byte buffer.
std::string ElapsedText(int64 milliseconds, bool withMilliseconds, int size = 80)
{
    DStopwatch watch;
    watch.setClockForTesting(FakeClock);
    g_ticks = 1000;
    watch.start();
    g_ticks = 1000 + milliseconds;
    watch.measure();
    char buffer[80];
    watch.getElapsedText(buffer, size, withMilliseconds);
    return buffer;
}

TEST(DStopwatch, ElapsedTextFields)
{
    // Example: 3723045 ms is 1 h, 2 min, 3 s and 45 ms, which gives "  1:02:03.045". The hours are
    // right-aligned in a field of at least three characters.
    struct Case {
        int64 ms;
        bool withMs;
        const char* text;
    } cases[] = {
        {3723045, true, "  1:02:03.045"},
        {3723045, false, "  1:02:03"},
        {45, true, "  0:00:00.045"},
        {65042, true, "  0:01:05.042"},
        {59999, true, "  0:00:59.999"},
        {60000, true, "  0:01:00.000"},
        {1000LL * 3600 * 500, false, "500:00:00"},
        {1000LL * 3600 * 24 * 30 + 1, true, "720:00:00.001"}, // past the 32-bit range of a clock()
        {1000LL * 3600 * 1005, false, "1005:00:00"},            // the hours field widens
    };
    for (const Case& c : cases)
        EXPECT_EQ(ElapsedText(c.ms, c.withMs), c.text) << c.ms;
    // A size of 8 leaves room for 7 characters plus the NUL, so the text is cut after "  1:02:".
    EXPECT_EQ(ElapsedText(3723045, true, 8), "  1:02:");
}

TEST(DStopwatch, AccumulatesIntervals)
{
    DStopwatch watch;
    watch.setClockForTesting(FakeClock);
    // 1005 / 2 is 502 in integer division, so each interval is 502 h = 1,807,200,000 ms, which
    // still fits in an int32. Two intervals plus the one-hour third make 1005 h.
    const int32 halfMs = 1005 / 2 * 3600 * 1000;
    for (int i = 0; i < 2; ++i) {
        g_ticks = 0;
        watch.start();
        g_ticks = halfMs;
        watch.accumulate();
    }
    g_ticks = 0;
    watch.start();
    g_ticks = 3600 * 1000;
    watch.accumulate();
    // The total of 3,618,000,000 ms is past the 32-bit range, so the expected value is built in
    // 64-bit arithmetic.
    EXPECT_EQ(watch.elapsedMilliseconds(), 1005LL * 3600 * 1000);
    EXPECT_FALSE(watch.isRunning());
    char text[80];
    watch.getElapsedText(text, sizeof text, true);
    EXPECT_STREQ(text, "1005:00:00.000");
}

TEST(DStopwatch, MeasuresFromOneStartAndRoundsSeconds)
{
    DStopwatch watch;
    watch.setClockForTesting(FakeClock);
    g_ticks = 700; // never started: counts from 0, the process start
    watch.measure();
    EXPECT_EQ(watch.elapsedMilliseconds(), 700);
    g_ticks = 1499;
    watch.measure();
    // 1499 ms rounds down to 1 s, and 1500 ms rounds up to 2 s.
    EXPECT_EQ(watch.getRoundedSeconds(), 1);
    g_ticks = 1500;
    watch.measure();
    EXPECT_EQ(watch.getRoundedSeconds(), 2);
    EXPECT_EQ(watch.getRoundedSeconds(), 2); // a second split changes nothing
    // After reset the elapsed time is zero.
    watch.reset();
    EXPECT_EQ(watch.getRoundedSeconds(), 0);
}

} // namespace
