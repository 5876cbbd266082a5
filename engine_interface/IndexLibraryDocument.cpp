/*
 * Reads and writes the two file forms of an index library, an XML document and a line list, and
 * holds the name rules both forms share. The parsers fill the header and hand each item to a
 * caller's sink, making relative index paths absolute against the library file's folder. The
 * writer does the reverse when asked, so a library moved together with its indexes still finds
 * them.
 */
#include "IndexLibraryDocument.h"

#include "PathFunctions.h"
#include "TextCompare.h"
#include "XmlReader.h"
#include "XmlWriter.h"

#include <cwchar>

const char kIndexLibraryRoot[] = "KorvaneIndexLibrary";
const char kIndexLibraryTextHeader[] = "Korvane Index Library";

namespace {

const wchar_t kServerIndexSeparator[] = L"?index=";

void ReadWideField(const CXmlReader& reader, const int range[2], const char* name, DWString& out)
{
    // The value is cleared first, so a field missing from the item leaves it empty rather than
    // stale.
    out.clear();
    const char* text = reader.getFieldText(range, name);
    if (text)
        out.assign(text, -1);
}

} // namespace

void StripTrailingSeparator(DWString& path)
{
    const ptrdiff_t n = path.length();
    // Only one trailing separator is removed, and a single character or a drive root is kept:
    // "C:\data\" becomes "C:\data", while "C:\" stays as it is.
    if (n <= 1 || !IsPathSeparator(path[n - 1]))
        return;
    if (n == 3 && path[1] == L':')
        return;
    path.truncate(n - 1);
}

int CompareIndexNames(const wchar_t* a, const wchar_t* b)
{
    const wchar_t* p = a ? a : L"";
    const wchar_t* q = b ? b : L"";
    // Each character is lowered with ToLowerAscii before comparing, and a null text counts as
    // empty. "abc" against "ABD" gives -1 at the third character, and "ab" against "abc" gives -1
    // through its terminator.
    for (;; ++p, ++q) {
        const wchar_t x = ToLowerAscii(*p);
        const wchar_t y = ToLowerAscii(*q);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

bool SameIndexText(const wchar_t* a, const wchar_t* b)
{
    return CompareIndexNames(a, b) == 0;
}

bool SameIndexLists(const IndexLibraryItem* a, int countA, const IndexLibraryItem* b, int countB)
{
    if (countA != countB)
        return false;
    for (int i = 0; i < countA; ++i) {
        if (std::wcscmp(a[i].IndexPath.str(), b[i].IndexPath.str()) != 0 ||
            std::wcscmp(a[i].IndexName.str(), b[i].IndexName.str()) != 0)
            return false;
    }
    return true;
}

bool MakeUniqueIndexName(IndexLibraryItem& item, const std::function<bool(const wchar_t*)>& isNameTaken)
{
    DWString candidate;
    for (int n = 2; n <= 998; ++n) {
        candidate.assign(item.IndexName);
        candidate << L" #" << n;
        if (!isNameTaken(candidate.str())) {
            item.IndexName.assign(candidate);
            return true;
        }
    }
    return false;
}

int ParseIndexLibraryXml(const char* text, const char* path, IndexLibraryHeader& header, const IndexItemSink& add)
{
    CXmlReader reader;
    // A text that fails to parse, or parses to no elements, fails, and so does an inverted range
    // from a root element that was not found.
    if (!reader.parse(text, kIndexLibraryRoot) || reader.count() == 0)
        return -1;
    reader.setFileName(path);
    int range[2];
    reader.findElementRange(range, kIndexLibraryRoot);
    if (range[1] < range[0])
        return -1;
    // The library file's folder, taken from path, is the base for relative IndexPath values; a
    // null path gives an empty folder.
    DString folder(path ? path : "");
    folder.removeLastComponent();
    reader.getField(range, "Name", header.name);
    reader.getField(range, "Action", header.action);
    reader.getPathField(range, "BaseFolder", header.baseFolder);

    DArray<int> matches(32);
    reader.findAllFields(matches, "Item", range);
    for (int i = 0; i < matches.count(); ++i) {
        int itemRange[2];
        reader.getElementRange(itemRange, matches, i);
        IndexLibraryItem item;
        ReadWideField(reader, itemRange, "IndexName", item.IndexName);
        ReadWideField(reader, itemRange, "SearchForm", item.SearchForm);
        ReadWideField(reader, itemRange, "ServerPath", item.ServerPath);
        ReadWideField(reader, itemRange, "ServerUrl", item.ServerUrl);
        // A server item gets no file path. Its IndexPath is ServerUrl, "?index=" and ServerPath
        // joined, so "srv" and "idx1" give "srv?index=idx1", and any IndexPath element is ignored.
        if (item.ServerPath.isBlank()) {
            DString indexPath;
            reader.getField(itemRange, "IndexPath", indexPath);
            if (!indexPath.isBlank())
                indexPath.makeAbsolutePath(folder.str());
            item.IndexPath.assign(indexPath.str(), -1);
        } else {
            item.IndexPath.assign(item.ServerUrl);
            item.IndexPath << kServerIndexSeparator;
            item.IndexPath.append(item.ServerPath.str());
        }
        add(item);
    }
    return 0;
}

int ParseIndexLibraryLines(const DStringList& lines, const char* path, IndexLibraryHeader& header,
                           const IndexItemSink& add, DString* badHeader)
{
    if (lines.count() == 0)
        return -1;
    DString first(lines.item(0));
    first.trim();
    // The header is trimmed before the case-insensitive comparison, but badHeader receives the
    // first line as it stood.
    if (CompareNoCase(first.str(), kIndexLibraryTextHeader) != 0) {
        if (badHeader)
            *badHeader = lines.item(0);
        return -1;
    }
    header.name = lines.item(1);
    DString folder(path ? path : "");
    folder.removeLastComponent();
    DStringList fields;
    for (int i = 2; i < lines.count(); ++i) {
        if (IsBlank(lines.item(i)))
            continue;
        fields.clear();
        fields.appendQuotedTokens(lines.item(i), ", ", '"', false);
        IndexLibraryItem item;
        item.IndexName.assign(fields.item(0), -1);
        DString indexPath(fields.item(1));
        if (!indexPath.isBlank())
            indexPath.makeAbsolutePath(folder.str());
        item.IndexPath.assign(indexPath.str(), -1);
        add(item);
    }
    return 0;
}

void WriteIndexLibraryXml(CXmlWriter& writer, const char* path, bool relativePaths, const IndexLibraryHeader& header,
                          const IndexLibraryItem* items, int count)
{
    writer.startDocument();
    writer.fileName() = path ? path : "";
    writer.beginElement(kIndexLibraryRoot);
    writer.writeElement("Name", header.name.str());
    writer.writeElement("Action", header.action.str());
    writer.writeFilenameElement("BaseFolder", header.baseFolder.str());

    DString libraryFolder;
    // Relative paths are written only for an absolute library path, since a relative one gives no
    // folder to measure from.
    const bool relative = relativePaths && !IsRelativePath(path);
    if (relative) {
        libraryFolder = path;
        libraryFolder.removeLastComponent();
    }
    DString text;
    for (int i = 0; i < count; ++i) {
        const IndexLibraryItem& item = items[i];
        writer.beginElement("Item");
        text.assignWide(item.IndexName.str());
        writer.writeElement("IndexName", text.str());
        // Server items write no IndexPath because reading rebuilds it from ServerUrl and
        // ServerPath, so both are still written below.
        if (item.ServerPath.isBlank()) {
            text.assignWide(item.IndexPath.str());
            if (relative && !text.isBlank())
                text.makeRelativePath(libraryFolder.str());
            // writeElement writes nothing for a blank path and a blank for every character that
            // XML cannot carry.
            writer.writeElement("IndexPath", text.str());
        }
        text.assignWide(item.SearchForm.str());
        writer.writeElement("SearchForm", text.str());
        text.assignWide(item.ServerUrl.str());
        writer.writeElement("ServerUrl", text.str());
        text.assignWide(item.ServerPath.str());
        writer.writeElement("ServerPath", text.str());
        writer.endElement("Item");
    }
    writer.endElement(kIndexLibraryRoot);
}
