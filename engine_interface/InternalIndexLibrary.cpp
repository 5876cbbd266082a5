/*
 * Holds one library's items in a DArray, with two tables, names_ and paths_, that map lower-cased
 * keys to item positions. Every change to items must be followed by enter or rebuildLookup, or the
 * positions go stale. A lookup first finds a position through its table, then checkedPosition
 * compares it against the held item before trusting it. addUnique is the single way in used by
 * both parsers and by the manager: it fills a blank name, refuses a known path and renames a taken
 * name. Reading and writing go through the IndexLibraryDocument functions, with the library's
 * fields copied out by headerFields and back in by takeHeader.
 */
#include "InternalIndexLibrary.h"

#include "PathFunctions.h"
#include "TextCompare.h"

#include <algorithm>
#include <vector>

namespace {

// The lookup key of a name or path: lower-cased UTF-8.
DString LookupKey(const wchar_t* text)
{
    DString key(text ? text : L"");
    key.toLower();
    return key;
}

} // namespace

CInternalIndexLibrary::CInternalIndexLibrary() : libraryName("Library"), items(32)
{
    // The name table compares its keys exactly: they are lower-cased before they reach it.
    paths_.setCaseInsensitive();
}

CInternalIndexLibrary::~CInternalIndexLibrary() = default;

void CInternalIndexLibrary::StripTrailingSeparator(IndexLibraryItem& item)
{
    ::StripTrailingSeparator(item.IndexPath);
}

void CInternalIndexLibrary::clear()
{
    // libraryName is emptied, not reset to "Library". The action, base folder and read state are
    // left as they were.
    items.clear();
    names_.clear();
    paths_.clear();
    libraryName.clear();
    fileName.clear();
}

void CInternalIndexLibrary::enter(const IndexLibraryItem& item, int position)
{
    // Setting a key that already exists overwrites its position, so the table holds the last
    // position entered for each key.
    names_.set(LookupKey(item.IndexName.str()).str(), position);
    // The path key is made without any trailing separator, so "C:\Idx\" and "C:\Idx" share a key.
    DWString path(item.IndexPath);
    ::StripTrailingSeparator(path);
    paths_.set(LookupKey(path.str()).str(), position);
}

void CInternalIndexLibrary::rebuildLookup()
{
    names_.clear();
    paths_.clear();
    for (int i = 0; i < items.count(); ++i)
        enter(items[i], i);
}

int CInternalIndexLibrary::checkedPosition(int position, const wchar_t* text, bool byPath) const
{
    if (position < 0 || position >= items.count())
        return -1;
    const DWString& held = byPath ? items[position].IndexPath : items[position].IndexName;
    ptrdiff_t length = held.length();
    // The held path loses one trailing separator under the same rule as StripTrailingSeparator.
    // For example, "C:\Idx\" (7 characters) is compared as "C:\Idx" (6), while "C:\" stays at 3.
    if (byPath && length > 1 && IsPathSeparator(held[length - 1]) && !(length == 3 && held[1] == L':'))
        --length;
    const ptrdiff_t textLength = WideTextLength(text);
    // A table hit counts only when the held text has the same length and matches ignoring case.
    // Otherwise -1 is returned.
    return textLength == length && EqualNoCase(held.str(), text, length) ? position : -1;
}

int CInternalIndexLibrary::findName(const wchar_t* name)
{
    int position = -1;
    if (names_.find(LookupKey(name).str(), &position) != 0)
        return -1;
    return checkedPosition(position, name, false);
}

int CInternalIndexLibrary::findPath(const wchar_t* path)
{
    // A null path is treated as empty, and its trailing separator is stripped so lookups match the
    // keys made by enter.
    DWString stripped(path ? path : L"");
    ::StripTrailingSeparator(stripped);
    int position = -1;
    if (paths_.find(LookupKey(stripped.str()).str(), &position) != 0)
        return -1;
    return checkedPosition(position, stripped.str(), true);
}

void CInternalIndexLibrary::appendItem(const IndexLibraryItem& item)
{
    items.append(item);
    enter(item, items.count() - 1);
}

int CInternalIndexLibrary::addUnique(const IndexLibraryItem& given)
{
    IndexLibraryItem item(given);
    // The fallback name is the last component of the path, taken before its trailing separator is
    // stripped.
    if (item.IndexName.isBlank()) {
        DString name(item.IndexPath.str());
        name.stripDirectory();
        item.IndexName.assign(name.str(), -1);
    }
    StripTrailingSeparator(item);
    // A path already in the library is refused outright and never renamed.
    if (findPath(item.IndexPath.str()) >= 0)
        return -1;
    // Example: with "Mail" and "Mail #2" held, a new "Mail" is tried as "Mail #2", which is taken,
    // and is then added as "Mail #3".
    if (findName(item.IndexName.str()) >= 0 &&
        !MakeUniqueIndexName(item, [this](const wchar_t* name) { return findName(name) >= 0; }))
        return -1;
    appendItem(item);
    return 0;
}

void CInternalIndexLibrary::addAll(const CInternalIndexLibrary& other)
{
    // Results are dropped, so refused items are simply skipped.
    for (int i = 0; i < other.items.count(); ++i)
        addUnique(other.items[i]);
}

void CInternalIndexLibrary::sortByName()
{
    const auto before = [](const IndexLibraryItem& a, const IndexLibraryItem& b) {
        return CompareIndexNames(a.IndexName.str(), b.IndexName.str()) < 0;
    };
    const IndexLibraryItem* first = items.data();
    // Copying and sorting are skipped when the order already holds. std::sort is not stable, so
    // names equal ignoring case can change places.
    if (!std::is_sorted(first, first + items.count(), before)) {
        std::vector<IndexLibraryItem> sorted(first, first + items.count());
        std::sort(sorted.begin(), sorted.end(), before);
        for (int i = 0; i < items.count(); ++i)
            items[i] = sorted[static_cast<size_t>(i)];
    }
    rebuildLookup();
}

void CInternalIndexLibrary::assign(const CInternalIndexLibrary& other)
{
    if (&other == this)
        return;
    items = other.items;
    libraryName = other.libraryName;
    action = other.action;
    fileName = other.fileName;
    DFilename::assign(other);
    readState = other.readState;
    openError = other.openError;
    // The lookup tables are rebuilt from the copied items rather than copied.
    rebuildLookup();
}

bool CInternalIndexLibrary::sameIndexes(const CInternalIndexLibrary& other) const
{
    return SameIndexLists(items.data(), items.count(), other.items.data(), other.items.count());
}

void CInternalIndexLibrary::removeAt(int index)
{
    if (index < 0 || index >= items.count())
        return;
    // Example: removing position 1 from A, B, C, D first moves D into the gap and then copies the
    // first three, leaving A, D, C.
    const int last = items.count() - 1;
    if (index != last)
        items[index] = items[last];
    // The new array is created with room for at least one item, even when the list becomes empty.
    DArray<IndexLibraryItem> kept(last > 0 ? last : 1);
    for (int i = 0; i < last; ++i)
        kept.append(items[i]);
    items = kept;
    rebuildLookup();
}

IndexLibraryHeader CInternalIndexLibrary::headerFields() const
{
    IndexLibraryHeader header;
    header.name = libraryName;
    header.action = action;
    // baseFolder comes from the object's own DFilename part, and takeHeader assigns it back the
    // same way.
    header.baseFolder = *this;
    return header;
}

void CInternalIndexLibrary::takeHeader(const IndexLibraryHeader& header)
{
    libraryName = header.name;
    action = header.action;
    DFilename::assign(header.baseFolder);
}

int CInternalIndexLibrary::parseXml(const char* text, const char* path)
{
    // The current fields seed the parse, so fields the file does not supply keep their values.
    IndexLibraryHeader header = headerFields();
    const int result = ParseIndexLibraryXml(text, path, header, [this](const IndexLibraryItem& item) { return addUnique(item); });
    takeHeader(header);
    // fileName is recorded only after a successful parse.
    if (result == 0)
        fileName = path;
    return result;
}

int CInternalIndexLibrary::parseText(const DStringList& lines, const char* path)
{
    IndexLibraryHeader header = headerFields();
    const int result = ParseIndexLibraryLines(
        lines, path, header, [this](const IndexLibraryItem& item) { return addUnique(item); }, nullptr);
    takeHeader(header);
    if (result == 0)
        fileName = path;
    return result;
}

void CInternalIndexLibrary::buildDocument(CXmlWriter& writer, const char* path, bool relativePaths) const
{
    // Items are written in their current order, which removeAt and sortByName can change.
    WriteIndexLibraryXml(writer, path, relativePaths, headerFields(), items.data(), items.count());
}

bool CInternalIndexLibrary::fileIsMissing() const
{
    // ERROR_FILE_NOT_FOUND and ERROR_PATH_NOT_FOUND.
    return readState == OpenFailed && (openError == 2 || openError == 3);
}
