/*
 * Checks the wildcard matchers: WildcardMatch (char and wchar_t), WildcardMatchNoCase and
 * WildcardMatchPath. It runs them over a table of cases, null inputs, wide units, patterns built
 * to blow up naive matchers, and an exhaustive comparison with ReferenceMatch. ReferenceMatch
 * spells out the rules as plain backtracking recursion. AllWords enumerates every short word over
 * an alphabet, so the comparison test can run each text against each pattern in all three forms.
 * In the patterns, '*' stands for any run of characters and '?' for exactly one.
 */
#include "Wildcard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A pattern character equal to the text character is taken as a literal first, even '*' or '?', so
// "*" fails against "*ab" once its star is used up on the text's star. At the end of the text the
// rest of the pattern may be empty or one star: "a*" matches "a", "a**" does not. Case folding
// covers ASCII only, so the UTF-8 bytes of e-acute and E-acute differ. The wide form is checked
// against the exact result.
TEST(Wildcard, PatternTable)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool exact;
        bool noCase;
    } cases[] = {
        {"report.txt", "*.txt", true, true},
        {"report.txt", "*.TXT", false, true},
        {"REPORT.TXT", "report.*", false, true},
        {"abc", "a?c", true, true},
        {"ab", "a?c", false, false},
        {"abc", "a*c", true, true},
        {"abc", "abc*", true, true},
        {"abc", "*", true, true},
        {"abc", "ab", false, false},
        {"ab", "abc", false, false},
        {"a", "a*", true, true},
        {"a", "a**", false, false},   // the text is used up with two stars left
        {"ab", "a**", true, true},
        {"", "*", true, true},
        {"", "**", false, false},
        {"", "", true, true},
        {"x", "", false, false},
        {"", "?", false, false},
        {"", "*x", false, false},
        {"*ab", "*", false, false},   // the stars pair up as plain characters
        {"?b", "?", false, false},
        {"a*b", "a*b", true, true},
        {"abab", "*ab", true, true},
        {"aab", "*a?", true, true},
        {"mississippi", "m*iss*ppi", true, true},
        {"mississippi", "m*iss*x", false, false},
        {"dir\\file.doc", "*\\*.doc", true, true},
        {"\xC3\xA9.txt", "\xC3\x89.txt", false, false}, // bytes of 0x80 and above are not folded
        {" ", "*", true, true},
        {" ", "", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WildcardMatch(c.text, c.pattern), c.exact) << c.text << " ~ " << c.pattern;
        EXPECT_EQ(WildcardMatchNoCase(c.text, c.pattern), c.noCase) << c.text << " ~ " << c.pattern;
        const std::wstring wideText(c.text, c.text + std::strlen(c.text));
        const std::wstring widePattern(c.pattern, c.pattern + std::strlen(c.pattern));
        EXPECT_EQ(WildcardMatch(wideText.c_str(), widePattern.c_str()), c.exact) << c.text << " ~ " << c.pattern;
    }
}

// In the path form '/' and '\\' count as one character and '?' matches either, but case still
// counts; the other forms keep the separators apart.
TEST(Wildcard, PathFormTakesBackslashAndSlashAsOneCharacter)
{
    const struct {
        const char* text;
        const char* pattern;
        bool path;
    } cases[] = {
        {"a/b", "a\\b", true},
        {"a\\b", "a/b", true},
        {"dir/sub\\file.doc", "*\\*/*.doc", true},
        {"a/b", "a?b", true},
        {"a/b", "A/b", false}, // case still counts
        {"a-b", "a/b", false},
        {"abc", "a*c", true},
        {"ab", "ab**", false},
        {"", "*x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WildcardMatchPath(c.text, c.pattern), c.path) << c.text << " ~ " << c.pattern;
    // The other forms compare separators as they are.
    EXPECT_FALSE(WildcardMatch("a/b", "a\\b"));
    EXPECT_FALSE(WildcardMatchNoCase("a/b", "a\\b"));
}

// The rows show a null text behaving like an empty one ("*" true, "**" and "x" false), except that
// it also matches a blank pattern. A null pattern matches empty or blank text only, and a literal
// "*" text does not match it.
TEST(Wildcard, NullTextsAndPatterns)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool result;
    } cases[] = {
        {nullptr, nullptr, true}, {nullptr, "  ", true}, {nullptr, "", true},   {nullptr, "*", true},
        {nullptr, "x", false},    {nullptr, "**", false}, {"", nullptr, true},  {" \t", nullptr, true},
        {"x", nullptr, false},    {"*", nullptr, false},
    };
    for (const Case& c : cases) {
        // Streaming a null char pointer is not allowed, so the failure message gets a placeholder
        // instead.
        const char* text = c.text ? c.text : "(null)";
        const char* pattern = c.pattern ? c.pattern : "(null)";
        EXPECT_EQ(WildcardMatch(c.text, c.pattern), c.result) << text << " ~ " << pattern;
        EXPECT_EQ(WildcardMatchNoCase(c.text, c.pattern), c.result) << text << " ~ " << pattern;
    }
    EXPECT_TRUE(WildcardMatch(static_cast<const wchar_t*>(nullptr), L" "));
    EXPECT_FALSE(WildcardMatch(static_cast<const wchar_t*>(nullptr), L"x"));
    EXPECT_TRUE(WildcardMatch(L"", static_cast<const wchar_t*>(nullptr)));
}

// Wide units above 0xFF are compared by value with no folding; 0x4E2E fails against 0x4E2D
// although the star after it could take the rest.
TEST(Wildcard, UnitsAboveLatin1AreMatchedByValue)
{
    const wchar_t text[] = {0x4E2D, 0x6587, '.', 't', 'x', 't', 0};
    const wchar_t pattern[] = {0x4E2D, '?', '.', '*', 0};
    const wchar_t other[] = {0x4E2E, '*', 0};
    EXPECT_TRUE(WildcardMatch(text, pattern));
    EXPECT_FALSE(WildcardMatch(text, other));
}

// Many stars against a long text that almost matches: plain backtracking would take time
// exponential in the number of stars, and recursion would go one level deeper per star.
TEST(Wildcard, HostilePatternsFinishAtOnce)
{
    // 40 "*a" pieces against 5000 'a' and a final 'b' fail, because the pattern must end in 'a';
    // appending one 'a' makes the same pattern match.
    std::string pattern;
    for (int i = 0; i < 40; ++i)
        pattern += "*a";
    const std::string text = std::string(5000, 'a') + "b";
    EXPECT_FALSE(WildcardMatch(text.c_str(), pattern.c_str()));
    EXPECT_FALSE(WildcardMatchNoCase(text.c_str(), pattern.c_str()));
    EXPECT_TRUE(WildcardMatch((text + "a").c_str(), pattern.c_str()));
    const std::wstring wideText(text.begin(), text.end());
    const std::wstring widePattern(pattern.begin(), pattern.end());
    EXPECT_FALSE(WildcardMatch(wideText.c_str(), widePattern.c_str()));

    // A pattern of thousands of stars (longer than any inline work area).
    const std::string stars(20000, '*');
    // A run of 20000 stars acts as one star. With NoCase, "*...*T" matches "name.txt" because 't'
    // folds to 'T', while "?x" needs a final 'x'.
    EXPECT_TRUE(WildcardMatch("name.txt", stars.c_str()));
    EXPECT_TRUE(WildcardMatchNoCase("name.txt", (stars + "T").c_str()));
    EXPECT_FALSE(WildcardMatch("name.txt", (stars + "?x").c_str()));
}

// The matching rules written as the plain backtracking recursion, for small inputs only.
template <typename Char>
bool RestIsEmptyOrOneStar(const Char* p)
{
    // Used at the end of the text: only an empty rest or exactly one star matches nothing, which
    // is why "**" fails against "".
    return *p == 0 || (p[0] == '*' && p[1] == 0);
}

char Folded(char c, bool ignoreCase)
{
    // Upper-cases only ASCII 'a' to 'z' by subtracting 32 ('a' 97 becomes 'A' 65) when folding is
    // on.
    return ignoreCase && c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Literal or '?' matches are tried before a star is treated as a wildcard. In exact mode a run of
// stars is collapsed; in folded mode the next star is left to the recursive call. A trailing star
// matches the rest. Otherwise the star is tried against zero, one, two and more characters, each
// through a recursive call on the remaining pattern.
bool ReferenceMatch(const char* t, const char* p, bool ignoreCase)
{
    if (!*t)
        return RestIsEmptyOrOneStar(p);
    while (*t) {
        if (!*p)
            return false;
        if (Folded(*p, ignoreCase) == Folded(*t, ignoreCase) || *p == '?') {
            ++p;
            ++t;
            // Once the text is used up, the rest of the pattern alone decides the result.
            if (!*t)
                return RestIsEmptyOrOneStar(p);
            continue;
        }
        if (*p != '*')
            return false;
        ++p;
        while (!ignoreCase && *p == '*')
            ++p;
        if (!*p)
            return true;
        for (;;) {
            if (ReferenceMatch(t, p, ignoreCase))
                return true;
            ++t;
            if (!*t)
                return false;
        }
    }
    return RestIsEmptyOrOneStar(p);
}

// Builds words breadth-first by length: out[begin, end) holds the words of the previous length,
// and each is extended by every alphabet letter. For "ab" and length 2 this gives "", a, b, aa,
// ab, ba, bb.
void AllWords(const std::string& alphabet, size_t maxLength, std::vector<std::string>& out)
{
    out.push_back("");
    for (size_t begin = 0, end = 1, length = 1; length <= maxLength; ++length) {
        for (size_t i = begin; i < end; ++i) {
            for (char c : alphabet)
                out.push_back(out[i] + c);
        }
        begin = end;
        end = out.size();
    }
}

// Every text up to 4 characters against every pattern up to 5 characters over small alphabets
// with stars, question marks and letters in both cases in text and pattern.
TEST(Wildcard, AgreesWithTheBacktrackingRulesOnAllSmallInputs)
{
    std::vector<std::string> texts, patterns;
    // 1 + 5 + 25 + 125 + 625 = 781 texts and 1 + 4 + 16 + 64 + 256 + 1024 = 1365 patterns, about a
    // million pairs. The texts contain '*' and '?' to test literal matching of wildcard
    // characters.
    AllWords("aAb*?", 4, texts);
    AllWords("aB*?", 5, patterns);
    std::vector<std::wstring> widePatterns;
    for (const std::string& p : patterns)
        widePatterns.emplace_back(p.begin(), p.end());
    int mismatches = 0;
    for (const std::string& t : texts) {
        const std::wstring wideText(t.begin(), t.end());
        for (size_t i = 0; i < patterns.size(); ++i) {
            const std::string& p = patterns[i];
            const bool exact = ReferenceMatch(t.c_str(), p.c_str(), false);
            const bool noCase = ReferenceMatch(t.c_str(), p.c_str(), true);
            if (WildcardMatch(t.c_str(), p.c_str()) != exact ||
                WildcardMatchNoCase(t.c_str(), p.c_str()) != noCase ||
                WildcardMatch(wideText.c_str(), widePatterns[i].c_str()) != exact) {
                // Only the first ten mismatches are reported, to keep the output short; the total
                // is checked at the end.
                if (++mismatches <= 10)
                    ADD_FAILURE() << "text '" << t << "' pattern '" << p << "'";
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
