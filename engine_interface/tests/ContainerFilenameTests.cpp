/*
 * Tests CContainerFilename, which holds a nested container name such as
 * "C:\\a.zip>1f|b.zip>2|c.pdf" together with one start offset per level, each offset sitting just
 * after a '>'. Each level carries a hex id, an optional comma and hex sub id, and an entry name
 * after '|'. The tests check that every mutating call keeps the offsets on the text and that an
 * argument pointing into the object's own text acts like a separate copy. They also cover how
 * levels, the " -> " display form and the free helpers read and build names. The last test covers
 * FillDocumentDisplayTexts, which derives display texts from an EngineDocItem and publishes them
 * to the caller's pointer slots and buffers.
 */
#include "ContainerFilename.h"

#include "EngineDocItem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

// The base's string operations would change the text without its level offsets (a level read
// after truncate(3) of "C:\\a.zip>1f" read outside the text): they are not reachable.
template <class T, class = void>
struct CanTruncate : std::false_type {};
// Chosen only when truncate(3) is a valid call on a T lvalue; otherwise substitution fails and the
// false_type primary template applies.
template <class T>
struct CanTruncate<T, decltype(void(std::declval<T&>().truncate(3)))> : std::true_type {};
template <class T, class = void>
struct CanAssign : std::false_type {};
// The same detection for assigning a string literal.
template <class T>
struct CanAssign<T, decltype(void(std::declval<T&>() = "x"))> : std::true_type {};
// Fails the build if either base operation is reachable on CContainerFilename.
static_assert(!CanTruncate<CContainerFilename>::value && !CanAssign<CContainerFilename>::value,
              "the text changes only through the class");
// A public base would make this conversion possible, letting a caller bind a DString& and edit the
// text behind the offsets.
static_assert(!std::is_convertible<CContainerFilename&, DString&>::value, "the text changes only through the class");

// After every change through the class, each level offset follows a '>' of the text.
void ExpectLevelsOnTheText(const CContainerFilename& name)
{
    int levels = 0;
    // Each '>' in the text must match exactly one level, so the number of '>' characters is the
    // expected level count.
    for (int64 i = 0; i < name.length(); ++i)
        levels += name.str()[i] == '>';
    ASSERT_EQ(name.levelCount(), levels) << name.str();
    for (int i = 0; i < name.levelCount(); ++i) {
        const int64 start = name.levelStarts()[i];
        // start may equal length when '>' is the last character, as in a level with nothing after
        // it.
        ASSERT_TRUE(start >= 1 && start <= name.length() && name.str()[start - 1] == '>') << name.str();
    }
}

TEST(ContainerFilename, EveryChangeKeepsTheLevelsOnTheText)
{
    CContainerFilename name;
    name.setText("C:\\a.zip>1f|b.zip>2|c.pdf");
    ExpectLevelsOnTheText(name);
    name.removeLastLevel();
    ExpectLevelsOnTheText(name);
    name.replaceContainerPath("D:\\longer\\path\\a.zip");
    ExpectLevelsOnTheText(name);
    name.appendLevel(5, 6, "d.pdf");
    ExpectLevelsOnTheText(name);
    name.setFromDisplayName("x.zip -> y.pdf");
    ExpectLevelsOnTheText(name);
    CContainerFilename other;
    other.setText("C:\\a.zip>1f");
    // setText from another CContainerFilename takes its levels along with its text.
    name.setText(other);
    ExpectLevelsOnTheText(name);
    // A shorter text after longer ones catches offsets left over from the previous text.
    name.setText("short");
    ExpectLevelsOnTheText(name);
    EXPECT_STREQ(name.text().str(), "short");
}

TEST(ContainerFilename, AnArgumentInsideTheOwnTextActsAsACopyOfIt)
{
    // Each operation that takes a text; what it gives back is the text, or the display form.
    const struct {
        const char* operation;
        std::string (*apply)(CContainerFilename& name, const char* argument);
    } operations[] = {
        {"setText", [](CContainerFilename& name, const char* argument) {
             name.setText(argument);
             return std::string(name.str());
         }},
        {"appendLevel", [](CContainerFilename& name, const char* argument) {
             name.appendLevel(0, argument);
             return std::string(name.str());
         }},
        {"appendLevel with a second number", [](CContainerFilename& name, const char* argument) {
             name.appendLevel(0x1f, 2, argument);
             return std::string(name.str());
         }},
        {"setFromDisplayName", [](CContainerFilename& name, const char* argument) {
             name.setFromDisplayName(argument);
             return std::string(name.str());
         }},
        {"replaceContainerPath", [](CContainerFilename& name, const char* argument) {
             name.replaceContainerPath(argument);
             return std::string(name.str());
         }},
        {"getDisplayName", [](CContainerFilename& name, const char* argument) {
             DString out;
             name.getDisplayName(out, argument);
             return std::string(out.str());
         }},
    };
    // The last text fills the name's block, so that the first append moves it.
    const std::string texts[] = {"C:\\docs\\a.zip", "C:\\docs\\a.zip>1f|in.zip -> b.pdf",
                                 "C:\\" + std::string(116, 'd') + ">0|x.pdf"};
    for (const auto& operation : operations) {
        for (const std::string& text : texts) {
            // The argument is either the whole text or its second half, so it begins at the buffer
            // start or in the middle of it.
            for (const size_t from : {size_t{0}, text.size() / 2}) {
                CContainerFilename separate;
                separate.setText(text.c_str());
                const std::string argument = text.substr(from);
                // The reference result comes from a separate name given a copied argument, so
                // nothing aliases there.
                const std::string expected = operation.apply(separate, argument.c_str());

                CContainerFilename name;
                name.setText(text.c_str());
                // 3 + 116 + 8 = 127 characters plus the terminator fill a 128-byte block; the
                // assertion makes sure the first growth moves the buffer while the argument still
                // points into it.
                if (text.size() == 127) {
                    ASSERT_EQ(name.text().capacity(), 128);
                }
                // Passes a pointer into name's own text, which the operation may overwrite or
                // reallocate while it is still reading it.
                EXPECT_EQ(operation.apply(name, name.str() + from), expected)
                    << operation.operation << " of \"" << text << "\" from " << from;
                EXPECT_STREQ(name.str(), separate.str()) << operation.operation << " from " << from;
                ExpectLevelsOnTheText(name);
            }
        }
    }
}

TEST(ContainerFilename, LevelsOfAStoredName)
{
    CContainerFilename name;
    // Ids are hex: "1f" gives id 31, and "0,a" gives id 0 with sub id 10.
    name.setText("C:\\a.zip>1f|docs\\inner.zip>0,a|report.pdf");
    ASSERT_EQ(name.levelCount(), 2);
    int64 id = -1;
    int subId = -1;
    DString entry;
    // getLevel returns 0 on success and fills the entry, which runs from after '|' up to the next
    // '>' or the end.
    ASSERT_EQ(name.getLevel(0, id, &entry), 0);
    EXPECT_EQ(id, 31);
    EXPECT_STREQ(entry.str(), "docs\\inner.zip");
    ASSERT_EQ(name.getLevelEx(1, id, subId, &entry), 0);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(subId, 10);
    EXPECT_STREQ(entry.str(), "report.pdf");

    DString out;
    name.getContainerPath(out);
    EXPECT_STREQ(out.str(), "C:\\a.zip");
    name.getInnermostName(out);
    EXPECT_STREQ(out.str(), "report.pdf");
    // The display form joins the container path and the entries with " -> "; a non-null title
    // replaces only the innermost entry.
    name.getDisplayName(out, nullptr);
    EXPECT_STREQ(out.str(), "C:\\a.zip -> docs\\inner.zip -> report.pdf");
    name.getDisplayName(out, "Shown title");
    EXPECT_STREQ(out.str(), "C:\\a.zip -> docs\\inner.zip -> Shown title");
}

TEST(ContainerFilename, PlainPathsAndMissingLevels)
{
    CContainerFilename name;
    name.setText("C:\\plain\\file.pdf");
    EXPECT_EQ(name.levelCount(), 0);
    DString out;
    // With no levels the title is ignored and the path comes back unchanged.
    name.getDisplayName(out, "ignored");
    EXPECT_STREQ(out.str(), "C:\\plain\\file.pdf");
    name.getInnermostName(out);
    EXPECT_STREQ(out.str(), "");
    // Without a '>' there is no container path to replace, so the text stays.
    name.replaceContainerPath("D:\\other.zip");
    EXPECT_STREQ(name.str(), "C:\\plain\\file.pdf");

    // An empty id between '>' and '|' reads as 0.
    name.setText("C:\\a.zip>|x.pdf");
    int64 id = 7;
    DString entry("untouched");
    ASSERT_EQ(name.getLevel(0, id, &entry), 0);
    EXPECT_EQ(id, 0);
    // An index outside 0..levelCount-1 returns -1; afterwards id and entry still hold what the
    // successful call wrote.
    EXPECT_EQ(name.getLevel(1, id, &entry), -1);
    EXPECT_EQ(name.getLevel(-1, id, &entry), -1);
    EXPECT_EQ(id, 0);
    EXPECT_STREQ(entry.str(), "x.pdf");

    // A null text leaves the name empty.
    name.setText(static_cast<const char*>(nullptr));
    EXPECT_STREQ(name.str(), "");
}

TEST(ContainerFilename, BuildingAndCuttingLevels)
{
    CContainerFilename name;
    name.setText("C:\\a.zip");
    name.appendLevel(0x1f, "inner.zip");
    // appendLevel writes ids in lowercase hex without padding, and the sub id after a comma.
    name.appendLevel(0x123456789aLL, 3, "x.pdf");
    EXPECT_STREQ(name.str(), "C:\\a.zip>1f|inner.zip>123456789a,3|x.pdf");
    int64 id = 0;
    int subId = 0;
    ASSERT_EQ(name.getLevelEx(1, id, subId, nullptr), 0);
    EXPECT_EQ(id, 0x123456789aLL);
    EXPECT_EQ(subId, 3);
    // getLevel yields only the low 32 bits of the id: 0x123456789a comes back as 0x3456789a, while
    // getLevelEx gives all of it.
    ASSERT_EQ(name.getLevel(1, id, nullptr), 0);
    EXPECT_EQ(id, 0x3456789a);

    // removeLastLevel returns the number of levels left: 2 becomes 1, then 0, and with none left
    // it returns 0 and keeps the text.
    EXPECT_EQ(name.removeLastLevel(), 1);
    EXPECT_STREQ(name.str(), "C:\\a.zip>1f|inner.zip");
    // reindex rebuilds the offsets from the text and finds the same single level.
    name.reindex();
    EXPECT_EQ(name.levelCount(), 1);
    EXPECT_EQ(name.removeLastLevel(), 0);
    EXPECT_EQ(name.removeLastLevel(), 0);
    EXPECT_STREQ(name.str(), "C:\\a.zip");

    name.setText("C:\\a.zip>1f|x.pdf");
    // The part before the first '>' is swapped; the levels move with the text and stay counted.
    name.replaceContainerPath("E:\\moved\\a.zip");
    EXPECT_STREQ(name.str(), "E:\\moved\\a.zip>1f|x.pdf");
    EXPECT_EQ(name.levelCount(), 1);
}

TEST(ContainerFilename, DisplayFormsBack)
{
    CContainerFilename name;
    // Each " -> " becomes ">0|", so the entries read back as levels with id 0.
    name.setFromDisplayName("a.zip -> b.zip -> c.pdf");
    EXPECT_STREQ(name.str(), "a.zip>0|b.zip>0|c.pdf");
    EXPECT_EQ(name.levelCount(), 2);
    name.setFromDisplayName("a.zip -> b.pdf");
    EXPECT_STREQ(name.str(), "a.zip>0|b.pdf");
    // Without " -> " the text is kept as a plain path with no levels.
    name.setFromDisplayName("just a file.pdf");
    EXPECT_STREQ(name.str(), "just a file.pdf");
    EXPECT_EQ(name.levelCount(), 0);
}

TEST(ContainerFilename, FreeFunctions)
{
    // True for either the " -> " form or the '>' form; blank, null and plain texts are false, for
    // narrow and wide strings alike.
    EXPECT_FALSE(IsContainerName("   "));
    EXPECT_FALSE(IsContainerName(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(IsContainerName("a.zip -> b"));
    EXPECT_TRUE(IsContainerName("a.zip>0|b"));
    EXPECT_FALSE(IsContainerName("a.zip-b"));
    EXPECT_TRUE(IsContainerName(L"a.zip -> b"));
    EXPECT_FALSE(IsContainerName(L"a.zip"));

    DString out;
    // Returns true and the part before '>'; for a plain path it returns false and copies the whole
    // text.
    EXPECT_TRUE(ContainerPathOf(out, "C:\\a.zip>1|b.pdf"));
    EXPECT_STREQ(out.str(), "C:\\a.zip");
    EXPECT_FALSE(ContainerPathOf(out, "C:\\plain.pdf"));
    EXPECT_STREQ(out.str(), "C:\\plain.pdf");

    // Only valid %XX escapes of a URL are decoded; "%zz" and the cut-off "%4" stay as they are,
    // and a non-URL path is not touched.
    UnescapeIfUrl("http://host/a%20b%zz%4", out);
    EXPECT_STREQ(out.str(), "http://host/a b%zz%4");
    UnescapeIfUrl("C:\\a%20b", out);
    EXPECT_STREQ(out.str(), "C:\\a%20b");
}

TEST(DocumentDisplayTexts, FilledFromAFoundDocument)
{
    EngineDocItem item;
    // Zeroing the item clears every field the test does not set.
    std::memset(&item, 0, sizeof(item));
    item.fileName = "C:\\Docs\\report.pdf";
    item.title = "Annual report";
    item.secondText = "  second text  ";
    item.fileTypeId = kEngineTypePdf;
    item.furtherText = "http://host/report%20x.pdf";

    DocumentDisplayTexts texts;
    // Both flags are set, so the PDF item may show its title as its name.
    texts.titleForPdf = 1;
    texts.titleForHtml = 1;
    texts.shownTitle.text = "old";
    // itemName and fileName take the file name, shownName the item's display name, urlText the
    // unescaped further text, and shownTitle the trimmed title text, which replaces "old".
    FillDocumentDisplayTexts(texts, item);
    EXPECT_STREQ(texts.itemName.text.str(), "C:\\Docs\\report.pdf");
    EXPECT_STREQ(texts.fileName.text.str(), "C:\\Docs\\report.pdf");
    EXPECT_STREQ(texts.shownName.text.str(), item.displayName(true, true));
    EXPECT_STREQ(texts.urlText.text.str(), "http://host/report x.pdf");
    const char* title = item.titleText(true, true);
    DString trimmed(title ? title : "");
    trimmed.trim();
    EXPECT_STREQ(texts.shownTitle.text.str(), trimmed.str());

    // The copy carries the texts and the flags.
    DocumentDisplayTexts copy(texts);
    EXPECT_STREQ(copy.urlText.text.str(), texts.urlText.text.str());
    EXPECT_EQ(copy.titleForPdf, 1);

    // Each text reaches its caller's pointer slot and buffer, on filling and on emptying.
    char* slots[5] = {};
    // The buffers start full of 'x', so a missing terminator would show.
    char buffers[5][16];
    std::memset(buffers, 'x', sizeof(buffers));
    DocumentDisplayTexts published;
    DStringField* const fields[5] = {&published.urlText, &published.fileName, &published.shownName,
                                     &published.itemName, &published.shownTitle};
    for (int i = 0; i < 5; ++i) {
        fields[i]->pointerSlot = &slots[i];
        fields[i]->buffer = buffers[i];
        fields[i]->bufferSize = sizeof(buffers[i]);
    }
    FillDocumentDisplayTexts(published, item);
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(slots[i], nullptr) << i;
        EXPECT_STREQ(slots[i], fields[i]->text.str()) << i;
        // Each 16-byte buffer gets at most 15 characters and a terminator, and the text is cut
        // there.
        EXPECT_EQ(std::string(buffers[i]), std::string(fields[i]->text.str()).substr(0, 15)) << i;
    }

    item.fileName = nullptr;
    // With no file name every text is emptied, including those that held earlier values.
    FillDocumentDisplayTexts(texts, item);
    EXPECT_TRUE(texts.itemName.text.isEmpty());
    EXPECT_TRUE(texts.urlText.text.isEmpty());
    EXPECT_TRUE(texts.shownTitle.text.isEmpty());
    FillDocumentDisplayTexts(published, item);
    // Emptying reaches the caller too: each slot points at an empty string and each buffer starts
    // with a terminator.
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(slots[i], "") << i;
        EXPECT_STREQ(buffers[i], "") << i;
    }
}
