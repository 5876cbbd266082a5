#pragma once
// A self-test of the UTF-8 codec: round trips of every UTF-16 unit from 32 to U+FFFD outside
// the surrogate range, whole and appended.

#include "DString.h"

// Runs the round-trip check, then the append to UTF-8, then the append to UTF-16; returns -1 at
// the first failure, after appending its message to report, and 0 when all pass.
int TestUtf8Codec(DString& report);
