/*
 * The constructor leaves room for 32 hits, then applies clear()'s defaults.
 */
#include "HighlightData.h"

#include <climits>

CHighlightData::CHighlightData() : hits(32)
{
    clear();
}

void CHighlightData::clear()
{
    hits.clear();
    color = "#ff00ff";
    unitsAreWords = true;
    debug = false;
}
