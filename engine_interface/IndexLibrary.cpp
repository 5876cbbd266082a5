/*
 * Keeps an index library's items unique by path, and by name through renaming, and leaves the file
 * forms to IndexLibraryDocument's functions. Both parsers feed every item through addUnique, and
 * the file name is recorded only after a successful parse.
 */
#include "IndexLibrary.h"

#include "TextCompare.h"


CIndexLibrary::CIndexLibrary() : items(32) {}

void CIndexLibrary::clear()
{
    items.clear();
    header.name.clear();
    fileName.clear();
}

int CIndexLibrary::parseXml(const char* text, const char* path)
{
    // The sink's -1 for a rejected item is not passed on, so duplicates are dropped and the parse
    // still returns 0.
    const int result = ParseIndexLibraryXml(text, path, header, [this](const IndexLibraryItem& item) { return addUnique(item); });
    if (result == 0)
        fileName = path;
    return result;
}

int CIndexLibrary::parseText(const DStringList& lines, const char* path)
{
    const int result = ParseIndexLibraryLines(
        lines, path, header, [this](const IndexLibraryItem& item) { return addUnique(item); }, nullptr);
    if (result == 0)
        fileName = path;
    return result;
}

void CIndexLibrary::buildDocument(CXmlWriter& writer, const char* path, bool relativePaths) const
{
    WriteIndexLibraryXml(writer, path, relativePaths, header, items.data(), items.count());
}

int CIndexLibrary::findName(const wchar_t* name) const
{
    for (int i = 0; i < items.count(); ++i) {
        if (SameIndexText(items[i].IndexName.str(), name))
            return i;
    }
    return -1;
}

int CIndexLibrary::findPath(const wchar_t* path) const
{
    for (int i = 0; i < items.count(); ++i) {
        if (SameIndexText(items[i].IndexPath.str(), path))
            return i;
    }
    return -1;
}

int CIndexLibrary::addUnique(const IndexLibraryItem& item)
{
    if (findPath(item.IndexPath.str()) >= 0)
        return -1;
    if (findName(item.IndexName.str()) < 0) {
        items.append(item);
        return 0;
    }
    IndexLibraryItem renamed(item);
    // Each candidate is built from the item's own name plus a suffix. With "Docs" and "Docs #2"
    // already listed, the item becomes "Docs #3".
    if (!MakeUniqueIndexName(renamed, [this](const wchar_t* name) { return findName(name) >= 0; }))
        return -1;
    items.append(renamed);
    return 0;
}

void CIndexLibrary::addAll(const DArray<IndexLibraryItem>& others)
{
    for (int i = 0; i < others.count(); ++i)
        addUnique(others[i]);
}

bool CIndexLibrary::sameIndexes(const CIndexLibrary& other) const
{
    return SameIndexLists(items.data(), items.count(), other.items.data(), other.items.count());
}
