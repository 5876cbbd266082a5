/*
 * Tests of the two index library classes: adding items under unique names and paths,
 * case-insensitive lookups, trailing separators, removal, sorting, copying and merging, and the
 * XML and text forms read back. Each test builds a library with addUnique, then checks the items'
 * names and paths by position. The Document helper turns a library's XML into plain text so a test
 * can search it or parse it again, with the same text read at another file path to show how
 * relative paths are resolved.
 */
#include "IndexLibrary.h"
#include "InternalIndexLibrary.h"

#include "XmlWriter.h"

#include "IndexLibraryTestItems.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

// Works for either library class, since it only needs buildDocument; path is the library file the
// paths are made relative to when relative is true.
template <typename Library>
std::string Document(const Library& library, const char* path, bool relative)
{
    CXmlWriter writer;
    library.buildDocument(writer, path, relative);
    DString text;
    writer.getDocument(text);
    return text.str();
}

} // namespace

TEST(IndexLibrary, TakenNamesGetANumberAndTakenPathsAreRefused)
{
    CIndexLibrary library;
    // A name already present, ignoring case, gets " #n" with n counting from 2, so "docs" becomes
    // "docs #2" and "DOCS" becomes "DOCS #3"; a path already present, ignoring case, is refused
    // with -1 and nothing is added.
    EXPECT_EQ(library.addUnique(Item(L"Docs", L"C:\\Indexes\\Docs")), 0);
    EXPECT_EQ(library.addUnique(Item(L"docs", L"C:\\Indexes\\Other")), 0);
    EXPECT_EQ(library.addUnique(Item(L"DOCS", L"C:\\Indexes\\Third")), 0);
    EXPECT_EQ(library.addUnique(Item(L"New", L"c:\\indexes\\DOCS")), -1);
    ASSERT_EQ(library.items.count(), 3);
    EXPECT_EQ(Utf8(library.items[1].IndexName), "docs #2");
    EXPECT_EQ(Utf8(library.items[2].IndexName), "DOCS #3");
    EXPECT_EQ(library.findName(L"DOCS #2"), 1);
    EXPECT_EQ(library.findPath(L"C:\\INDEXES\\third"), 2);
    EXPECT_EQ(library.findPath(L"C:\\Indexes\\None"), -1);
}

TEST(IndexLibrary, NumberedNamesRunFrom2To998)
{
    IndexLibraryItem item = Item(L"x", L"C:\\x");
    int asked = 0;
    // The callback answers whether a candidate name is taken; it is taken for every candidate
    // before "x #998", so the candidates run #2 to #998, which is 998 - 2 + 1 = 997 calls.
    EXPECT_TRUE(MakeUniqueIndexName(item, [&](const wchar_t* name) {
        ++asked;
        return std::wcscmp(name, L"x #998") != 0;
    }));
    EXPECT_EQ(Utf8(item.IndexName), "x #998");
    EXPECT_EQ(asked, 997);

    item.IndexName.assign(L"x");
    // With every candidate taken the call fails and the name keeps its old text.
    EXPECT_FALSE(MakeUniqueIndexName(item, [](const wchar_t*) { return true; }));
    EXPECT_EQ(Utf8(item.IndexName), "x");
}

TEST(InternalIndexLibrary, TrailingSeparatorsAndDerivedNames)
{
    CInternalIndexLibrary library;
    EXPECT_STREQ(library.libraryName.str(), "Library");
    // This class drops a trailing separator except at a drive root such as "C:\\". An empty name
    // takes the path's last folder, so "Mail", but a path that ends in a separator leaves the name
    // empty.
    ASSERT_EQ(library.addUnique(Item(L"Docs", L"C:\\Indexes\\Docs\\")), 0);
    ASSERT_EQ(library.addUnique(Item(L"Root", L"C:\\")), 0);
    ASSERT_EQ(library.addUnique(Item(L"", L"D:\\Indexes\\Mail")), 0);
    ASSERT_EQ(library.addUnique(Item(L"", L"E:\\Indexes\\Web\\")), 0);
    EXPECT_EQ(Utf8(library.items[0].IndexPath), "C:\\Indexes\\Docs");
    EXPECT_EQ(Utf8(library.items[1].IndexPath), "C:\\");
    EXPECT_EQ(Utf8(library.items[2].IndexName), "Mail");
    EXPECT_EQ(Utf8(library.items[3].IndexName), "");
    // Path lookups ignore both case and a trailing separator, and so does the refusal of a taken
    // path.
    EXPECT_EQ(library.findPath(L"c:\\indexes\\docs\\"), 0);
    EXPECT_EQ(library.findPath(L"C:\\Indexes\\Docs"), 0);
    EXPECT_EQ(library.findPath(L"C:\\"), 1);
    EXPECT_EQ(library.findName(L"MAIL"), 2);
    EXPECT_EQ(library.addUnique(Item(L"Again", L"C:\\indexes\\docs\\")), -1);
}

TEST(InternalIndexLibrary, RemovingSortingAndComparing)
{
    CInternalIndexLibrary library;
    library.addUnique(Item(L"delta", L"C:\\d"));
    library.addUnique(Item(L"Alpha", L"C:\\a"));
    library.addUnique(Item(L"charlie", L"C:\\c"));
    library.addUnique(Item(L"Bravo", L"C:\\b"));
    // Removal moves the last item into the freed slot, so "Bravo" replaces "delta"; the path
    // lookup follows it.
    library.removeAt(0);
    EXPECT_EQ(Utf8(library.items[0].IndexName), "Bravo");
    EXPECT_EQ(library.findName(L"delta"), -1);
    EXPECT_EQ(library.findPath(L"C:\\b"), 0);
    // An index out of range is ignored rather than failing.
    library.removeAt(7);
    EXPECT_EQ(library.count(), 3);

    // Sorting ignores case, putting "charlie" after "Bravo", and path lookups follow the new
    // order.
    library.sortByName();
    EXPECT_EQ(Utf8(library.items[0].IndexName), "Alpha");
    EXPECT_EQ(Utf8(library.items[1].IndexName), "Bravo");
    EXPECT_EQ(Utf8(library.items[2].IndexName), "charlie");
    EXPECT_EQ(library.findPath(L"C:\\c"), 2);

    CInternalIndexLibrary copy;
    // sameIndexes compares names with case, so "ALPHA" no longer matches, while findName still
    // ignores case.
    copy.assign(library);
    EXPECT_TRUE(copy.sameIndexes(library));
    EXPECT_EQ(copy.findName(L"alpha"), 0);
    copy.items[0].IndexName.assign(L"ALPHA");
    EXPECT_FALSE(copy.sameIndexes(library));

    CInternalIndexLibrary merged;
    merged.addUnique(Item(L"Alpha", L"C:\\other"));
    // addAll goes through the unique-name rule: "Alpha" is taken, so the copy becomes "Alpha #2";
    // its path differs, so all three are added.
    merged.addAll(library);
    ASSERT_EQ(merged.count(), 4);
    EXPECT_EQ(Utf8(merged.items[1].IndexName), "Alpha #2");
}

TEST(IndexLibraryDocument, XmlFormRoundTripsWithRelativeAndServerPaths)
{
    CInternalIndexLibrary library;
    library.libraryName = "My library";
    library.action = "keep me";
    library.addUnique(Item(L"Docs", L"C:\\Work\\Indexes\\Docs"));
    library.addUnique(Item(L"Elsewhere", L"D:\\Far\\Away"));
    // A server item's own IndexPath is not written, as the search for "ignored" checks.
    IndexLibraryItem server = Item(L"Server", L"ignored");
    server.ServerUrl.assign(L"http://search.example:8080/");
    server.ServerPath.assign(L"C:\\Remote\\Index");
    server.SearchForm.assign(L"form.html");
    library.addUnique(server);

    // With relative true, a path under the library file's folder is written relative to it; the D:
    // path stays absolute.
    const std::string doc = Document(library, "C:\\Work\\lib.xml", true);
    EXPECT_NE(doc.find("<IndexPath>Indexes\\Docs</IndexPath>"), std::string::npos) << doc;
    EXPECT_EQ(doc.find("ignored"), std::string::npos);

    // Moved with its index folders, the relative path follows.
    CInternalIndexLibrary back;
    // Read at another location, the relative path is resolved against the new folder, and a server
    // item's path becomes ServerUrl + "?index=" + ServerPath.
    ASSERT_EQ(back.parseXml(doc.c_str(), "E:\\Moved\\lib.xml"), 0);
    ASSERT_EQ(back.count(), 3);
    EXPECT_STREQ(back.libraryName.str(), "My library");
    EXPECT_STREQ(back.action.str(), "keep me");
    EXPECT_STREQ(back.fileName.str(), "E:\\Moved\\lib.xml");
    EXPECT_EQ(Utf8(back.items[0].IndexPath), "E:\\Moved\\Indexes\\Docs");
    EXPECT_EQ(Utf8(back.items[1].IndexPath), "D:\\Far\\Away");
    EXPECT_EQ(Utf8(back.items[2].IndexPath), "http://search.example:8080/?index=C:\\Remote\\Index");
    EXPECT_EQ(Utf8(back.items[2].SearchForm), "form.html");

    // The simpler class reads the same document, keeping the library name in header.name.
    CIndexLibrary simple;
    ASSERT_EQ(simple.parseXml(doc.c_str(), "C:\\Work\\lib.xml"), 0);
    ASSERT_EQ(simple.items.count(), 3);
    EXPECT_STREQ(simple.header.name.str(), "My library");
    EXPECT_EQ(Utf8(simple.items[0].IndexPath), "C:\\Work\\Indexes\\Docs");
}

TEST(IndexLibraryDocument, CharactersXmlCannotCarryBecomeBlanks)
{
    CIndexLibrary library;
    // The literal is split so the hex escape \x1b does not take the following "b" as another hex
    // digit.
    library.addUnique(Item(L"Odd", L"C:\\a\x1b"
                                   L"b\x00e9"));
    const std::string doc = Document(library, "lib.xml", true);
    CIndexLibrary back;
    ASSERT_EQ(back.parseXml(doc.c_str(), "C:\\lib.xml"), 0);
    ASSERT_EQ(back.items.count(), 1);
    // The control character comes back as a space, while the accented letter survives as UTF-8.
    EXPECT_EQ(Utf8(back.items[0].IndexPath), "C:\\a b\xc3\xa9");
}

TEST(IndexLibraryDocument, TextFormAndRefusedTexts)
{
    DStringList lines;
    // The text form starts with a header line, spaces around it allowed, then the library name,
    // then one item per line: a quoted name and comma, or a name and a space before the path.
    // Blank lines are skipped, and relative paths are resolved against the file's folder.
    lines.append("  korvane index library ");
    lines.append("Old library");
    lines.append("\"First index\", Indexes\\First");
    lines.append("");
    lines.append("Second D:\\Second");
    CInternalIndexLibrary library;
    ASSERT_EQ(library.parseText(lines, "C:\\Libs\\old.lib"), 0);
    EXPECT_STREQ(library.libraryName.str(), "Old library");
    ASSERT_EQ(library.count(), 2);
    EXPECT_EQ(Utf8(library.items[0].IndexName), "First index");
    EXPECT_EQ(Utf8(library.items[0].IndexPath), "C:\\Libs\\Indexes\\First");
    EXPECT_EQ(Utf8(library.items[1].IndexPath), "D:\\Second");

    DStringList wrong;
    wrong.append("Some list");
    CIndexLibrary simple;
    // A missing header, an empty list, an XML document with another root, or an unclosed one each
    // give -1.
    EXPECT_EQ(simple.parseText(wrong, "x"), -1);
    EXPECT_EQ(simple.parseText(DStringList(), "x"), -1);
    EXPECT_EQ(simple.parseXml("<Other><Item/></Other>", "x"), -1);
    EXPECT_EQ(simple.parseXml("<KorvaneIndexLibrary><Item>", "x"), -1);
}
