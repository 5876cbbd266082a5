/*
 * Links the hit-data text reader to disk and to the debug log: each file is loaded whole, then
 * parsed with every report line logged.
 */
#include "HitDataFile.h"

#include "DebugLog.h"

void LogHitDataReport(void*, const char* line)
{
    DebugLog(line);
}

int ReadHighlightDataFile(CHighlightData& data, const char* fileName)
{
    DString text;
    if (text.loadFromFile(fileName, 0) != 0)
        return -1;
    return ReadHighlightData(data, text.str(), &LogHitDataReport, nullptr);
}
