/*
 * Checks the JSON writer: nodes built with CJsonDocument's newNode and add*Member calls are
 * printed by print() into output(), and the tests compare that text byte for byte, so the exact
 * spacing around braces, brackets and indentation is part of what is checked. AppendJsonString's
 * escaping is tested on its own and again through a member name. Further cases check that blank
 * values add nothing, that nodes keep their address while thousands more are added, and that a
 * tree deeper than kMaxJsonDepth makes print() fail with empty output.
 */
#include "JsonDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Reports a failed print as a test failure but still returns whatever output holds, so the
// comparison that follows also shows the difference.
std::string Print(CJsonDocument& document, const JsonNode* root)
{
    EXPECT_TRUE(document.print(root));
    return document.output().str();
}

TEST(JsonWriter, LayoutOfObjectsMembersAndArrays)
{
    CJsonDocument document;
    JsonNode* root = document.newNode(kJsonObject);
    document.addStringMember(root, "name", "x");
    EXPECT_EQ(" { \n    \"name\": \"x\"\n } ", Print(document, root));

    CJsonDocument nested;
    JsonNode* top = nested.newNode(kJsonObject);
    JsonNode* inner = nested.addObjectMember(top, "o");
    nested.addNumberMember(inner, "n", -42);
    DStringList items;
    items.append("a");
    items.append("b");
    // Array elements are indented at the member's own level rather than one deeper, and the
    // closing bracket gets the same padding as a closing brace; the expected text pins that
    // layout.
    nested.addStringArrayMember(top, "list", items);
    EXPECT_EQ(" { \n"
              "    \"o\":  { \n"
              "        \"n\": -42\n"
              "     } ,\n"
              "    \"list\":  [ \n"
              "    \"a\",\n"
              "    \"b\"\n"
              "     ] \n"
              " } ",
              Print(nested, top));
}

TEST(JsonWriter, EmptyObjectNullValuesAndInsertionOrder)
{
    CJsonDocument document;
    JsonNode* empty = document.newNode(kJsonObject);
    EXPECT_EQ(" { \n\n } ", Print(document, empty));

    JsonNode* root = document.newNode(kJsonObject);
    // A member linked in by hand with no value child, which the writer prints as null.
    JsonNode* never = document.newNode(kJsonMember);
    never->name = "a";
    // Pushed at the head of an empty child list; the add calls that follow place b and c after it,
    // so the printed order a, b, c shows that they append at the tail.
    never->next = root->child;
    root->child = never;
    // An empty text still makes a member, printed as "", unlike addStringMember in the next test.
    document.addTextMember(root, "b", "");
    document.addNumberMember(root, "c", 7);
    EXPECT_EQ(" { \n    \"a\": null,\n    \"b\": \"\",\n    \"c\": 7\n } ", Print(document, root));
}

TEST(JsonWriter, BlankTextsAndEmptyListsAddNothing)
{
    CJsonDocument document;
    JsonNode* root = document.newNode(kJsonObject);
    // addStringMember returns null and adds nothing for a text of only blanks and tabs or for
    // null, while addTextMember below keeps the blanks exactly as given.
    EXPECT_EQ(nullptr, document.addStringMember(root, "s", " \t "));
    EXPECT_EQ(nullptr, document.addStringMember(root, "s", nullptr));
    EXPECT_EQ(nullptr, document.addStringArrayMember(root, "l", DStringList()));
    EXPECT_EQ(nullptr, root->child);
    JsonNode* text = document.addTextMember(root, "t", " \t ");
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ(" \t ", text->text.str());
}

TEST(JsonWriter, StringsAreEscapedIntoValidJson)
{
    struct Case {
        const char* text;
        const char* json;
    };
    const Case cases[] = {
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\dir", "\"C:\\\\dir\""},
        {"line\nbreak\r\ttab", "\"line\\nbreak\\r\\ttab\""},
        {"\b\f", "\"\\b\\f\""},
        {"\x01\x1f", "\"\\u0001\\u001f\""},
        {"caf\xc3\xa9 \x7f", "\"caf\xc3\xa9 \x7f\""},
    };
    for (const Case& c : cases) {
        DString out;
        AppendJsonString(out, c.text, static_cast<int64>(std::string(c.text).size()));
        EXPECT_STREQ(c.json, out.str()) << c.text;
    }
    CJsonDocument document;
    JsonNode* root = document.newNode(kJsonObject);
    // Member names go through the same escaping as values.
    document.addTextMember(root, "a\"b", "x");
    EXPECT_EQ(" { \n    \"a\\\"b\": \"x\"\n } ", Print(document, root));
}

TEST(JsonWriter, LongTextsAndManyNodesStayIntact)
{
    CJsonDocument document;
    JsonNode* root = document.newNode(kJsonObject);
    const std::string longText(1000, 'z');
    JsonNode* first = document.addTextMember(root, "long", longText.c_str());
    JsonNode* array = document.addArrayMember(root, "many");
    for (int i = 0; i < 5000; ++i)
        document.addStringElement(array, "e");
    EXPECT_EQ(longText, first->text.str()); // nodes never move while the store grows
    const std::string out = Print(document, root);
    EXPECT_NE(std::string::npos, out.find(longText));
    // The names "long" and "many" and the run of z's contain no 'e', so this count equals the
    // number of elements printed.
    EXPECT_EQ(5000, std::count(out.begin(), out.end(), 'e'));
}

// A tree as deep as the limit prints whole; one level more is refused, never printed wrong.
TEST(JsonWriter, NestingBeyondTheLimitIsRefused)
{
    CJsonDocument document;
    JsonNode* root = document.newNode(kJsonObject);
    JsonNode* node = root;
    // Starts at 1 because root is already one level, which leaves exactly kMaxJsonDepth nested
    // objects.
    for (int i = 1; i < kMaxJsonDepth; ++i)
        node = document.addObjectMember(node, "o");
    const std::string out = Print(document, root);
    EXPECT_EQ(static_cast<size_t>(kMaxJsonDepth), static_cast<size_t>(std::count(out.begin(), out.end(), '{')));
    // No level was cut off and replaced by null.
    EXPECT_EQ(std::string::npos, out.find("null"));

    document.addObjectMember(node, "o");
    // One level past the limit: print fails as a whole instead of truncating the tree.
    EXPECT_FALSE(document.print(root));
    EXPECT_TRUE(document.output().isEmpty());
}

} // namespace
