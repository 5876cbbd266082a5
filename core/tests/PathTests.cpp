/*
 * Table-driven tests for the path helpers. They cover the free classification and lookup functions
 * in both char and wchar_t forms, and the DString, DWString and DFilename members that split,
 * edit, join, normalize, resolve and sanitize paths in place. Each row gives an input and the
 * exact expected text. Most edits run on a fresh DFilename through Edited, whose Text helper also
 * checks that the result stays NUL-terminated at its length. Several cases pass a string's own
 * buffer as an argument or output to check aliasing, and one test repeats every edit over short
 * and odd inputs for a sanitizer build.
 */
#include "DFilename.h"
#include "DPathComponents.h"
#include "DWString.h"
#include "PathFunctions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Copies the DString's text after checking that the byte at length() is the terminating NUL. Every
// result checked through Text therefore also checks termination.
std::string Text(const DString& s)
{
    EXPECT_EQ(s.str()[s.length()], 0);
    return std::string(s.str(), static_cast<size_t>(s.length()));
}

// Runs an in-place edit on a DFilename built from text and returns the result; the lambda receives
// it as DString&.
std::string Edited(const char* text, const std::function<void(DString&)>& edit)
{
    DFilename s(text);
    edit(s);
    return Text(s);
}

// Widens by zero-extending each byte. The unsigned char cast keeps bytes above 127 from
// sign-extending into large wchar_t values.
std::wstring Wide(const char* ascii)
{
    std::wstring out;
    for (const char* p = ascii; *p; ++p)
        out += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return out;
}

// Keeps only the low byte of each unit, which is exact for the ASCII texts compared here.
std::string Narrow(const DWString& s)
{
    std::string out;
    for (ptrdiff_t i = 0; i < s.length(); ++i)
        out += static_cast<char>(s[i]);
    return out;
}

TEST(PathClassification, Table)
{
    // The rows set out these rules. A drive path needs a letter, a colon and a separator, so "C:"
    // and "C:name" count as relative. A UNC path needs exactly two leading backslashes, a server
    // and a further backslash. A URL needs only letters, possibly none, before "://". Rooted texts
    // such as "\\x" are neither drive paths nor relative.
    struct Case {
        const char* text;
        bool drive, unc, url, relative;
    } cases[] = {
        {"C:\\x", true, false, false, false},
        {"c:/x", true, false, false, false},
        {"C:\\", true, false, false, false},
        {"C:", false, false, false, true},
        {"C:name", false, false, false, true},
        {"1:\\x", false, false, false, true},
        {"\\\\srv\\share", false, true, false, false},
        {"\\\\srv\\", false, true, false, false},
        {"\\\\srv", false, false, false, false},
        {"\\\\\\x\\y", false, false, false, false},
        {"//srv/share", false, false, false, false},
        {"\\x", false, false, false, false},
        {"/x", false, false, false, false},
        {"http://x", false, false, true, false},
        {"://x", false, false, true, false},
        {"ftp://x", false, false, true, false},
        {"ht1p://x", false, false, false, true},
        {"http:/x", false, false, false, true},
        {"", false, false, false, true},
        {"..", false, false, false, true},
        {"a\\b", false, false, false, true},
    };
    // Each row must give the same answer from the char and wchar_t overloads and from
    // DString::isUrl.
    for (const Case& c : cases) {
        const std::wstring w = Wide(c.text);
        EXPECT_EQ(IsDrivePath(c.text), c.drive) << c.text;
        EXPECT_EQ(IsUncPath(c.text), c.unc) << c.text;
        EXPECT_EQ(IsUrl(c.text), c.url) << c.text;
        EXPECT_EQ(IsRelativePath(c.text), c.relative) << c.text;
        EXPECT_EQ(IsDrivePath(w.c_str()), c.drive) << c.text;
        EXPECT_EQ(IsUncPath(w.c_str()), c.unc) << c.text;
        EXPECT_EQ(IsUrl(w.c_str()), c.url) << c.text;
        EXPECT_EQ(IsRelativePath(w.c_str()), c.relative) << c.text;
        EXPECT_EQ(DString(c.text).isUrl(), c.url) << c.text;
    }
    // Units above 127 are no letters and no colon for the UTF-16 forms.
    const wchar_t fullWidthColon[] = {L'h', 0xFF1A, L'/', L'/', L'x', 0};
    // 0x100 + 'h' has the same low byte as 'h', so a check that looked only at the low byte would
    // see a URL scheme here.
    const wchar_t letterPlusColon[] = {static_cast<wchar_t>(0x100 + L'h'), L':', L'/', L'/', 0};
    EXPECT_FALSE(IsUrl(fullWidthColon));
    EXPECT_FALSE(IsUrl(letterPlusColon));
    // A null path is not a drive path but counts as relative. IsDot and IsDotDot match only the
    // exact texts and reject null.
    EXPECT_FALSE(IsDrivePath(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(IsRelativePath(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(IsDot(".") && !IsDot("..") && !IsDot("") && !IsDot(nullptr));
    EXPECT_TRUE(IsDotDot("..") && !IsDotDot(".") && !IsDotDot("...") && !IsDotDot(nullptr));
}

TEST(PathParts, Table)
{
    struct Case {
        const char* text;
        const char* root;
        const char* rootNoSeparator;
        const char* folder;
        const char* fileName;
    } cases[] = {
        {"C:\\a\\b.txt", "C:\\", "C:", "C:\\a", "b.txt"},
        {"C:\\name", "C:\\", "C:", "C:", "name"},
        {"C:/a/", "C:/", "C:", "C:/a", ""},
        {"C:", "C:\\", "C:", "", "C:"},
        {"\\\\server\\share\\x\\y", "\\\\server\\share", "\\\\server\\share", "\\\\server\\share\\x", "y"},
        {"\\\\server\\share/x", "\\\\server\\share", "\\\\server\\share", "\\\\server\\share", "x"},
        {"\\\\server\\share", "\\\\server\\share", "\\\\server\\share", "\\\\server", "share"},
        {"\\x", "\\", "\\", "\\", "x"},
        {"/", "/", "/", "/", ""},
        {"\\", "\\", "\\", "\\", ""},
        {"\\\\", "\\", "\\", "\\", ""},
        {"http://host", "", "", "http://", "host"},
        {"http://host/a", "", "", "http://host", "a"},
        {"name", "", "", "", "name"},
        {"..", "", "", "", ".."},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        const DFilename path(c.text);
        // Outputs start as "old", so each row also proves the getters overwrite them, and clear
        // them when the part is empty. A drive root gains a separator even from "C:", a UNC root
        // is the server and share with no trailing separator, and a URL has no root while its
        // folder keeps the "//".
        DString root("old"), rootNoSeparator("old"), folder("old"), name("old");
        path.getRoot(root);
        path.getRootNoSeparator(rootNoSeparator);
        path.getFolder(folder);
        path.getFileName(name);
        EXPECT_EQ(Text(root), c.root) << c.text;
        EXPECT_EQ(Text(rootNoSeparator), c.rootNoSeparator) << c.text;
        EXPECT_EQ(Text(folder), c.folder) << c.text;
        EXPECT_EQ(Text(name), c.fileName) << c.text;
        // splitPath must give the same folder and name as the separate getters, written into the
        // same outputs.
        path.splitPath(folder, name);
        EXPECT_EQ(Text(folder), c.folder) << c.text;
        EXPECT_EQ(Text(name), c.fileName) << c.text;
    }
}

TEST(PathParts, OutputIntoTheStringItself)
{
    // Each getter may write into the string it reads from. The "C:" row shows the separator is
    // still added in that case.
    EXPECT_EQ(Edited("C:\\a\\b.txt", [](DString& s) { s.getFileName(s); }), "b.txt");
    EXPECT_EQ(Edited("C:\\a\\b.txt", [](DString& s) { s.getFolder(s); }), "C:\\a");
    EXPECT_EQ(Edited("\\\\srv\\share\\x", [](DString& s) { s.getRoot(s); }), "\\\\srv\\share");
    EXPECT_EQ(Edited("C:", [](DString& s) { s.getRoot(s); }), "C:\\");
    EXPECT_EQ(Edited("a\\b.txt", [](DString& s) { s.getExtension(s); }), "txt");
    DFilename path("C:\\a\\b.txt");
    DString folder;
    // splitPath may also use its source as the name output, while the folder is written elsewhere.
    path.splitPath(folder, path);
    EXPECT_EQ(Text(folder), "C:\\a");
    EXPECT_EQ(Text(path), "b.txt");
}

TEST(PathParts, StripDirectoryAndRemoveLastComponent)
{
    // In every row, stripDirectory returns the length of the name left after the last separator.
    // It returns -1 when there is no separator and then leaves the text as is; a drive colon alone
    // does not count as one. removeLastComponent returns the offset of the last separator and cuts
    // the text there, but a drive root keeps its separator: "C:\\name" gives 2 and "C:\\", while
    // "\\x" gives 0 and an empty text.
    struct Case {
        const char* text;
        int64 stripResult;
        const char* stripped;
        int64 removeResult;
        const char* removed;
    } cases[] = {
        {"C:\\a\\b", 1, "b", 4, "C:\\a"},
        {"C:\\name", 4, "name", 2, "C:\\"},
        {"C:\\", 0, "", 2, "C:\\"},
        {"C:", -1, "C:", -1, "C:"},
        {"\\x", 1, "x", 0, ""},
        {"\\", 0, "", 0, ""},
        {"\\\\", 0, "", 1, "\\"},
        {"a/b/", 0, "", 3, "a/b"},
        {"name", -1, "name", -1, "name"},
        {"..", -1, "..", -1, ".."},
        {"", 0, "", 0, ""},
    };
    for (const Case& c : cases) {
        DFilename a(c.text), b(c.text);
        EXPECT_EQ(a.stripDirectory(), c.stripResult) << c.text;
        EXPECT_EQ(Text(a), c.stripped) << c.text;
        EXPECT_EQ(b.removeLastComponent(), c.removeResult) << c.text;
        EXPECT_EQ(Text(b), c.removed) << c.text;
    }
}

TEST(PathParts, FindFileNamePartAndSeparators)
{
    // With lastCharCounts false, the final character is left out of the search: "dir\\" then
    // yields the start of "dir", and a one-character text yields null. With true, a trailing
    // separator makes the result point at the empty name after it (offset 4).
    struct Case {
        const char* path;
        bool lastCharCounts;
        int offset; // -1: null
    } cases[] = {
        {"a\\b", true, 2},  {"a\\b", false, 2}, {"dir\\", true, 4}, {"dir\\", false, 0},
        {"a/b\\", false, 2}, {"name", true, 0}, {"\\", true, 1},    {"\\", false, -1},
        {"x", false, -1},    {"x", true, 0},    {"", true, -1},     {"", false, -1},
    };
    for (const Case& c : cases) {
        const char* found = FindFileNamePart(c.path, c.lastCharCounts);
        if (c.offset < 0)
            EXPECT_EQ(found, nullptr) << c.path;
        else
            EXPECT_EQ(found, c.path + c.offset) << c.path;
    }
    EXPECT_EQ(FindFileNamePart(nullptr, true), nullptr);
    // separatorChar returns whichever separator appears first and falls back to a backslash.
    // hasSeparator does not count a colon.
    EXPECT_EQ(DString("a/b\\c").separatorChar(), '/');
    EXPECT_EQ(DString("a\\b/c").separatorChar(), '\\');
    EXPECT_EQ(DString("abc").separatorChar(), '\\');
    EXPECT_TRUE(DString("a/b").hasSeparator());
    EXPECT_FALSE(DString("a:b").hasSeparator());
}

TEST(PathExtensions, GetAndHas)
{
    // The extension is the text after the last dot that follows the last separator. The rows show
    // an 11-character extension is accepted and a 12-character one is not, and a space or a URL
    // query leaves no extension. hasExtension with the row's own extension must hold, so an empty
    // argument means the name has none.
    struct Case {
        const char* text;
        const char* extension;
    } cases[] = {
        {"archive.tar.gz", "gz"},
        {"name.", ""},
        {"name", ""},
        {"a.bcdefghijklm", ""},    // the '.' lies 13 characters before the end
        {"a.bcdefghijkl", "bcdefghijkl"},
        {"a\\b.c\\file", ""},
        {"b.c/file", ""},
        {"x.y z", ""},
        {"http://h/a.php?x=y", ""},
        {"C:.txt", "txt"},
        {".profile", "profile"},
        {"", ""},
    };
    for (const Case& c : cases) {
        DString ext("old");
        DString(c.text).getExtension(ext);
        EXPECT_EQ(Text(ext), c.extension) << c.text;
        EXPECT_TRUE(DString(c.text).hasExtension(c.extension)) << c.text;

        // The DWString forms must match the narrow results row for row.
        DWString wideExt(L"old");
        DWString(Wide(c.text).c_str()).getExtension(wideExt);
        EXPECT_EQ(Narrow(wideExt), c.extension) << c.text;
        EXPECT_TRUE(DWString(Wide(c.text).c_str()).hasExtension(Wide(c.extension).c_str())) << c.text;
    }
    // hasExtension ignores case and one leading dot but not two, and needs the whole extension to
    // match. A null argument asks for no extension.
    EXPECT_TRUE(DString("a.TXT").hasExtension(".txt"));
    EXPECT_TRUE(DString("a.TXT").hasExtension("txt"));
    EXPECT_FALSE(DString("a.TXT").hasExtension("..txt"));
    EXPECT_FALSE(DString("a.txt").hasExtension("tx"));
    EXPECT_FALSE(DString("a.txt").hasExtension(nullptr));
    EXPECT_TRUE(DString("a").hasExtension(nullptr));
    EXPECT_TRUE(DWString(L"a.TXT").hasExtension(L".txt"));
    EXPECT_FALSE(DWString(L"a.txt").hasExtension(L"txtx"));
}

TEST(PathExtensions, NameHasExtensionAndSameExtension)
{
    // NameHasExtension needs a dot with text before it, so "pdf" and "xpdf" fail, and it accepts
    // an extension longer than getExtension would report. SameExtension ignores case and one
    // leading dot, and treats null as equal to ".".
    EXPECT_TRUE(NameHasExtension("report.PDF", "pdf"));
    EXPECT_TRUE(NameHasExtension("a.very-long-extension", ".very-long-extension"));
    EXPECT_FALSE(NameHasExtension("pdf", "pdf"));
    EXPECT_FALSE(NameHasExtension("xpdf", "pdf"));
    EXPECT_FALSE(NameHasExtension("", "x"));
    EXPECT_FALSE(NameHasExtension(nullptr, "x"));
    EXPECT_TRUE(NameHasExtension("a.", nullptr));
    EXPECT_TRUE(SameExtension(".TXT", "txt"));
    EXPECT_TRUE(SameExtension(nullptr, "."));
    EXPECT_FALSE(SameExtension("..txt", "txt"));
    EXPECT_FALSE(SameExtension("txt", "tx"));
}

TEST(PathExtensions, SetAppendInsert)
{
    // setExtension takes the extension with or without its dot, replaces an existing one, removes
    // it when given an empty or null text, and leaves an empty string empty. In the "a.tar.gz"
    // row, s.str() + 6 points at "gz" inside the string itself, so the text must come out
    // unchanged. insertBeforeExtension drops a bare trailing dot and accepts the whole string as
    // its own argument.
    struct Case {
        const char* text;
        std::function<void(DString&)> edit;
        const char* expected;
    } cases[] = {
        {"readme", [](DString& s) { s.setExtension("txt"); }, "readme.txt"},
        {"readme", [](DString& s) { s.setExtension(".txt"); }, "readme.txt"},
        {"readme.md", [](DString& s) { s.setExtension("txt"); }, "readme.txt"},
        {"readme.md", [](DString& s) { s.setExtension(""); }, "readme"},
        {"readme.md", [](DString& s) { s.setExtension(nullptr); }, "readme"},
        {"readme", [](DString& s) { s.setExtension(""); }, "readme"},
        {"", [](DString& s) { s.setExtension("txt"); }, ""},
        {"a.b\\c", [](DString& s) { s.setExtension("x"); }, "a.b\\c.x"},
        {"a.tar.gz", [](DString& s) { s.setExtension(s.str() + 6); }, "a.tar.gz"},
        {"name", [](DString& s) { s.appendExtension("txt"); }, "name.txt"},
        {"name", [](DString& s) { s.appendExtension(".txt"); }, "name.txt"},
        {"name.txt", [](DString& s) { s.insertBeforeExtension("_1", nullptr); }, "name_1.txt"},
        {"name.txt", [](DString& s) { s.insertBeforeExtension("_", "2"); }, "name_2.txt"},
        {"name", [](DString& s) { s.insertBeforeExtension("_1", nullptr); }, "name_1"},
        {"name.", [](DString& s) { s.insertBeforeExtension("_1", nullptr); }, "name_1"},
        {"name.txt", [](DString& s) { s.insertBeforeExtension(s.str(), nullptr); }, "namename.txt.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Edited(c.text, c.edit), c.expected) << c.text;

    // appendExtension always adds, even after an existing extension, whether or not the dot is
    // given.
    DWString w(L"name");
    w.appendExtension(L"pdf");
    EXPECT_EQ(Narrow(w), "name.pdf");
    w.appendExtension(L".bak");
    EXPECT_EQ(Narrow(w), "name.pdf.bak");
}

TEST(PathJoining, AppendPath)
{
    // appendPath adds the separator the text already uses, or a slash for a URL, and never doubles
    // one at the join. An empty base gives just the name, while an empty or null name still adds a
    // backslash to a non-empty base.
    struct Case {
        const char* text;
        const char* name;
        const char* expected;
    } cases[] = {
        {"C:\\a", "b", "C:\\a\\b"},
        {"C:\\a\\", "b", "C:\\a\\b"},
        {"C:/a/", "b", "C:/a/b"},
        {"C:\\a", "\\b", "C:\\a\\b"},
        {"http://host/a", "b", "http://host/a/b"},
        {"http://host", "b", "http://host/b"},
        {"\\\\srv\\share", "b", "\\\\srv\\share\\b"},
        {"a", "b", "a\\b"},
        {"", "b", "b"},
        {"a", "", "a\\"},
        {"a", nullptr, "a\\"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Edited(c.text, [&](DString& s) { s.appendPath(c.name); }), c.expected) << c.text;
        DWString w(Wide(c.text).c_str());
        // A null name is passed as null to the wide form instead of being widened.
        w.appendPath(c.name ? Wide(c.name).c_str() : nullptr);
        EXPECT_EQ(Narrow(w), c.expected) << c.text;
    }
    // A name taken from the string itself, while the string grows past its block.
    DFilename self("C:\\a-component-long-enough-to-matter");
    std::string model = Text(self);
    // Each round appends the text from offset 3, just past "C:\\", read from the string's own
    // buffer while the append makes that string longer; model does the same with std::string.
    for (int i = 0; i < 6; ++i) {
        self.appendPath(self.str() + 3);
        model += "\\" + model.substr(3);
    }
    EXPECT_EQ(Text(self), model);
    // convertSlashes turns every separator into the given character and leaves a text without
    // separators as is.
    EXPECT_EQ(Edited("a", [](DString& s) { s.convertSlashes('/'); }), "a");
    EXPECT_EQ(Edited("a\\b/c", [](DString& s) { s.convertSlashes('/'); }), "a/b/c");
}

TEST(PathNormalForm, Table)
{
    // normalizePath turns separators into backslashes, collapses repeated ones and resolves "."
    // and "..". With keepTrailing, a trailing separator stays as written ("C:\\a\\c/"). A ".."
    // beyond the start of a relative path is dropped, so "a\\..\\..\\b" gives "b", and "." alone
    // gives an empty text. The forward-slash UNC row is normalized as a share here, although
    // IsUncPath rejects that form.
    struct Case {
        const char* text;
        bool keepTrailing;
        const char* expected;
    } cases[] = {
        {"C:/a/./b/../c/", true, "C:\\a\\c/"},
        {"C:/a/./b/../c/", false, "C:\\a\\c"},
        {"\\\\server\\share\\x\\..\\y", false, "\\\\server\\share\\y"},
        {"C:\\a\\\\b", false, "C:\\a\\b"},
        {"a\\..\\..\\b", false, "b"},
        {"a\\..\\b", false, "b"},
        {"..\\x", false, "x"},
        {"\\a\\b\\..", false, "\\a"},
        // ".." stops at the root.
        {"C:\\..\\x", false, "C:\\x"},
        {"\\..\\x", false, "\\x"},
        {"\\\\server\\share\\..\\y", false, "\\\\server\\share\\y"},
        {"//server/share/../y", false, "\\\\server\\share\\y"},
        {"C:", false, "C:"},
        {"C:\\", true, "C:\\"},
        {"\\", false, "\\"},
        {"\\", true, "\\"},
        {"\\\\", false, "\\"},
        {".", false, ""},
        {"..", true, ""},
        {"./", true, "/"},
        {"", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Edited(c.text, [&](DString& s) { s.normalizePath(c.keepTrailing); }), c.expected) << c.text;
}

TEST(PathNormalForm, Components)
{
    // The drive counts as an item and sets hasRootItem, not rooted. The empty item from "//" and
    // the trailing separator add nothing, which leaves three items.
    const DPathComponents drive("C:/a//b\\");
    EXPECT_FALSE(drive.rooted);
    EXPECT_TRUE(drive.hasRootItem);
    ASSERT_EQ(drive.count(), 3);
    EXPECT_STREQ(drive.item(0), "C:");
    EXPECT_STREQ(drive.item(2), "b");
    const DPathComponents rooted("\\a");
    EXPECT_TRUE(rooted.rooted);
    EXPECT_FALSE(rooted.hasRootItem);
    EXPECT_EQ(rooted.count(), 1);
    const DPathComponents relative("a\\b");
    EXPECT_FALSE(relative.rooted || relative.hasRootItem);
    EXPECT_EQ(relative.count(), 2);
    // A null text has no items, and an out-of-range index yields an empty text rather than null.
    const DPathComponents none(nullptr);
    EXPECT_EQ(none.count(), 0);
    EXPECT_STREQ(none.item(0), "");
}

TEST(PathAbsoluteAndRelative, MakeAbsolutePath)
{
    // A relative text is joined to the base, whether or not the base ends in a separator, and then
    // normalized. Absolute, rooted and URL texts stay as they are. A lone ".." is appended
    // literally, unlike "..\\x". An empty or null base only drops the leading "..\\".
    struct Case {
        const char* base;
        const char* text;
        const char* expected;
    } cases[] = {
        {"C:\\base\\dir\\", "..\\x", "C:\\base\\x"},
        {"C:\\base\\dir\\", ".", "C:\\base\\dir"},
        {"C:\\base\\dir", "x\\y", "C:\\base\\dir\\x\\y"},
        {"C:\\base\\dir", "../../x", "C:\\x"},
        {"C:\\base\\dir", "..", "C:\\base\\dir\\.."},
        {"C:\\base\\dir", "", "C:\\base\\dir"},
        {"C:\\base", "D:\\x", "D:\\x"},
        {"C:\\base", "\\x", "\\x"},
        {"C:\\base", "http://h/x", "http://h/x"},
        // "..\" climbs no higher than the base's root.
        {"C:\\", "..\\..\\x", "C:\\x"},
        {"C:\\a", "..\\..\\..\\x", "C:\\x"},
        {"\\\\srv\\share\\a", "..\\..\\..\\x", "\\\\srv\\share\\x"},
        {"\\a", "..\\..\\x", "\\x"},
        {"a\\b", "..\\..\\..\\x", "x"},
        {"", "x", "x"},
        {nullptr, "..\\x", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Edited(c.text, [&](DString& s) { s.makeAbsolutePath(c.base); }), c.expected)
            << (c.base ? c.base : "(null)") << " + " << c.text;

    DFilename path("x");
    // The output and the relative text may be the same object.
    path.resolveRelativePath("C:\\b", path);
    EXPECT_EQ(Text(path), "C:\\b\\x");
    DFilename base("C:\\b\\c");
    // The base may point into the string being resolved; an absolute text stays unchanged.
    base.makeAbsolutePath(base.str());
    EXPECT_EQ(Text(base), "C:\\b\\c");
}

TEST(PathAbsoluteAndRelative, MakeRelativePath)
{
    // Drive or share and the components are compared ignoring case and slash direction. The same
    // folder gives ".", and its parent gives "..\\" with a trailing separator. Texts on another
    // drive or share, relative texts and URLs come back unchanged, as does a rooted text when the
    // base is relative.
    struct Case {
        const char* base;
        const char* text;
        const char* expected;
    } cases[] = {
        {"C:\\a\\b", "C:\\a\\c\\d", "..\\c\\d"},
        {"C:\\a\\b", "C:\\a\\b", "."},
        {"C:\\a\\b", "C:\\a", "..\\"},
        {"C:\\a\\b", "c:/A/B/x.txt", "x.txt"},
        {"C:\\a\\b\\", "C:\\a\\b\\x", "x"},
        {"C:\\a\\b", "D:\\x", "D:\\x"},
        {"C:\\a\\b", "x\\y", "x\\y"},
        {"C:\\a\\b", "http://h/a", "http://h/a"},
        {"\\", "\\x\\y", "x\\y"},
        {"\\a", "\\a\\y", "y"},
        {"\\\\srv\\share\\a", "\\\\SRV\\share\\b", "..\\b"},
        {"\\\\srv\\share\\a", "\\\\srv\\other\\b", "\\\\srv\\other\\b"},
        {"a", "\\a\\b", "\\a\\b"},
        {"C:\\a", "\\", "\\"},
        {"", "C:\\a", "C:\\a"},
        {nullptr, "C:\\a", "C:\\a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Edited(c.text, [&](DString& s) { s.makeRelativePath(c.base); }), c.expected)
            << (c.base ? c.base : "(null)") << " + " << c.text;
}

TEST(PathFileNames, MakeValidFileName)
{
    // Forbidden characters become "_", some punctuation becomes a lookalike, reserved device names
    // gain a leading "_", and tabs become "_". Runs of spaces shrink to one, and leading and
    // trailing spaces and trailing dots are removed. A name of only dots becomes "_", a name of
    // only spaces stays, and UTF-8 bytes pass through.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"a:b?c", "a_b_c"},
        {"con.txt", "_con.txt"},
        {"LPT1", "_LPT1"},
        {"...", "_"},
        {"a\\b/c*d|e", "a_b_c_d_e"},
        {"{x}<y>\"z\"^", "[x][y]'z'-"},
        {"  a \t\t b  ", "a __ b"},
        {"a   b", "a b"},
        {"name. . .", "name"},
        {"tab\there", "tab_here"},
        {"\xC3\xA9t\xC3\xA9.txt", "\xC3\xA9t\xC3\xA9.txt"},
        {"console", "console"},
        {"   ", "   "},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Edited(c.text, [](DString& s) { s.makeValidFileName(); }), c.expected) << c.text;
        // A DWString built from the same UTF-8 text must sanitize to the same result.
        DWString w(c.text);
        w.makeValidFileName();
        EXPECT_EQ(Narrow(w), Narrow(DWString(c.expected))) << c.text;
    }
    // Units beyond the ASCII range and surrogate pairs survive the round trip through UTF-8.
    const wchar_t units[] = {0xD83D, 0xDE00, L':', 0x00E9, L'.', 0};
    const wchar_t expected[] = {0xD83D, 0xDE00, L'_', 0x00E9, 0};
    // The pair is kept, ':' becomes '_' and the trailing '.' is dropped.
    DWString w(units);
    w.makeValidFileName();
    EXPECT_EQ(std::wstring(w.str()), std::wstring(expected));
}

TEST(PathFileNames, ReservedDeviceNames)
{
    // The part before the first dot is compared, ignoring case, with device names such as CON,
    // PRN, AUX, NUL, COM9 and LPT1. COM0 and COM10 are not reserved, and neither are longer names
    // or names with non-ASCII bytes appended.
    struct Case {
        const char* name;
        bool reserved;
    } cases[] = {
        {"lpt1", true},      {"AUX.txt", true},  {"com9.tar.gz", true}, {"CON", true},
        {"nul.", true},      {"Prn.x", true},    {"CONX", false},       {"COM0", false},
        {"OM1", false},      {"PT1", false},     {"CONX.txt", false},   {"CO", false},
        {"COM10", false},    {"con.", true},     {"", false},           {"AUX\xC3\xA9", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsReservedDeviceName(c.name), c.reserved) << c.name;
    EXPECT_FALSE(IsReservedDeviceName(nullptr));
}

// Every operation on short and odd texts: the results are checked above; here the sanitizer
// build watches every read and write.
TEST(PathEdgeInputs, ShortAndOddTexts)
{
    // These inputs sit at the edges the parsers check: lone separators, bare drives, partial UNC
    // and URL prefixes and lone dots.
    const char* texts[] = {"", "\\", "/", "C:", "c:\\", "\\\\", "\\\\\\", "\\\\a", "\\\\a\\", "..", ".", ":",
                           "://", "a:", ".\\", "..\\", "x.", "http://", "\\\\a\\b\\"};
    for (const char* text : texts) {
        DString out;
        const DFilename path(text);
        path.getRoot(out);
        path.getRootNoSeparator(out);
        path.getFolder(out);
        path.getFileName(out);
        path.getExtension(out);
        path.hasExtension("x");
        path.separatorChar();
        FindFileNamePart(text, true);
        FindFileNamePart(text, false);
        IsReservedDeviceName(text);
        // Results are discarded, but Text still checks that each edited string stays terminated.
        const std::function<void(DString&)> edits[] = {
            [](DString& s) { s.stripDirectory(); },
            [](DString& s) { s.removeLastComponent(); },
            [](DString& s) { s.setExtension("y"); },
            [](DString& s) { s.insertBeforeExtension("_", "1"); },
            [](DString& s) { s.appendPath(""); },
            [](DString& s) { s.normalizePath(true); },
            [](DString& s) { s.normalizePath(false); },
            [](DString& s) { s.makeAbsolutePath("C:\\"); },
            [](DString& s) { s.makeAbsolutePath("\\"); },
            [](DString& s) { s.makeRelativePath("C:\\a"); },
            [](DString& s) { s.makeRelativePath("\\"); },
            [](DString& s) { s.makeValidFileName(); },
        };
        for (const auto& edit : edits) {
            DFilename s(text);
            edit(s);
            Text(s);
            // Every text is also resolved and made relative against every text in the list as the
            // base.
            for (const char* base : texts) {
                DFilename t(text);
                t.makeAbsolutePath(base);
                t.makeRelativePath(base);
                Text(t);
            }
        }
    }
    // A double backslash normalizes to one even with keepTrailing, and a lone ".." is appended
    // literally to a drive root.
    EXPECT_EQ(Edited("\\\\", [](DString& s) { s.normalizePath(true); }), "\\");
    EXPECT_EQ(Edited("..", [](DString& s) { s.makeAbsolutePath("C:\\"); }), "C:\\..");
}

TEST(PathSystemFolders, TemporaryAndCurrentFolder)
{
    DString folder;
    // With a null name, the temp folder comes back ending in a separator. A blank name gives the
    // same folder, and any other name is appended directly.
    GetTempFilePath(folder, nullptr);
    EXPECT_FALSE(folder.isBlank());
    EXPECT_TRUE(IsPathSeparator(folder.lastChar())) << folder.str();
    DString same;
    GetTempFilePath(same, " \t");
    EXPECT_EQ(Text(same), Text(folder));
    DString file;
    GetTempFilePath(file, "x.tmp");
    EXPECT_EQ(Text(file), Text(folder) + "x.tmp");

    DString current;
    // The current folder must be absolute in the IsRelativePath sense.
    GetCurrentFolder(current);
    EXPECT_FALSE(current.isEmpty());
    EXPECT_FALSE(IsRelativePath(current.str())) << current.str();

    // A path that does not exist has no short form: the text stays.
    DFilename missing(folder.str());
    missing.appendPath("no such folder 7f3a\\no such file.txt");
    const std::string before = Text(missing);
    missing.toShortPath();
    EXPECT_EQ(Text(missing), before);
#ifdef _WIN32
    // On Windows, the temp folder is a drive or UNC path.
    EXPECT_TRUE(IsDrivePath(folder.str()) || IsUncPath(folder.str())) << folder.str();
#endif
}

TEST(PathTypes, FilenameConstruction)
{
    // A default DFilename is empty with room for at least 127 characters, and a null pointer
    // builds an empty one.
    const DFilename empty;
    EXPECT_EQ(empty.length(), 0);
    EXPECT_GE(empty.maxLength(), 127);
    const DFilename fromNull(static_cast<const char*>(nullptr));
    EXPECT_EQ(Text(fromNull), "");
    DFilename a("C:\\x");
    // Copies are independent: assigning c to a later leaves b's text unchanged.
    const DFilename b(a);
    const DFilename c(DString("y"));
    a = c;
    EXPECT_EQ(Text(a), "y");
    EXPECT_EQ(Text(b), "C:\\x");
    // Utilities::Filename takes assignment from a C string and has the same path members.
    Utilities::Filename module;
    module = "C:\\m";
    module.appendPath("lib.dll");
    EXPECT_EQ(Text(module), "C:\\m\\lib.dll");
}

} // namespace
