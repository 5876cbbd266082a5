#pragma once
// The hit-data text: its reader and two writers.
//
// The text form:
//   <XML>
//   <Body units=words color=#ff00ff mode=active version=2>
//   <Highlight>
//   <loc pg=2 pos=5 len=1>          one line per hit
//   </Highlight>
//   </Body>
//   </XML>

#include "DroppedHits.h"
#include "HighlightData.h"

// Reads hit-data text into data: 0 when text is hit data, -1 (data unchanged) when it is not.
// Reading starts at the first "<XML>" (case-sensitive); lines end at CR or LF and empty lines are
// dropped. Hit data has at least 6 lines, the first exactly "<XML>" ignoring case. Line 1, the
// body tag, sets unitsAreWords (units=words ignoring case), color (empty when missing) and debug
// (debug=yes ignoring case); line 2 and the last three lines are not examined; each line between
// is one hit, added by CHighlightData::addHit to the hits already in data. Attribute values may
// stand in matching double or single quotes (CTagAttributes). A hit line whose pg, pos or len is
// missing or not a decimal int32 (ParseDecimalInt32), or whose len is not above 0, adds nothing
// and is reported as a dropped hit (DroppedHitReport, when report is not null). std::bad_alloc
// when memory is short.
int ReadHighlightData(CHighlightData& data, const char* text, HitDataReport report = nullptr, void* user = nullptr);

// Replaces out with the data in the text form above (CRLF line ends; the debug flag is not
// written). A blank colour is left out ("color=" with nothing would read the next attribute's
// name as its value).
void WriteHighlightData(const CHighlightData& data, DString& out);

// Replaces out with the data as highlight spans (CRLF line ends):
//   <root>
//   <version number="1.2"/>
//   <HighlightSpan type="highlightSpan" pageNumber="3" startIndex="5" length="0" color="16711680"
//       alpha="0.25" annotationType="highlight"/>      (one line per hit)
//   </root>
// pageNumber is page + 1 and length is len - 1.
void WriteHighlightSpans(const CHighlightData& data, DString& out);
