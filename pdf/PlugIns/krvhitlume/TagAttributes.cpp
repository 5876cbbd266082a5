/*
 * Splits a tag line into tokens and finds values by attribute name, relying on names sitting at
 * odd indices with their values at the even index after each. ParseDecimalInt32 is the strict
 * integer reading that getInt applies to a value.
 */
#include "TagAttributes.h"

#include "TextCompare.h"

#include <cstring>

namespace {

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

} // namespace

void CTagAttributes::assign(const char* line)
{
    clear();
    DStringList tokens;
    tokens.appendTokens(line, "< =>\n\r", false);
    for (int32 i = 0; i < tokens.count(); ++i) {
        const char* token = tokens.item(i);
        const size_t length = std::strlen(token);
        // Values sit at even indices from 2, so the tag name at index 0 never loses quotes; in
        // "<loc pg='1'>" token 2, "'1'", becomes "1".
        const bool value = i >= 2 && i % 2 == 0;
        // A length of at least 2 keeps a lone quote such as "\"" as it is.
        if (value && length >= 2 && IsQuote(token[0]) && token[length - 1] == token[0])
            append(token + 1, static_cast<ptrdiff_t>(length - 2));
        else
            append(token, static_cast<ptrdiff_t>(length));
    }
}

int32 CTagAttributes::find(const char* name) const
{
    // Stepping by 2 from index 1 looks only at names, so a value that equals name is never
    // matched.
    for (int32 i = 1; i < count(); i += 2) {
        if (CompareNoCase(item(i), name) == 0)
            return i;
    }
    return -1;
}

const char* CTagAttributes::getText(const char* name) const
{
    const int32 index = find(name);
    return index < 0 ? "" : item(index + 1); // item() is "" past the last token
}

bool CTagAttributes::getInt(const char* name, int32& value) const
{
    return ParseDecimalInt32(getText(name), value);
}

bool ParseDecimalInt32(const char* text, int32& value)
{
    if (!text)
        return false;
    return ParseDecimalInt32(text, text + std::strlen(text), value);
}

bool ParseDecimalInt32(const char* begin, const char* end, int32& value)
{
    const bool negative = begin < end && *begin == '-';
    const char* p = negative ? begin + 1 : begin;
    // Both "" and "-" have no digits and are refused.
    if (p == end)
        return false;
    // Only a negative number may reach 2147483648, the magnitude of INT32_MIN.
    const int64 limit = negative ? 2147483648LL : 2147483647LL;
    int64 magnitude = 0;
    for (; p < end; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        magnitude = magnitude * 10 + (*p - '0');
        // Checked after each digit, so magnitude never exceeds 21474836479 and int64 cannot
        // overflow.
        if (magnitude > limit)
            return false;
    }
    value = static_cast<int32>(negative ? -magnitude : magnitude);
    return true;
}
