/*
 * Stores three pattern lists in one normalised form and tests paths against them. Each add and set
 * call runs its text through normalize before storing it, and matches normalises the path the same
 * way; MatchPatternList then picks, per pattern, the whole path or its file name. Patterns keep
 * the case caseInsensitive had when they were added.
 */
#include "FileNameFilter.h"

#include "Wildcard.h"

#include <cstring>

namespace {

const char* const kPatternDelimiters = "\t\r\n ,;";

// Decides which text a pattern is compared with: "logs\*.txt" holds a separator and goes against
// the whole path, while "*.txt" goes only against the file name.
bool HasSeparator(const char* text)
{
    for (; *text; ++text)
        if (IsPathSeparator(*text))
            return true;
    return false;
}

} // namespace

const char* CFileNameFilter::normalize(const char* text, DString& out) const
{
    // When text is out's own buffer, the assignment is skipped and the text is converted in place.
    if (text != out.str())
        out = text ? text : "";
    out.convertSlashes('\\');
    if (caseInsensitive)
        out.toLower();
    return out.str();
}

void CFileNameFilter::addPattern(DStringList& list, const char* pattern) const
{
    DString normalized;
    normalize(pattern, normalized);
    list.append(normalized.str());
}

void CFileNameFilter::setPatterns(DStringList& list, const DStringList& patterns) const
{
    // patterns may be list itself.
    const DStringList copy(patterns);
    list.clear();
    for (int i = 0; i < copy.count(); ++i)
        addPattern(list, copy.item(i));
}

void CFileNameFilter::addPatternText(DStringList& list, const char* text) const
{
    DString normalized;
    normalize(text, normalized);
    list.appendQuotedTokens(normalized.str(), kPatternDelimiters, '"', false);
}

void CFileNameFilter::addInclude(const char* pattern) { addPattern(includes, pattern); }
void CFileNameFilter::addExclude(const char* pattern) { addPattern(excludes, pattern); }
void CFileNameFilter::addException(const char* pattern) { addPattern(exceptions, pattern); }
void CFileNameFilter::setIncludes(const DStringList& patterns) { setPatterns(includes, patterns); }
void CFileNameFilter::setExcludes(const DStringList& patterns) { setPatterns(excludes, patterns); }
void CFileNameFilter::setExceptions(const DStringList& patterns) { setPatterns(exceptions, patterns); }
void CFileNameFilter::addIncludes(const char* text) { addPatternText(includes, text); }
void CFileNameFilter::addExcludes(const char* text) { addPatternText(excludes, text); }
void CFileNameFilter::addExceptions(const char* text) { addPatternText(exceptions, text); }

bool CFileNameFilter::matches(const char* path) const
{
    // Exceptions can only let a path back in, so with no includes and no excludes nothing can be
    // rejected and no normalising is needed.
    if (includes.count() == 0 && excludes.count() == 0)
        return true;
    DString fullPath;
    normalize(path, fullPath);
    DString name;
    fullPath.getFileName(name);
    if (includes.count() > 0 && !MatchPatternList(fullPath.str(), name.str(), includes))
        return false;
    if (exceptions.count() > 0 && MatchPatternList(fullPath.str(), name.str(), exceptions))
        return true;
    // An empty exclude list matches nothing, so the path passes.
    return !MatchPatternList(fullPath.str(), name.str(), excludes);
}

bool MatchPatternList(const char* fullPath, const char* name, const DStringList& patterns)
{
    for (int i = 0; i < patterns.count(); ++i) {
        const char* pattern = patterns.item(i);
        if (WildcardMatchPath(HasSeparator(pattern) ? fullPath : name, pattern))
            return true;
    }
    return false;
}
