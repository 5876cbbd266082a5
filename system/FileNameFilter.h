#pragma once
// CFileNameFilter: decides whether a path passes a file-name filter of three wildcard pattern
// lists: includes, excludes, and exceptions that take a path back out of the exclusion. Patterns
// and paths are compared with '/' and '\' unified and, by default, without regard to case. A
// pattern that holds a separator is compared with the whole path, any other with the file name.
// '*' and '?' are matched by the core's WildcardMatchPath (no backtracking blow-up).

#include "DString.h"
#include "DStringList.h"
#include "PathFunctions.h"

class CFileNameFilter {
public:
    CFileNameFilter() = default;

    // One pattern, normalised; a null or empty pattern is stored as a blank and matches no name.
    void addInclude(const char* pattern);
    void addExclude(const char* pattern);
    void addException(const char* pattern);
    // The list replaced by the patterns, each normalised.
    void setIncludes(const DStringList& patterns);
    void setExcludes(const DStringList& patterns);
    void setExceptions(const DStringList& patterns);
    // Patterns typed in one field: separated by tab, CR, LF, blank, ',' or ';'; a double-quoted
    // piece keeps those characters (the quotes are dropped).
    void addIncludes(const char* text);
    void addExcludes(const char* text);
    void addExceptions(const char* text);

    // Without includes and excludes every path passes. Otherwise the path must match an include
    // (when there are any); then it passes when it matches an exception or no exclude.
    bool matches(const char* path) const;

    // out = text with every '/' and '\' as '\', lower-cased when caseInsensitive; out's text.
    const char* normalize(const char* text, DString& out) const;

    DStringList includes;
    DStringList excludes;
    DStringList exceptions;
    bool caseInsensitive = true;

private:
    void addPattern(DStringList& list, const char* pattern) const;
    void setPatterns(DStringList& list, const DStringList& patterns) const;
    void addPatternText(DStringList& list, const char* text) const;
};

// The patterns tried in order: one holding a separator against fullPath, any other against name.
// False for an empty list.
bool MatchPatternList(const char* fullPath, const char* name, const DStringList& patterns);
