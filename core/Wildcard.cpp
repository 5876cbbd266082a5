// The wildcard matcher as dynamic programming over (text position, pattern position).
//
// Matching at text position i (a character left) and pattern position j, S(i, j), is decided by
// the pattern character:
// - equal to the text character, or '?': both advance; at the end of the text the rest of the
//   pattern must be empty or exactly "*", else S(i + 1, j + 1);
// - '*' (not paired as a plain character above): passed over to k (every following '*' in the
//   case-sensitive form, only this one ignoring case); true when the pattern ends at k, else
//   G(i, k) = S(i, k) or S(i + 1, k) or ... or S(n - 1, k);
// - anything else, or the end of the pattern: false.
// S(i, .) needs only S(i + 1, .), G(i + 1, .) and S(i, k) with k > j, so the rows are computed
// from the last text character back to the first, pattern positions from the end back: time
// n * m, memory 4 rows of m + 1 flags, no recursion.

#include "Wildcard.h"

#include "TextCompare.h"

#include <utility>
#include <vector>

namespace {

template <typename Char>
std::size_t Length(const Char* text)
{
    std::size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

template <typename Char>
bool IsLoneStar(const Char* p)
{
    return p[0] == '*' && p[1] == 0;
}

template <typename Char>
bool IsSeparator(Char c)
{
    return c == '\\' || c == '/';
}

template <typename Char, bool IgnoreCase, bool SeparatorsEqual>
bool SameCharacter(Char a, Char b)
{
    if (SeparatorsEqual && IsSeparator(a) && IsSeparator(b))
        return true;
    return IgnoreCase ? ToUpperAscii(a) == ToUpperAscii(b) : a == b;
}

template <typename Char, bool IgnoreCase, bool SeparatorsEqual = false>
bool Match(const Char* text, const Char* pattern)
{
    if (!text || !pattern) {
        if (IsBlank(text) == IsBlank(pattern))
            return true;
        return pattern && IsLoneStar(pattern);
    }
    const std::size_t n = Length(text);
    const std::size_t m = Length(pattern);
    if (n == 0)
        return pattern[0] == 0 || IsLoneStar(pattern);

    // Four rows: S and G of the row below (i + 1) and of the row being computed (i).
    unsigned char inlineRows[4 * 64];
    std::vector<unsigned char> heapRows;
    unsigned char* rows = inlineRows;
    if (4 * (m + 1) > sizeof inlineRows) {
        heapRows.resize(4 * (m + 1));
        rows = heapRows.data();
    }
    unsigned char* sBelow = rows;
    unsigned char* gBelow = rows + (m + 1);
    unsigned char* sHere = rows + 2 * (m + 1);
    unsigned char* gHere = rows + 3 * (m + 1);
    for (std::size_t j = 0; j <= m; ++j)
        sBelow[j] = gBelow[j] = 0;

    for (std::size_t i = n; i-- > 0;) {
        const bool lastCharacter = i + 1 == n;
        std::size_t nextNonStar = m; // the first pattern position after j that is not '*'
        for (std::size_t j = m + 1; j-- > 0;) {
            bool s = false;
            const Char c = pattern[j];
            if (j == m) {
                s = false;
            } else if (SameCharacter<Char, IgnoreCase, SeparatorsEqual>(c, text[i]) || c == '?') {
                s = lastCharacter ? (pattern[j + 1] == 0 || IsLoneStar(pattern + j + 1))
                                  : sBelow[j + 1] != 0;
            } else if (c == '*') {
                const std::size_t k = IgnoreCase ? j + 1 : nextNonStar;
                s = k == m || gHere[k] != 0;
            }
            sHere[j] = s;
            gHere[j] = s || gBelow[j];
            if (j < m && c != '*')
                nextNonStar = j;
        }
        std::swap(sBelow, sHere);
        std::swap(gBelow, gHere);
    }
    return sBelow[0] != 0;
}

} // namespace

bool WildcardMatch(const char* text, const char* pattern)
{
    return Match<char, false>(text, pattern);
}

bool WildcardMatch(const wchar_t* text, const wchar_t* pattern)
{
    return Match<wchar_t, false>(text, pattern);
}

bool WildcardMatchNoCase(const char* text, const char* pattern)
{
    return Match<char, true>(text, pattern);
}

bool WildcardMatchPath(const char* text, const char* pattern)
{
    return Match<char, false, true>(text, pattern);
}
