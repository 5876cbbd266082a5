/*
 * Checks DStringField, which republishes its text to a caller's char* slot and to a bounded char
 * copy on each change. Also checks DStringListField, which splits a text into a DStringList and
 * points its slot at the list's text block.
 */
#include "DStringField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DStringField, EveryChangeReachesTheSlotAndABoundedCopy)
{
    char* slot = nullptr;
    char copy[6] = "xxxxx";
    DStringField field(&slot, copy, sizeof copy);
    ASSERT_NE(slot, nullptr);
    EXPECT_STREQ(slot, "");
    EXPECT_STREQ(copy, "");
    field.set("longer than the copy");
    EXPECT_STREQ(slot, "longer than the copy");
    // The copy holds sizeof copy minus one bytes, here 5, plus a terminator.
    EXPECT_STREQ(copy, "longe");
    field.set(nullptr);
    EXPECT_STREQ(slot, "");
}

TEST(DStringField, ABufferThatIsTheTextsOwnIsNotCopiedOnto)
{
    DStringField field;
    field.set("kept");
    // Pointing the copy at the text's own data shows that publish leaves the text whole instead of
    // cutting it to one byte.
    field.buffer = field.text.data();
    field.bufferSize = 2;
    field.publish();
    EXPECT_STREQ(field.text.str(), "kept");
}

std::vector<std::string> Items(const DStringList& list)
{
    std::vector<std::string> items;
    for (int i = 0; i < list.count(); ++i)
        items.emplace_back(list.item(i));
    return items;
}

// Pieces are split at commas, semicolons and white space, and double quotes keep a space inside
// one piece. Empty pieces are dropped. Each call replaces the earlier list, including the "old"
// item.
TEST(DStringListField, TextsBecomeListsOfPieces)
{
    const struct {
        const char* text;
        std::vector<std::string> items;
    } cases[] = {
        {nullptr, {}},
        {"", {}},
        {" \t\r\n ", {}},
        {"a, b;\"c d\"", {"a", "b", "c d"}},
        {"one\ntwo\r\nthree\tfour", {"one", "two", "three", "four"}},
        {",,a;;b,", {"a", "b"}},
    };
    for (const auto& c : cases) {
        const char* slot = nullptr;
        DStringListField field(&slot);
        field.list.append("old");
        field.setFromText(c.text);
        EXPECT_EQ(Items(field.list), c.items) << (c.text ? c.text : "(null)");
        EXPECT_EQ(slot, field.list.textBlock());
    }
}

TEST(DStringListField, LoadingTheSameTextTwiceHoldsThePiecesOnce)
{
    DStringListField field;
    field.setFromText("a b");
    field.setFromText("a b");
    EXPECT_EQ(Items(field.list), (std::vector<std::string> {"a", "b"}));
}

} // namespace
