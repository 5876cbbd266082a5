/*
 * Tests EngineDocItem's choice of display name and title text, its file type name, and
 * EngineItemTable, which reaches its items through an order array. Type ids 227 and 226 are the
 * PDF and HTML types, and each has its own flag for showing the title as the name.
 */
#include "EngineDocItem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Zeroes every field first; secondText is fixed so that titleText results falling back to it stand
// out.
EngineDocItem Item(const char* fileName, const char* title, int typeId)
{
    EngineDocItem item;
    std::memset(&item, 0, sizeof(item));
    item.fileName = fileName;
    item.title = title;
    item.secondText = "second";
    item.fileTypeId = typeId;
    return item;
}

TEST(EngineDocItem, DisplayNameIsTheTitleOnlyWhereWantedAndUsable)
{
    const struct {
        const char* fileName;
        const char* title;
        int typeId;
        bool titleForPdf;
        bool titleForHtml;
        const char* expected;
    } rows[] = {
        {"c:\\docs\\b.pdf", "Annual report", 227, true, false, "Annual report"},
        {"c:\\docs\\b.pdf", "Annual report", 227, false, true, "b.pdf"},
        {"c:\\docs\\b.pdf", "C:\\DOCS\\B.PDF", 227, true, true, "b.pdf"},
        {"c:\\docs\\b.pdf", "  ", 227, true, true, "b.pdf"},
        {"c:\\web\\a.htm", "Home", 226, false, true, "Home"},
        {"c:\\web\\a.htm", "Home", 226, true, false, "a.htm"},
        {"c:\\docs\\c.doc", "Title", 209, true, true, "c.doc"},
        {"c:\\mail.pst>folder|message 4", "Mail", 212, true, true, "message 4"},
        {"c:\\a|b.txt", "T", 212, true, true, "a|b.txt"},
    };
    // The title is used only for a type whose flag is set, and not when it is blank or equal to
    // the file name, case aside. Otherwise the name is the part after the last backslash, or after
    // the last '|' when the name holds a '>' level.
    for (const auto& row : rows) {
        const EngineDocItem item = Item(row.fileName, row.title, row.typeId);
        EXPECT_STREQ(item.displayName(row.titleForPdf, row.titleForHtml), row.expected) << row.fileName;
    }
    // A null file name gives a null display name.
    EXPECT_EQ(Item(nullptr, nullptr, 227).displayName(true, true), nullptr);
}

TEST(EngineDocItem, TitleTextAndTypeName)
{
    // With the PDF or HTML flag off, the title comes back for that type; with the flag set, with
    // an empty title or with type 209, the second text comes back.
    EXPECT_STREQ(Item("b.pdf", "Annual report", 227).titleText(false, true), "Annual report");
    EXPECT_STREQ(Item("b.pdf", "Annual report", 227).titleText(true, true), "second");
    EXPECT_STREQ(Item("b.pdf", "", 227).titleText(false, false), "second");
    EXPECT_STREQ(Item("a.htm", "Home", 226).titleText(true, false), "Home");
    EXPECT_STREQ(Item("a.doc", "Title", 209).titleText(false, false), "second");

    // For type 212 the name decides: a '>' level gives "Database Record" and ".rtf" gives "RTF".
    EXPECT_STREQ(Item("c:\\db>table|row", "", 212).fileTypeName(), "Database Record");
    EXPECT_STREQ(Item("c:\\a.rtf", "", 212).fileTypeName(), "RTF");
    EXPECT_STREQ(Item("c:\\a.pdf", "", 227).fileTypeName(), "PDF");
}

TEST(EngineItemTable, ReadsItemsInTheirOrderAndStaysInBounds)
{
    EngineItemTable table(3);
    EXPECT_EQ(table.allocated, 3);
    // With used at zero, every index is out of range.
    EXPECT_EQ(table.at(0), nullptr); // nothing used yet
    table.used = 3;
    table.order[0] = 2;
    table.order[1] = 0;
    table.order[2] = 7; // a slot outside the items
    table.items[2].bytes[0] = 22;
    ASSERT_NE(table.at(0), nullptr);
    EXPECT_EQ(table.at(0)->bytes[0], 22);
    // at(i) returns &items[order[i]]; the order 2, 0, 7 gives items[2], items[0] and null, since
    // slot 7 lies past the three items.
    EXPECT_EQ(table.at(1), &table.items[0]);
    EXPECT_EQ(table.at(2), nullptr);
    EXPECT_EQ(table.at(-1), nullptr);
    EXPECT_EQ(table.at(3), nullptr);

    EngineItemTable copy(1);
    // copyFrom takes the source's size and used count into a new array of its own, so its items
    // differ from the source's.
    copy.copyFrom(table);
    EXPECT_EQ(copy.allocated, 3);
    EXPECT_EQ(copy.used, 3);
    ASSERT_NE(copy.at(0), nullptr);
    EXPECT_EQ(copy.at(0)->bytes[0], 22);
    EXPECT_NE(copy.items, table.items);

    table.resize(1); // the used count stays, but no item beyond the table is reached
    EXPECT_EQ(table.used, 3);
    EXPECT_EQ(table.items[0].bytes[0], 0);
    // After resize(1) the one item is cleared and at(0) reaches it, while at(1) gives null even
    // though used still says 3.
    EXPECT_EQ(table.at(0), &table.items[0]);
    EXPECT_EQ(table.at(1), nullptr);
    // resetUsed sets used back to zero, so every index is out of range again.
    table.resetUsed();
    EXPECT_EQ(table.at(0), nullptr);
}

} // namespace
