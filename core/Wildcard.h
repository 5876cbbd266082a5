#pragma once
// The '*' and '?' matcher for file-name patterns.
//
// '*' stands for any run of characters, '?' for any one character, every other character for
// itself; there is no escape and no character class, and path separators are ordinary
// characters. The rules in detail:
// - A null text or pattern: true when both are blank (a null text counts as blank), else true
//   only for a non-null pattern that is exactly "*".
// - A pattern character equal to the text character (or '?') is taken before '*' is considered:
//   a '*' in the text pairs with a '*' in the pattern as a plain character.
// - When the text is used up, at most one '*' may be left: "a*" matches "a", "a**" does not.
//   The empty text matches only "*" and the empty pattern.
// - What follows a '*' in the pattern (unless the pattern ends there) must match at least one
//   character of the text.
// Time grows with text length times pattern length; no recursion.

bool WildcardMatch(const char* text, const char* pattern);
bool WildcardMatch(const wchar_t* text, const wchar_t* pattern);
// Ignoring ASCII case.
bool WildcardMatchNoCase(const char* text, const char* pattern);
// With a backslash and a slash as the same character, in any combination: the file-name filter's
// matcher.
bool WildcardMatchPath(const char* text, const char* pattern);
