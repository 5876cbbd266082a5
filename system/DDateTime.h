#pragma once
// DDateTime: a calendar date and a time of day to the second, without a time zone of its own.
// All members zero stand for no time. Whether a value is UTC or local is the caller's knowledge;
// the conversions that change it say so.
// The record and its comparisons also build on the host (the zip and stream records hold one);
// its other operations are Windows code.

#include "Types.h"

#include <ctime>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif

class CString;
class DString;

#ifdef _WIN32
// The failure of a time conversion, with its HRESULT (E_FAIL or E_INVALIDARG).
class HResultException : public std::runtime_error {
public:
    explicit HResultException(HRESULT code) : std::runtime_error("time conversion failed"), code_(code) {}
    HRESULT code() const { return code_; }

private:
    HRESULT code_;
};
#endif

struct DDateTime {
    int16 year = 0;
    uint8 month = 0;
    uint8 day = 0;
    uint8 hour = 0;
    uint8 minute = 0;
    uint8 second = 0;

    void clear() { *this = DDateTime(); }
    bool isEmpty() const;
    // Field by field from the year (unsigned) to the second; false when all six are equal.
    bool isLaterThan(const DDateTime& other) const;
    bool isEarlierThan(const DDateTime& other) const { return other.isLaterThan(*this); }
    bool operator==(const DDateTime& other) const;
    // All six members equal.
    bool isSameAs(const DDateTime& other) const { return *this == other; }
    bool isDifferentFrom(const DDateTime& other) const { return !(*this == other); }

#ifdef _WIN32
    void setToUtcNow();
    void setToLocalNow();
    // t broken down as UTC; all zero when the run-time library cannot break it down.
    void setFromTimeT(int64 t);
    // tm_year below 500 counts from 1900; a larger one is taken as the full year.
    void setFromTm(const std::tm& t);
    // All zero when the file time cannot be converted.
    void setFromFileTime(const FILETIME* fileTime);
    void setFromSystemTime(const SYSTEMTIME& systemTime);
    // "2024-10-31 12:05:00", "2024-10-31T12:05:00Z", "2024/1/2": pieces between " /:-ZT"; fewer
    // than three pieces leave all members zero.
    void parse(const char* text);

    // With toLocal the value is taken as UTC and converted to the current time zone.
    void toSystemTime(SYSTEMTIME& out, bool toLocal) const;
    bool toFileTime(FILETIME& out, bool toLocal) const;
    void toTm(std::tm& out, bool toLocal) const;
    // Reads the value as UTC and replaces it by the local time of that moment (out-of-range
    // members are normalised on the way).
    void convertUtcToLocal();
    // The value (after toSystemTime with toLocal) read as local time: 0 before 1900;
    // HResultException(E_FAIL) for a year before 1970 or a member out of range,
    // HResultException(E_INVALIDARG) when the run-time library cannot convert it.
    int64 toTime(bool toLocal) const;

    // "yyyy-mm-dd hh:mm:ssZ"; callers pass a UTC value.
    void appendUtcText(DString& out) const;
    // The UTC value shown in local time in the run-time library's "%x %X" form; out is emptied
    // when the value is out of range.
    void formatLocal(DString& out) const;
    // The system's short date for the user's default locale.
    void appendShortDate(DString& out, bool toLocal) const;
    void formatShortDate(CString& out, bool toLocal) const;
    // The system's time of day for the user's default locale.
    void formatTime(CString& out, bool toLocal) const;
#endif
};

static_assert(sizeof(DDateTime) == 8, "the date record is packed as the engine interface expects");

// The engine interface's name for the same record.
typedef DDateTime DFileDate;
