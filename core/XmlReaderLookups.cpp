// CXmlReader lookups: fields by name inside entry ranges, paths and the diagnostic dump.
#include "XmlReader.h"

#include "PathFunctions.h"
#include "TextCompare.h"
#include "XmlCharacters.h"

namespace {

// The separators between tokens of DownloadFrom and path-list fields; '"' quoting keeps blanks
// inside a token.
const char kPathDelimiters[] = " \t\r\n";

} // namespace

int CXmlReader::findField(const char* name, const int range[2]) const
{
    // The index one past the last entry reads an empty name; nothing lies beyond it.
    const int first = range[0] < 0 ? 0 : range[0];
    // With the document range {0, count}, the loop also visits index count, whose name reads "";
    // only a search for an empty name can match there.
    const int last = range[1] > count() ? count() : range[1];
    for (int i = first; i <= last; ++i) {
        if (CompareNoCase(names_.item(i), name) == 0)
            return i;
    }
    return -1;
}

DArray<int>& CXmlReader::findAllFields(DArray<int>& out, const char* name,
                                       const int range[2]) const
{
    // Assigning a new array drops whatever out held, so results are never mixed with earlier
    // calls.
    out = DArray<int>(32);
    const int first = range[0] < 0 ? 0 : range[0];
    const int last = range[1] > count() ? count() : range[1];
    for (int i = first; i <= last; ++i) {
        if (CompareNoCase(names_.item(i), name) == 0)
            out.append(i);
    }
    return out;
}

DArray<int>& CXmlReader::findAllFieldsInDocument(DArray<int>& out, const char* name) const
{
    int range[2];
    return findAllFields(out, name, getDocumentRange(range));
}

int* CXmlReader::getDocumentRange(int out[2]) const
{
    out[0] = 0;
    out[1] = count();
    return out;
}

int* CXmlReader::getElementRange(int out[2], const DArray<int>& matches, int which) const
{
    if (which >= 0 && which < matches.count()) {
        const int e = matches[which];
        out[0] = e;
        // An element at 3 spanning 4 entries gives {3, 6}. An index past the tables has entryCount
        // 0, which gives the empty {e, e-1}.
        out[1] = e + entryCount(e) - 1;
    } else {
        out[0] = 0;
        out[1] = -1;
    }
    return out;
}

int* CXmlReader::findFirstElementRange(int out[2], const char* name, const int range[2]) const
{
    DArray<int> matches(32);
    findAllFields(matches, name, range);
    // Every match in the range is gathered, and only the first is used.
    return getElementRange(out, matches, 0);
}

int* CXmlReader::findElementRange(int out[2], const char* name) const
{
    int range[2];
    return findFirstElementRange(out, name, getDocumentRange(range));
}

int CXmlReader::getField(const int range[2], const char* name, DString& value) const
{
    const int index = findField(name, range);
    if (index < 0)
        return -1;
    const char* text = values_.item(index);
    if (IsBlank(text))
        value.clear();
    else
        value = text;
    return 0;
}

const char* CXmlReader::getFieldText(const int range[2], const char* name) const
{
    const int index = findField(name, range);
    return index < 0 ? nullptr : value(index);
}

int CXmlReader::readSpanField(const int range[2], int& out) const
{
    const int index = findField("Span", range);
    if (index < 0)
        return -1;
    // A field that is present but blank still returns 0; out then holds what ParseIntField makes
    // of null.
    out = ParseIntField(value(index));
    return 0;
}

int CXmlReader::readDownloadFromField(const int range[2], DStringList& out) const
{
    out.clear();
    const int index = findField("DownloadFrom", range);
    if (index < 0)
        return -1;
    out.appendQuotedTokens(value(index), kPathDelimiters, '"', false);
    return 0;
}

bool CXmlReader::resolvePath(DString& path, bool allowMessagePaths) const
{
    if (HasPrefix("./", path.str()) || HasPrefix(".\\", path.str()))
        path.remove(0, 2);
    // The "./" prefix is removed before this check, so "./http..." is still treated as a URL.
    if (IsUrl(path.str()) || (allowMessagePaths && HasPrefix("msg:\\", path.str())))
        return true;
    // Slashes are converted before the path is made absolute: "./sub/x.txt" becomes "sub\x.txt",
    // which is then resolved on the folder of fileName.
    path.convertSlashes('\\');
    makePathAbsolute(path);
    return true;
}

int CXmlReader::getPathField(const int range[2], const char* name, DString& path) const
{
    const int index = findField(name, range);
    const char* text = index < 0 ? nullptr : value(index);
    // Without a file name, even a present value gives -1, because a relative path could not be
    // resolved.
    if (!text || fileName_.isBlank()) {
        path.clear();
        return -1;
    }
    path = text;
    resolvePath(path, true);
    return 0;
}

int CXmlReader::getPathListField(const int range[2], const char* name, DStringList& paths) const
{
    paths.clear();
    const int index = findField(name, range);
    DStringList tokens;
    // A missing field is passed as null rather than failing at once; the result then depends on
    // the token count alone.
    tokens.appendQuotedTokens(index < 0 ? nullptr : value(index), kPathDelimiters, '"', false);
    if (tokens.count() == 0)
        return -1;
    // Without a file name, the tokens are copied as they are: no "./" is removed and no slashes
    // are converted.
    if (fileName_.isBlank()) {
        paths = tokens;
        return 0;
    }
    DString path;
    for (int i = 0; i < tokens.count(); ++i) {
        path = tokens.item(i);
        // false: unlike getPathField, a "msg:\" token is converted and resolved like any other
        // path.
        resolvePath(path, false);
        paths.append(path.str());
    }
    return 0;
}

void CXmlReader::getNonBlankPairs(const int range[2], DStringList& out) const
{
    const int first = range[0] < 0 ? 0 : range[0];
    // Unlike findField, the range is clamped to count-1, so the index one past the last entry is
    // never visited; {0, -1} visits nothing.
    const int last = range[1] >= count() ? count() - 1 : range[1];
    for (int i = first; i <= last; ++i) {
        const char* v = value(i);
        // value() is null for blank values, so a pair is appended only when both the name and the
        // value are non-blank.
        if (v && !IsBlank(names_.item(i))) {
            out.append(names_.item(i));
            out.append(v);
        }
    }
}

void CXmlReader::getFieldValues(const int range[2], const char* name, DStringList& out) const
{
    const int first = range[0] < 0 ? 0 : range[0];
    const int last = range[1] >= count() ? count() - 1 : range[1];
    for (int i = first; i <= last; ++i) {
        const char* v = value(i);
        if (v && CompareNoCase(names_.item(i), name) == 0)
            out.append(v);
    }
}

void CXmlReader::makePathAbsolute(DString& path) const
{
    // The path is left unchanged when there is no file name, the path is blank, or it is already
    // absolute.
    if (fileName_.isBlank() || path.isBlank() || !IsRelativePath(path.str()))
        return;
    DString folder(fileName_);
    // A copy is used so that fileName_ itself keeps its last component.
    folder.removeLastComponent();
    path.makeAbsolutePath(folder.str());
}

void CXmlReader::dump(DString& out) const
{
    out << "Count: " << count() << "\r\n";
    for (int i = 0; i < count(); ++i) {
        // The raw stored value is printed, so blank values appear as "" rather than being skipped.
        out << " Field: \"" << names_.item(i) << "\" Value: \"" << values_.item(i)
            << "\" Nest: " << depth(i) << " Entries: " << entryCount(i) << "\r\n";
    }
    // text_ holds either the whole document or, after a parse with a root name, only that
    // element's text.
    out << "Original data:" << "\r\n" << text_ << "\r\n" << "\r\n";
}
