#pragma once
// CJsonDocument: a small JSON tree builder whose nodes live in a segmented store of the document
// (they never move and all go with the document), and WriteJsonNode, which prints a tree with a
// fixed layout of blanks and line breaks. The output is always valid JSON: strings are escaped
// (quotes, backslashes and control characters), and a tree nested deeper than kMaxJsonDepth is
// refused rather than printed.

#include "DSegmentedArray.h"
#include "DString.h"
#include "DStringList.h"

struct SbomComponent;
struct SbomAnnotation;

enum JsonNodeKind { kJsonObject = 1, kJsonElement = 2, kJsonMember = 3, kJsonArray = 4 };
enum JsonValueKind { kJsonNull = 1, kJsonString = 2, kJsonObjectValue = 3, kJsonNumber = 4 };

// The most containers a printed tree nests; a deeper tree is not printed.
const int kMaxJsonDepth = 64;

struct JsonNode {
    JsonNode* next = nullptr;  // the sibling added before this one
    JsonNode* child = nullptr; // the most recently added child
    int32 kind = kJsonObject;
    int32 valueKind = kJsonNull;
    DStringFixedBuffer<80> name;
    DStringFixedBuffer<256> text;
    int64 number = 0;

    // The value: null, a quoted escaped string or a decimal number; nothing for other kinds.
    void writeValue(DString& out) const;
};

// Appends text between double quotes with the JSON escapes: \" \\ and, for bytes below 0x20,
// \b \f \n \r \t or \u00XX. Other bytes are copied unchanged.
void AppendJsonString(DString& out, const char* text, int64 length);

// Appends four blanks per level.
void AppendIndent(DString& out, int depth);

// Appends node, after its older siblings (in insertion order, separated by ",\n"). inlineValue
// leaves out the first indent (a member's value). false, with out cut short, when containers nest
// deeper than kMaxJsonDepth.
bool WriteJsonNode(const JsonNode* node, DString& out, int depth, bool inlineValue);

// The document's node store: a segment size below 16 (none given included) becomes 16, where the
// library's segmented array would take 1024 for a size below 2.
class JsonNodeStore : public DSegmentedArray<JsonNode> {
public:
    JsonNodeStore(int initialCount, int segmentSize)
        : DSegmentedArray<JsonNode>(nullptr, initialCount, segmentSize < 16 ? 16 : segmentSize)
    {
    }
};

class CJsonDocument {
public:
    CJsonDocument();
    CJsonDocument(const CJsonDocument&) = delete;
    CJsonDocument& operator=(const CJsonDocument&) = delete;

    // A fresh node of kind: no links, null value, empty texts. The library's allocation failure
    // when the store cannot grow.
    JsonNode* newNode(int kind);

    // Each builder puts the node it makes in front of parent's children.
    // A member whose value is a new array; returns the array.
    JsonNode* addArrayMember(JsonNode* parent, const char* name);
    // A member whose value is a new object; returns the object.
    JsonNode* addObjectMember(JsonNode* parent, const char* name);
    // A new object as an element of array; returns it.
    JsonNode* addObjectElement(JsonNode* array);
    // A string member; nothing (null) when text is null or blank.
    JsonNode* addStringMember(JsonNode* parent, const char* name, const char* text);
    // A string member, also for a blank or empty text (null counts as empty).
    JsonNode* addTextMember(JsonNode* parent, const char* name, const char* text);
    // A number member.
    JsonNode* addNumberMember(JsonNode* parent, const char* name, int64 value);
    // A string element of array.
    JsonNode* addStringElement(JsonNode* array, const char* text);
    // A member whose value is an array of the items' texts; nothing (null) for an empty list.
    JsonNode* addStringArrayMember(JsonNode* parent, const char* name, const DStringList& items);

    // Fill object with the members of a bill-of-materials component or annotation.
    void writeComponent(JsonNode* object, const SbomComponent& component);
    void writeAnnotation(JsonNode* object, const SbomAnnotation& annotation);

    // Clears the output and prints the tree of root into it; false, with an empty output, for a
    // tree nested deeper than kMaxJsonDepth.
    bool print(const JsonNode* root);
    const DString& output() const { return output_; }
    int nodeCount() const { return nodes_.count(); }

private:
    JsonNode* link(JsonNode* parent, JsonNode* node);

    DString output_;
    JsonNodeStore nodes_;
};
