#include "DStopwatch.h"

#include "CopyText.h"
#include "DString.h"
#include "NumberFormat.h"

#include <ctime>

static_assert(CLOCKS_PER_SEC == 1000, "the stopwatch counts clock() ticks as milliseconds");

int32 DStopwatch::now() const
{
    return clock_ ? clock_() : static_cast<int32>(std::clock());
}

int32 DStopwatch::start()
{
    startTicks_ = now();
    running_ = true;
    return startTicks_;
}

void DStopwatch::measure()
{
    nowTicks_ = now();
    elapsedMs_ = static_cast<int32>(static_cast<uint32>(nowTicks_) - static_cast<uint32>(startTicks_));
    dirty_ = true;
}

int64 DStopwatch::accumulate()
{
    nowTicks_ = now();
    const int64 added = static_cast<int32>(static_cast<uint32>(nowTicks_) - static_cast<uint32>(startTicks_));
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
    // The whole 64-bit count: accumulated intervals may pass the 32-bit range (about 596 hours).
    msPart_ = elapsedMs_ % 1000;
    seconds_ = elapsedMs_ / 1000;
    dirty_ = false;
}

int32 DStopwatch::getRoundedSeconds()
{
    split();
    return static_cast<int32>(seconds_ + (msPart_ >= 500 ? 1 : 0));
}

void DStopwatch::getElapsedText(char* buffer, int size, bool withMilliseconds)
{
    split();
    const int64 s = seconds_ < 0 ? -seconds_ : seconds_;
    char field[72];
    DStringFixedBuffer<80> text;
    FormatInt64Padded(s / 60 / 60, field, 3, ' ', 10);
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
