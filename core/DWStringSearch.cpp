// Comparison and search members of DWString: plain scans over UTF-16 units.
#include "DWString.h"

#include "TextCompare.h"

#include <cwchar>

namespace {

// Extends IsWhiteSpace with the no-break space U+00A0, U+2000 to U+200B, the line and paragraph
// separators U+2028 and U+2029, and U+202F, U+205F and U+3000.
bool IsUnicodeSpace(wchar_t u)
{
    return IsWhiteSpace(u) || u == 0x00A0 || (u >= 0x2000 && u <= 0x200B) || u == 0x2028 || u == 0x2029 ||
           u == 0x202F || u == 0x205F || u == 0x3000;
}

bool EqualUnits(const wchar_t* a, const wchar_t* b, ptrdiff_t count)
{
    // A zero count compares equal without calling wmemcmp, so an empty prefix or suffix always
    // matches.
    return count == 0 || std::wmemcmp(a, b, static_cast<size_t>(count)) == 0;
}

// The first position from start where equal (text + i, pattern, k) holds; -1 when none.
template <typename Equal>
ptrdiff_t FindFrom(const wchar_t* text, ptrdiff_t length, const wchar_t* pattern, ptrdiff_t start, Equal equal)
{
    const ptrdiff_t k = WideTextLength(pattern);
    if (start < 0)
        start = 0;
    // An empty pattern is never found, and a negative start counts from 0. For length 5, pattern
    // "lo" and start 0, positions 0 to 3 are tried.
    if (k == 0 || start > length || k > length - start)
        return -1;
    for (ptrdiff_t i = start; i <= length - k; ++i) {
        if (equal(text + i, pattern, k))
            return i;
    }
    return -1;
}

} // namespace

bool DWString::isBlank() const
{
    return IsBlank(str());
}

bool DWString::isBlankUnicode() const
{
    // A null or empty string counts as blank.
    for (const wchar_t* p = str(); p && *p; ++p) {
        if (!IsUnicodeSpace(*p))
            return false;
    }
    return true;
}

bool DWString::startsWith(const wchar_t* prefix) const
{
    const ptrdiff_t k = WideTextLength(prefix);
    return k <= length() && EqualUnits(str(), prefix, k);
}

bool DWString::endsWith(const wchar_t* suffix) const
{
    const ptrdiff_t k = WideTextLength(suffix);
    return k <= length() && EqualUnits(str() + length() - k, suffix, k);
}

ptrdiff_t DWString::find(const wchar_t* text, ptrdiff_t start) const
{
    return FindFrom(str(), length(), text, start, EqualUnits);
}

ptrdiff_t DWString::findNoCase(const wchar_t* text, ptrdiff_t start) const
{
    return FindFrom(str(), length(), text, start,
                    [](const wchar_t* a, const wchar_t* b, ptrdiff_t k) { return EqualNoCase(a, b, k); });
}

ptrdiff_t DWString::find(wchar_t unit, ptrdiff_t start) const
{
    if (start < 0)
        start = 0;
    // Only the first length() units are scanned, so the terminator is never reported.
    for (ptrdiff_t i = start; i < length(); ++i) {
        if (str()[i] == unit)
            return i;
    }
    return -1;
}

ptrdiff_t DWString::findLast(wchar_t unit) const
{
    // A NUL unit gives -1 rather than the terminator's position.
    if (unit == 0)
        return -1;
    // Visits length() - 1 down to 0; an empty string runs no step.
    for (ptrdiff_t i = length(); i-- > 0;) {
        if (str()[i] == unit)
            return i;
    }
    return -1;
}
