// Editing members of DString: trimming, white space, quotes, case, search-and-replace and
// byte-wise rewrites.
#include "DString.h"

#include "TextCompare.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// A null text counts as length 0, which makes a null pattern a no-op in ReplaceEvery.
int64 LengthOf(const char* text)
{
    return text ? static_cast<int64>(std::strlen(text)) : 0;
}

bool IsNoBreakSpaceAt(const char* s, int64 i, int64 n)
{
    // Checks that the two bytes starting at i lie before n before testing for a UTF-8 no-break
    // space there.
    return i + 1 < n && IsNoBreakSpaceUtf8(s + i);
}

// Replaces every match of from by to in one pass: the pieces between matches and the
// replacements are appended to a new text, which then becomes the string's text. matchAt
// (text, from, count) tells whether from matches at text.
template <typename MatchAt>
void ReplaceEvery(DString& s, const char* from, const char* to, MatchAt matchAt)
{
    const int64 k = LengthOf(from);
    // An empty pattern would match everywhere, so nothing is replaced.
    if (k == 0)
        return;
    const int64 toLength = LengthOf(to);
    const char* text = s.str();
    const int64 n = s.length();
    int64 i = 0;
    // Finds the first match before anything is built; when there is no match, the string is left
    // untouched.
    while (i + k <= n && !matchAt(text + i, from, k))
        ++i;
    if (i + k > n)
        return;

    // from and to may lie inside the string: they are read only before the string changes.
    DString result(n);
    int64 copiedUpTo = 0;
    while (i + k <= n) {
        if (!matchAt(text + i, from, k)) {
            ++i;
            continue;
        }
        result.append(text + copiedUpTo, i - copiedUpTo);
        result.append(to, toLength);
        // Matches do not overlap, because the scan goes on after the whole match. For "aaa" with
        // from "aa" and to "b", the match at 0 gives "b", the scan stops at 2 since 2 + 2 > 3, and
        // the tail "a" yields "ba".
        i += k;
        copiedUpTo = i;
    }
    result.append(text + copiedUpTo, n - copiedUpTo);
    s.assign(result);
}

} // namespace

void DString::trimRight()
{
    const char* s = str();
    int64 n = static_cast<int64>(std::strlen(s));
    // Scans back from the first NUL, so a blank string ends up empty; trimLeft then finds nothing
    // to remove.
    while (n > 0 && IsWhiteSpace(s[n - 1]))
        --n;
    setLength(n);
}

void DString::trimLeft()
{
    const char* s = str();
    int64 k = 0;
    while (k < length_ && IsWhiteSpace(s[k]))
        ++k;
    remove(0, k);
}

void DString::trim()
{
    trimRight();
    trimLeft();
}

void DString::trimLeftNbsp()
{
    const char* s = str();
    int64 k = 0;
    // One-byte white space and two-byte no-break spaces are removed in any mix until neither is
    // found.
    for (;;) {
        if (k < length_ && IsWhiteSpace(s[k]))
            k += 1;
        else if (IsNoBreakSpaceAt(s, k, length_))
            k += 2;
        else
            break;
    }
    remove(0, k);
}

void DString::trimRightNbsp()
{
    const char* s = str();
    int64 n = static_cast<int64>(std::strlen(s));
    for (;;) {
        if (n > 0 && IsWhiteSpace(s[n - 1]))
            n -= 1;
        else if (n >= 2 && IsNoBreakSpaceUtf8(s + n - 2))
            n -= 2;
        else
            break;
    }
    setLength(n);
}

void DString::collapseWhiteSpace(bool dropLeading)
{
    char* s = data();
    if (!s)
        return;
    int64 written = 0;
    bool inRun = false;
    // Compacts in place: the write index never passes the read pointer, so no byte is overwritten
    // before it is read.
    for (const char* p = s; *p; ++p) {
        if (IsWhiteSpace(*p)) {
            inRun = true;
            continue;
        }
        if (inRun && !(dropLeading && written == 0))
            s[written++] = ' ';
        inRun = false;
        s[written++] = *p;
    }
    // A trailing run also becomes one blank. With dropLeading, " a  b " becomes "a b ", while
    // without it the result is " a b ".
    if (inRun && !(dropLeading && written == 0))
        s[written++] = ' ';
    setLength(written);
}

void DString::setSpaceSeparated(const char* t1, const char* t2, const char* t3, const char* t4,
                                const char* t5, const char* t6)
{
    // The pieces may be this string's own text: build the result apart.
    DString result;
    if (t1)
        result.append(t1);
    // Null pieces are skipped together with their blank, but a null t1 with a non-null t2 still
    // gives a text that starts with a blank.
    for (const char* t : {t2, t3, t4, t5, t6}) {
        if (t) {
            result.append(' ');
            result.append(t);
        }
    }
    *this = std::move(result);
}

void DString::trimChar(char c)
{
    trimChar(c, c);
}

void DString::trimChar(char first, char last)
{
    // A 0 turns off that side. Each side is checked against the current length, so with c 'x', the
    // text "x" loses its first char and the second check then sees an empty string.
    if (first != 0 && length_ > 0 && str()[0] == first)
        remove(0, 1);
    if (last != 0 && length_ > 0 && lastChar() == last)
        truncate(-1);
}

void DString::unquote(char quote)
{
    unquote(quote, quote);
}

void DString::unquote(char open, char close)
{
    // A length of at least 2 keeps a lone quote char from counting as both opening and closing
    // quote.
    if (length_ >= 2 && str()[0] == open && lastChar() == close) {
        truncate(-1);
        remove(0, 1);
    }
}

void DString::toLower()
{
    char* s = data();
    // Each byte is mapped by itself, so only ASCII letters change.
    for (int64 i = 0; i < length_; ++i)
        s[i] = ToLowerAscii(s[i]);
}

void DString::toUpper()
{
    char* s = data();
    for (int64 i = 0; i < length_; ++i)
        s[i] = ToUpperAscii(s[i]);
}

void DString::replaceAll(const char* from, const char* to)
{
    ReplaceEvery(*this, from, to, [](const char* at, const char* pattern, int64 k) {
        // The first byte is compared before memcmp so that most non-matching positions are
        // rejected cheaply.
        return at[0] == pattern[0] && std::memcmp(at, pattern, static_cast<size_t>(k)) == 0;
    });
}

void DString::replaceAllNoCase(const char* from, const char* to)
{
    ReplaceEvery(*this, from, to,
                 [](const char* at, const char* pattern, int64 k) { return EqualNoCase(at, pattern, k); });
}

void DString::translateChars(const char* from, const char* to)
{
    char* s = data();
    if (!from || !*from || !s)
        return;
    if (to && *to) {
        // Pairs are taken by position up to the shorter of the two texts, each applied over the
        // whole string in turn. With from "ab" and to "bc", an 'a' becomes 'b' and then 'c'.
        for (int i = 0; from[i] && to[i]; ++i) {
            for (int64 j = 0; j < length_; ++j) {
                if (s[j] == from[i])
                    s[j] = to[i];
            }
        }
        return;
    }
    int64 written = 0;
    for (int64 j = 0; j < length_; ++j) {
        // With no replacement text, every byte listed in from is deleted. A NUL byte is kept
        // because strchr would match the terminator.
        if (s[j] == 0 || !std::strchr(from, s[j]))
            s[written++] = s[j];
    }
    setLength(written);
}

void DString::removeChar(char c)
{
    char* s = data();
    if (!s)
        return;
    int64 written = 0;
    for (int64 j = 0; j < length_; ++j) {
        // Kept bytes slide left over removed ones, and setLength then cuts the string at the new
        // end.
        if (s[j] != c)
            s[written++] = s[j];
    }
    setLength(written);
}

void DString::reverse()
{
    char* s = data();
    // Reverses bytes, not characters.
    if (s)
        std::reverse(s, s + length_);
}
