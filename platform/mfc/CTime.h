#pragma once
// CTime: a moment as 64-bit seconds since 1970-01-01 00:00 UTC (the run-time library's
// __time64_t). The field accessors break it down in the local time zone. A time that cannot be
// made (fields out of range, a file time before 1970) is 0.

#include <ctime>

#include <windows.h>

class CTime {
public:
    CTime() = default;
    explicit CTime(__time64_t time) : time_(time) {}
    // Local fields; dst < 0 lets the run-time library decide whether daylight saving applies.
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
    // A UTC file time, taken to the local fields of the current time zone and made from them.
    explicit CTime(const FILETIME& fileTime, int dst = -1);

    __time64_t GetTime() const { return time_; }
    // The local fields; all 0 for the time 0 or one the run-time library cannot break down.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const { return local().tm_mday; }
    int GetHour() const { return local().tm_hour; }
    int GetMinute() const { return local().tm_min; }
    int GetSecond() const { return local().tm_sec; }

    bool operator==(const CTime& other) const { return time_ == other.time_; }
    bool operator!=(const CTime& other) const { return time_ != other.time_; }
    bool operator<(const CTime& other) const { return time_ < other.time_; }

private:
    // The local fields; tm_mday 0 (and all else 0) when there are none.
    std::tm local() const;

    __time64_t time_ = 0;
};
