// Comparison and search members of DString: plain scans with a compare at each position.
#include "DString.h"

#include "TextCompare.h"

#include <cstring>

namespace {

int64 LengthOf(const char* text)
{
    return text ? static_cast<int64>(std::strlen(text)) : 0;
}

} // namespace

bool DString::endsWith(const char* suffix) const
{
    const int64 k = LengthOf(suffix);
    // A null or empty suffix always matches.
    return k <= length_ && (k == 0 || std::memcmp(str() + length_ - k, suffix, static_cast<size_t>(k)) == 0);
}

bool DString::endsWithNoCase(const char* suffix) const
{
    const int64 k = LengthOf(suffix);
    return k <= length_ && EqualNoCase(str() + length_ - k, suffix, k);
}

bool DString::startsWithNoCase(const char* prefix, bool skipLeadingBlank) const
{
    const char* text = str();
    int64 available = length_;
    // Leading white space in the text is skipped only when the prefix does not itself start with
    // white space, so "  Abc" starts with "ab" when skipLeadingBlank is set.
    if (skipLeadingBlank && prefix && !IsWhiteSpace(prefix[0])) {
        while (available > 0 && IsWhiteSpace(*text)) {
            ++text;
            --available;
        }
    }
    const int64 k = LengthOf(prefix);
    return k <= available && EqualNoCase(text, prefix, k);
}

int64 DString::find(char ch) const
{
    // A NUL character is never searched for, even though the text may hold embedded NULs.
    if (ch == 0 || length_ == 0)
        return -1;
    const void* found = std::memchr(str(), ch, static_cast<size_t>(length_));
    return found ? static_cast<const char*>(found) - str() : -1;
}

int64 DString::find(const char* text, int64 start) const
{
    const int64 k = LengthOf(text);
    if (start < 0)
        start = 0;
    // An empty text is never found here, unlike endsWith. A start past the end gives -1, and the
    // length test keeps i + k within the string.
    if (k == 0 || start > length_ || k > length_ - start)
        return -1;
    const char* s = str();
    for (int64 i = start; i <= length_ - k; ++i) {
        // The first byte is checked before memcmp, so most positions need only one comparison.
        if (s[i] == text[0] && std::memcmp(s + i, text, static_cast<size_t>(k)) == 0)
            return i;
    }
    return -1;
}

int64 DString::findNoCase(const char* text, int64 start) const
{
    const int64 k = LengthOf(text);
    if (start < 0)
        start = 0;
    if (k == 0 || start > length_ || k > length_ - start)
        return -1;
    const char* s = str();
    for (int64 i = start; i <= length_ - k; ++i) {
        if (EqualNoCase(s + i, text, k))
            return i;
    }
    return -1;
}

bool DString::contains(const char* text) const
{
    return find(text, 0) != -1;
}

int64 DString::findFirstOf(const char* chars, int64 start) const
{
    if (!chars || !*chars)
        return -1;
    if (start < 0)
        start = 0;
    const char* s = str();
    for (int64 i = start; i < length_; ++i) {
        // Embedded NUL bytes are skipped, because strchr would otherwise match the terminator of
        // chars.
        if (s[i] != 0 && std::strchr(chars, s[i]))
            return i;
    }
    return -1;
}

int64 DString::findLast(char ch) const
{
    if (ch == 0)
        return -1;
    const char* s = str();
    for (int64 i = length_; i-- > 0;) {
        if (s[i] == ch)
            return i;
    }
    return -1;
}

int64 DString::findLast(const char* text) const
{
    const int64 k = LengthOf(text);
    if (k == 0 || k > length_)
        return -1;
    const char* s = str();
    // The scan starts at length_ - k, the last position where the whole text still fits, and moves
    // down to 0.
    for (int64 i = length_ - k + 1; i-- > 0;) {
        if (std::memcmp(s + i, text, static_cast<size_t>(k)) == 0)
            return i;
    }
    return -1;
}

bool DString::isBlank() const
{
    // IsBlank reads only up to the first NUL, so text after an embedded NUL is not checked.
    return IsBlank(str());
}
