/*
 * Measures elapsed milliseconds from a replaceable tick source, by default a monotonic clock
 * counted from static initialisation, and caches the split into seconds and milliseconds until the
 * count changes.
 */
#include "DStopwatch.h"

#include "CopyText.h"
#include "DString.h"
#include "NumberFormat.h"

#include <cstring>

#include <chrono>

namespace {

// The process's start as the monotonic clock saw it (when this library was initialised).
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

int64 MillisecondsSinceStart()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - g_processStart)
        .count();
}

} // namespace

int64 DStopwatch::now() const
{
    return clock_ ? clock_() : MillisecondsSinceStart();
}

int64 DStopwatch::start()
{
    startTicks_ = now();
    running_ = true;
    return startTicks_;
}

void DStopwatch::measure()
{
    nowTicks_ = now();
    elapsedMs_ = nowTicks_ - startTicks_;
    dirty_ = true;
}

int64 DStopwatch::accumulate()
{
    nowTicks_ = now();
    // Unlike measure, this adds to the count and leaves startTicks_ as is, so a second accumulate
    // without start adds the whole span since start again.
    const int64 added = nowTicks_ - startTicks_;
    elapsedMs_ += added;
    dirty_ = true;
    running_ = false;
    return added;
}

void DStopwatch::reset()
{
    elapsedMs_ = 0;
    dirty_ = true;
}

void DStopwatch::split()
{
    if (!dirty_)
        return;
    // 3723456 ms splits into 3723 s and 456 ms, printed as "  1:02:03.456".
    msPart_ = elapsedMs_ % 1000;
    seconds_ = elapsedMs_ / 1000;
    dirty_ = false;
}

int32 DStopwatch::getRoundedSeconds()
{
    split();
    // Half a second rounds up: 1499 ms gives 1, 1500 ms gives 2.
    return static_cast<int32>(seconds_ + (msPart_ >= 500 ? 1 : 0));
}

void DStopwatch::getElapsedText(char* buffer, int size, bool withMilliseconds)
{
    split();
    // Negative counts print their magnitude.
    const int64 s = seconds_ < 0 ? -seconds_ : seconds_;
    char field[72];
    DStringFixedBuffer<80> text;
    // Three places for the hours, more rather than a cut number.
    FormatInt64(s / 60 / 60, field, sizeof field, 10);
    const int64 hourDigits = static_cast<int64>(std::strlen(field));
    for (int64 i = hourDigits; i < 3; ++i)
        text << ' ';
    text << field << ':';
    FormatInt64Padded(s / 60 % 60, field, 2, '0', 10);
    text << field << ':';
    FormatInt64Padded(s % 60, field, 2, '0', 10);
    text << field;
    if (withMilliseconds) {
        FormatInt64Padded(msPart_ < 0 ? -msPart_ : msPart_, field, 3, '0', 10);
        text << '.' << field;
    }
    CopyText(buffer, text.str(), size);
}
