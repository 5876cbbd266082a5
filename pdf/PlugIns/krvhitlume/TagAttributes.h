#pragma once
// CTagAttributes: the tokens of one tag line of the hit-data text, such as
// "<loc pg=2 pos=5 len=1>". Tokens are the pieces between '<', blank, '=', '>', LF and CR; empty
// pieces are dropped. Token 0 is the tag name; tokens 1, 3, 5 ... are attribute names, each
// followed by its value. A value in matching double or single quotes (units="words", pg='1') is
// kept without them; a lone or unmatched quote stays part of the value.

#include "DStringList.h"
#include "Types.h"

class CTagAttributes : public DStringList {
public:
    // Empties the list and splits line into its tokens; values lose their matching quotes.
    void assign(const char* line);
    // The index of the first attribute name (odd index) equal to name ignoring ASCII case; -1
    // when there is none.
    int32 find(const char* name) const;
    // The token after the name; the empty text when the name is absent or is the last token.
    const char* getText(const char* name) const;
    // The value as ParseDecimalInt32 reads it. False, value untouched, when the name is absent,
    // has no value or its value is not such a number.
    bool getInt(const char* name, int32& value) const;
};

// text is an optional '-' and one or more decimal digits, nothing else, and its value lies in
// the int32 range. False, value untouched, otherwise (also for a null text).
bool ParseDecimalInt32(const char* text, int32& value);
// The same for the bytes [begin, end).
bool ParseDecimalInt32(const char* begin, const char* end, int32& value);
