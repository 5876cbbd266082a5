// Path and URL members of DString: parts of a path, extensions, joining, the normal form,
// absolute and relative forms and valid file names.
#include "DString.h"

#include "DPathComponents.h"
#include "PathFunctions.h"
#include "SystemFolders.h"
#include "TextCompare.h"

#include <cstdint>
#include <cstring>

namespace {

// Index of the last separator among the first n bytes; -1 when none.
int64 LastSeparator(const char* s, int64 n)
{
    // Scans backwards from byte n-1, so the last separator is found first.
    for (int64 i = n - 1; i >= 0; --i) {
        if (IsPathSeparator(s[i]))
            return i;
    }
    return -1;
}

int64 FirstSeparator(const char* s, int64 start, int64 n)
{
    for (int64 i = start; i < n; ++i) {
        if (IsPathSeparator(s[i]))
            return i;
    }
    return -1;
}

// out = n bytes of from at start; out may be from itself.
void AssignPart(const DString& from, int64 start, int64 n, DString& out)
{
    // When out is from, the tail is cut first and then the prefix is removed, so the part stays in
    // place without a copy.
    if (&out == &from) {
        out.truncate(start + n);
        out.remove(0, start);
        return;
    }
    out.clear();
    out.append(from.str() + start, n);
}

// A text argument that may lie inside the string about to change: copied out when it does.
class StableText {
public:
    StableText(const DString& target, const char* text)
    {
        const uintptr_t p = reinterpret_cast<uintptr_t>(text);
        const uintptr_t block = reinterpret_cast<uintptr_t>(target.str());
        // The range checked is the whole capacity, not just the length, because text may point
        // past the terminator into spare room that the coming change can overwrite.
        if (text && p >= block && p < block + static_cast<uintptr_t>(target.capacity())) {
            copy_ = text;
            text_ = copy_.str();
        } else {
            text_ = text ? text : "";
        }
    }
    const char* str() const { return text_; }

private:
    DStringFixedBuffer<32> copy_;
    const char* text_;
};

// Only one dot is skipped: "..txt" gives ".txt".
const char* SkipOneDot(const char* ext)
{
    return ext[0] == '.' ? ext + 1 : ext;
}

bool IsDriveLetterAndColon(const char* s, int64 n)
{
    return n == 2 && ((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= 'A' && s[0] <= 'Z')) && s[1] == ':';
}

} // namespace

bool DString::isUrl() const
{
    return IsUrl(str());
}

// "C:\a\b" gives "C:\", "\\srv\share\x" gives "\\srv\share", "\a" gives "\" and "C:" alone gives
// "C:\". A relative path gives an empty root.
void DString::getRoot(DString& root) const
{
    const char* s = str();
    const int64 n = length_;
    if (IsDrivePath(s)) {
        AssignPart(*this, 0, 3, root);
    } else if (IsUncPath(s)) {
        // '\\server\share': the server ends at the first backslash after the two, the share at
        // the next separator or the end.
        const char* serverEnd = std::strchr(s + 3, '\\');
        const int64 shareEnd = FirstSeparator(s, serverEnd - s + 1, n);
        AssignPart(*this, 0, shareEnd >= 0 ? shareEnd : n, root);
    } else if (n > 0 && IsPathSeparator(s[0])) {
        AssignPart(*this, 0, 1, root);
    } else if (IsDriveLetterAndColon(s, n)) {
        AssignPart(*this, 0, 2, root);
        root.append('\\');
    } else {
        root.clear();
    }
}

void DString::getRootNoSeparator(DString& root) const
{
    getRoot(root);
    // Only a root of two or more characters loses its separator, so "\" stays "\" and "C:\"
    // becomes "C:".
    if (root.length() >= 2 && IsPathSeparator(root.lastChar()))
        root.truncate(-1);
}

void DString::getFolder(DString& folder) const
{
    const char* s = str();
    const int64 i = LastSeparator(s, length_);
    if (i < 0)
        folder.clear();
    else if (i == 0)
        AssignPart(*this, 0, 1, folder);
    else if (s[i] == '/' && i >= 2 && s[i - 1] == '/' && s[i - 2] == ':')
        AssignPart(*this, 0, i + 1, folder);
    else
        AssignPart(*this, 0, i, folder);
}

void DString::getFileName(DString& name) const
{
    const int64 i = LastSeparator(str(), length_);
    // With no separator i is -1, so the whole text is the name.
    AssignPart(*this, i + 1, length_ - i - 1, name);
}

void DString::splitPath(DString& folder, DString& name) const
{
    if (&name == this) {
        // Reading the folder first keeps the text intact for it.
        DString text(*this);
        text.getFolder(folder);
        text.getFileName(name);
        return;
    }
    // When folder is this string, the name is taken first, while the whole path is still intact.
    getFileName(name);
    getFolder(folder);
}

// Returns 0 for an empty string and -1, with the text unchanged, when there is no separator.
// Otherwise it returns the new length: "a\b.txt" becomes "b.txt" and returns 5.
int64 DString::stripDirectory()
{
    if (length_ == 0)
        return 0;
    const int64 i = LastSeparator(str(), length_);
    if (i < 0)
        return -1;
    remove(0, i + 1);
    return length_;
}

int64 DString::removeLastComponent()
{
    if (length_ == 0)
        return 0;
    const char* s = str();
    const int64 i = LastSeparator(s, length_);
    if (i < 0)
        return -1;
    // A separator at index 2 after "X:" is kept as the root: "C:\a" becomes "C:\". The separator's
    // index is returned.
    truncate(i == 2 && s[1] == ':' ? 3 : i);
    return i;
}

char DString::separatorChar() const
{
    const int64 i = FirstSeparator(str(), 0, length_);
    // Falls back to a backslash when the text holds no separator.
    return i >= 0 ? str()[i] : '\\';
}

bool DString::hasSeparator() const
{
    return FirstSeparator(str(), 0, length_) >= 0;
}

void DString::getExtension(DString& ext) const
{
    const int64 dot = FindExtensionDot(str(), length_);
    if (dot < 0)
        ext.clear();
    else
        AssignPart(*this, dot + 1, length_ - dot - 1, ext);
}

// An empty string is left unchanged. "a.txt" with ".md" or "md" gives "a.md", and an empty ext
// removes the extension together with its dot.
DString& DString::setExtension(const char* ext)
{
    if (length_ == 0)
        return *this;
    const StableText newExt(*this, ext);
    const char* e = SkipOneDot(newExt.str());
    const int64 dot = FindExtensionDot(str(), length_);
    if (dot >= 0)
        truncate(dot);
    if (*e) {
        append('.');
        append(e);
    }
    return *this;
}

void DString::appendExtension(const char* ext)
{
    const StableText e(*this, ext);
    // Any existing extension is kept: "a.txt" with "gz" gives "a.txt.gz".
    if (e.str()[0] != '.')
        append('.');
    append(e.str());
}

bool DString::hasExtension(const char* ext) const
{
    const int64 dot = FindExtensionDot(str(), length_);
    const char* own = dot >= 0 ? str() + dot + 1 : "";
    // A null ext counts as empty, so it matches a name without an extension.
    return CompareNoCase(own, SkipOneDot(ext ? ext : "")) == 0;
}

void DString::insertBeforeExtension(const char* a, const char* b)
{
    const StableText first(*this, a);
    const StableText second(*this, b);
    DString saved;
    getExtension(saved);
    setExtension("");
    // The dot is removed here if removing the extension left one at the end.
    if (lastChar() == '.')
        truncate(-1);
    // "report.txt" with "_v" and "2" gives "report_v2.txt".
    append(first.str());
    append(second.str());
    // A name without extension gets none back, not a lone '.'.
    if (!saved.isEmpty())
        appendExtension(saved.str());
}

DString& DString::appendPath(const char* name)
{
    const StableText component(*this, name);
    const char* s = str();
    // A backslash is used for drive, UNC and non-URL text, '/' only for URLs.
    const char separator = (IsDrivePath(s) || IsUncPath(s) || !IsUrl(s)) ? '\\' : '/';
    // No separator is added to an empty string, or when either side already has one at the join.
    if (length_ > 0 && !IsPathSeparator(lastChar()) && !IsPathSeparator(component.str()[0]))
        append(separator);
    append(component.str());
    return *this;
}

void DString::convertSlashes(char separator)
{
    char* s = data();
    for (int64 i = 0; i < length_; ++i) {
        if (IsPathSeparator(s[i]))
            s[i] = separator;
    }
}

void DString::normalizePath(bool keepTrailingSeparator)
{
    // The trailing separator is recorded before the text is taken apart, since the rebuilt result
    // has none of its own.
    const char trailing = keepTrailingSeparator && IsPathSeparator(lastChar()) ? lastChar() : 0;
    const DPathComponents parts(str());

    // The root (a leading backslash, 'C:' or '\\server\share') is never removed by "..".
    DString result;
    DString root;
    if (parts.rooted) {
        result.append('\\');
        root.append('\\');
    }
    for (int i = 0; i < parts.count(); ++i) {
        const char* item = parts.item(i);
        if (IsDot(item))
            continue;
        if (IsDotDot(item)) {
            // ".." only climbs while the result is longer than the root. If a climb cuts into the
            // root, the root is restored, so "\a\..\..\b" gives "\b".
            if (result.length() > root.length()) {
                if (result.removeLastComponent() < 0)
                    result.clear();
                if (result.length() < root.length())
                    result.assign(root);
            }
            continue;
        }
        result.appendPath(item);
        // When the first item is a root item, the result so far becomes the floor for later "..".
        if (i == 0 && parts.hasRootItem)
            root.assign(result);
    }
    if (trailing && (result.isEmpty() || !IsPathSeparator(result.lastChar())))
        result.append(trailing);
    assign(result);
}

void DString::makeAbsolutePath(const char* baseFolder)
{
    if (!IsRelativePath(str()))
        return;
    DString work;
    resolveRelativePath(baseFolder, work);
}

void DString::resolveRelativePath(const char* baseFolder, DString& work)
{
    if (&work == this) {
        DString separate;
        resolveRelativePath(baseFolder, separate);
        return;
    }
    const char* s = str();
    int64 rest = 0;
    int ups = 0;
    // A lone "." stands for the base folder itself: rest skips it and nothing is appended.
    if (length_ == 1 && s[0] == '.') {
        rest = 1;
    } else {
        // Counts leading "..\" groups: "..\..\x" gives ups 2 and rest 6.
        while (rest + 2 < length_ && s[rest] == '.' && s[rest + 1] == '.' && IsPathSeparator(s[rest + 2])) {
            ++ups;
            rest += 3;
        }
    }

    work = baseFolder;
    // A trailing separator is cut only above three characters, so "C:\" keeps its backslash.
    if (work.length() > 3 && IsPathSeparator(work.lastChar()))
        work.truncate(-1);
    // "..\" climbs no higher than the base's root ('C:\', '\\server\share', '\').
    DString root;
    work.getRoot(root);
    const int64 rootLength = MinOf(root.length(), work.length());
    // "..\..\x" against "C:\a" climbs to "C:\", stops there and then appends "x".
    for (int i = 0; i < ups && work.length() > rootLength; ++i) {
        if (work.removeLastComponent() < 0)
            work.clear();
        if (work.length() < rootLength)
            work.assign(root);
    }
    if (rest < length_)
        work.appendPath(s + rest);
    assign(work);
}

void DString::makeRelativePath(const char* baseFolder)
{
    if (isUrl())
        return;
    const char* s = str();
    // Against a base of one separator, a path starting with a separator only loses that first
    // character.
    if (baseFolder && IsPathSeparator(baseFolder[0]) && baseFolder[1] == 0 && IsPathSeparator(s[0])) {
        remove(0, 1);
        return;
    }
    if (IsRelativePath(s))
        return;
    const DPathComponents base(baseFolder);
    const DPathComponents path(s);
    // An empty path, or a base and path that differ in rootedness, is left unchanged.
    if (path.count() == 0 || base.rooted != path.rooted)
        return;
    int common = 0;
    // With base items A, B and path items A, C, D, common is 1. The result is one "..\" for B,
    // then C and D, giving "..\C\D".
    while (common < base.count() && common < path.count() &&
           CompareNoCase(base.item(common), path.item(common)) == 0)
        ++common;
    if (common == 0)
        return;

    DString result;
    for (int i = common; i < base.count(); ++i)
        result.append("..\\");
    for (int i = common; i < path.count(); ++i)
        result.appendPath(path.item(i));
    // Identical paths leave the result empty, which becomes ".".
    if (result.isBlank())
        result = ".";
    assign(result);
}

void DString::makeValidFileName()
{
    if (isBlank())
        return;
    // This pass runs before the next one, so the characters named in both lists are already
    // handled by it.
    translateChars("{}<>\"^", "[][]'-");
    translateChars("\\/?*:\"<>|", "_________________");
    char* s = data();
    for (int64 i = 0; i < length_; ++i) {
        // Control bytes 1..31 become '_'.
        if (s[i] >= 1 && s[i] <= 31)
            s[i] = '_';
    }
    trim();
    collapseWhiteSpace(true);
    // Trailing dots and blanks are removed again after each trim, so "name. ." gives "name".
    while (length_ > 0 && (lastChar() == '.' || IsWhiteSpace(lastChar()))) {
        truncate(-1);
        trim();
    }
    // A reserved device name, or a name that ended up blank, gets a leading '_'.
    if (IsReservedDeviceName(str()) || isBlank())
        insert("_", 0);
}

void DString::toShortPath()
{
    DString shortPath;
    // The text stays unchanged when ReadShortPath fails.
    if (ReadShortPath(str(), shortPath))
        assign(shortPath);
}

void DString::assignWithForwardSlashes(const char* text)
{
    *this = text ? text : "";
    convertSlashes('/');
}

void DString::cutAtQuery()
{
    truncateAt('?');
}
