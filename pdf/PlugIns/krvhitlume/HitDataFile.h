#pragma once
// The Windows side of the hit data: hit-data files, and the reader's report lines in the debug
// log.

#include "HitDataText.h"

// A HitDataReport that writes each line into the debug log (user is not used).
void LogHitDataReport(void* user, const char* line);

// Reads the whole file (DString::loadFromFile, which logs a failure) and then its text as
// ReadHighlightData does, with report lines in the debug log. -1, data unchanged, when the file
// cannot be read or is not hit data.
int ReadHighlightDataFile(CHighlightData& data, const char* fileName);
