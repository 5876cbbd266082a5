#pragma once
// DVersionNumber: a dotted version text as three numbers, compared by major, minor, then build.

#include "Types.h"

struct DVersionNumber {
    int32 major = 0;
    int32 minor = 0;
    int32 build = 0;

    // Splits at '.', blank pieces skipped; major, minor and build from the first three pieces
    // (atoi), a missing piece 0. "1.20" equals "1.20.0".
    static DVersionNumber parse(const char* text);
    static DVersionNumber parse(const wchar_t* text);

    int compare(const DVersionNumber& other) const;
    bool operator<(const DVersionNumber& other) const { return compare(other) < 0; }
    bool operator>(const DVersionNumber& other) const { return compare(other) > 0; }
    bool operator==(const DVersionNumber& other) const { return compare(other) == 0; }
};
