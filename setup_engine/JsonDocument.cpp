/*
 * Builds JSON trees in a segmented node store and prints them. The builders get nodes from newNode
 * and push each one in front of its parent's child list, so every child chain is stored newest
 * first. WriteJsonNode goes through WriteSiblings, which reverses a chain so the output follows
 * insertion order. WriteSiblings calls WriteOneNode for each node, and WriteOneNode recurses into
 * containers while counting levels. print clears output_ before writing and clears it again on
 * refusal, so a failed print leaves it empty.
 */
#include "JsonDocument.h"

#include "DArray.h"
#include "TextCompare.h"

namespace {

// This is declared ahead because WriteOneNode and WriteSiblings call each other.
bool WriteSiblings(const JsonNode* node, DString& out, int depth, bool inlineValue, int level);

// node alone (not its older siblings). level counts the containers entered so far; false when a
// container would go deeper than kMaxJsonDepth.
bool WriteOneNode(const JsonNode* node, DString& out, int depth, bool inlineValue, int level)
{
    // The indent is appended before the depth check below, which is one reason a refused tree
    // leaves out cut short.
    if (!inlineValue)
        AppendIndent(out, depth);
    switch (node->kind) {
    case kJsonMember:
        AppendJsonString(out, node->name.str(), node->name.length());
        out.append(": ");
        // The member's container is printed on the same line after ": ". A member without a child
        // prints its own value instead.
        if (node->child)
            return WriteSiblings(node->child, out, depth, true, level);
        node->writeValue(out);
        return true;
    case kJsonObject:
    case kJsonArray: {
        // The root container is level 0, so at most 64 containers nest before printing stops.
        if (level >= kMaxJsonDepth)
            return false;
        const bool object = node->kind == kJsonObject;
        out.append(object ? " { " : " [ ");
        out.append('\n');
        // Objects indent their children one level deeper, while arrays keep the depth. An object
        // holding the member "a" = 1 at depth 0 prints ` { \n    "a": 1\n } `.
        if (node->child && !WriteSiblings(node->child, out, object ? depth + 1 : depth, false, level + 1))
            return false;
        out.append('\n');
        AppendIndent(out, depth);
        out.append(object ? " } " : " ] ");
        return true;
    }
    default:
        node->writeValue(out);
        return true;
    }
}

// node and its older siblings, oldest first; the sibling chain is walked, not recursed.
bool WriteSiblings(const JsonNode* node, DString& out, int depth, bool inlineValue, int level)
{
    // The chain runs newest to oldest, so it is collected and walked backwards. This prints the
    // oldest node first without recursing once per sibling.
    DArray<const JsonNode*> chain(16);
    for (const JsonNode* n = node; n; n = n->next)
        chain.append(n);
    for (int i = chain.count() - 1; i >= 0; --i) {
        // inlineValue reaches only node itself (i == 0). Older siblings each start on an indented
        // line.
        if (!WriteOneNode(chain[i], out, depth, i == 0 ? inlineValue : false, level))
            return false;
        if (i > 0)
            out.append(",\n");
    }
    return true;
}

} // namespace

void AppendJsonString(DString& out, const char* text, int64 length)
{
    static const char kHex[] = "0123456789abcdef";
    out.append('"');
    for (int64 i = 0; i < length; ++i) {
        // Reading the byte as unsigned keeps bytes of 0x80 and above out of the c < 0x20 test, so
        // they are copied unchanged.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default:
            if (c < 0x20) {
                out.append("\\u00");
                out.append(kHex[c >> 4]);
                out.append(kHex[c & 15]);
            } else {
                out.append(static_cast<char>(c));
            }
        }
    }
    out.append('"');
}

void AppendIndent(DString& out, int depth)
{
    for (int i = 0; i < depth; ++i)
        out.append("    ");
}

void JsonNode::writeValue(DString& out) const
{
    switch (valueKind) {
    case kJsonNull: out.append("null"); break;
    case kJsonString: AppendJsonString(out, text.str(), text.length()); break;
    case kJsonNumber: out.append(static_cast<long long>(number)); break;
    // Other kinds, including kJsonObjectValue, write nothing; such a member's object is printed
    // through its child.
    default: break;
    }
}

bool WriteJsonNode(const JsonNode* node, DString& out, int depth, bool inlineValue)
{
    // A null tree writes nothing and counts as success.
    return !node || WriteSiblings(node, out, depth, inlineValue, 0);
}

CJsonDocument::CJsonDocument() : nodes_(64, 16) {}

JsonNode* CJsonDocument::newNode(int kind)
{
    // Every field is reset here, so a node's starting state does not depend on how appendNew fills
    // the slot.
    JsonNode* node = nodes_.appendNew();
    node->next = nullptr;
    node->child = nullptr;
    node->kind = kind;
    node->valueKind = kJsonNull;
    node->name.clear();
    node->text.clear();
    node->number = 0;
    return node;
}

JsonNode* CJsonDocument::link(JsonNode* parent, JsonNode* node)
{
    // Pushing in front makes each link O(1). The printer restores insertion order.
    node->next = parent->child;
    parent->child = node;
    return node;
}

JsonNode* CJsonDocument::addArrayMember(JsonNode* parent, const char* name)
{
    JsonNode* member = link(parent, newNode(kJsonMember));
    member->name = name ? name : "";
    return link(member, newNode(kJsonArray));
}

JsonNode* CJsonDocument::addObjectMember(JsonNode* parent, const char* name)
{
    JsonNode* member = link(parent, newNode(kJsonMember));
    member->valueKind = kJsonObjectValue;
    member->name = name ? name : "";
    return link(member, newNode(kJsonObject));
}

JsonNode* CJsonDocument::addObjectElement(JsonNode* array)
{
    return link(array, newNode(kJsonObject));
}

JsonNode* CJsonDocument::addStringMember(JsonNode* parent, const char* name, const char* text)
{
    return IsBlank(text) ? nullptr : addTextMember(parent, name, text);
}

JsonNode* CJsonDocument::addTextMember(JsonNode* parent, const char* name, const char* text)
{
    JsonNode* member = link(parent, newNode(kJsonMember));
    member->valueKind = kJsonString;
    member->name = name ? name : "";
    member->text = text ? text : "";
    return member;
}

JsonNode* CJsonDocument::addNumberMember(JsonNode* parent, const char* name, int64 value)
{
    JsonNode* member = link(parent, newNode(kJsonMember));
    member->valueKind = kJsonNumber;
    member->name = name ? name : "";
    member->number = value;
    return member;
}

JsonNode* CJsonDocument::addStringElement(JsonNode* array, const char* text)
{
    JsonNode* element = link(array, newNode(kJsonElement));
    element->valueKind = kJsonString;
    element->text = text ? text : "";
    return element;
}

JsonNode* CJsonDocument::addStringArrayMember(JsonNode* parent, const char* name, const DStringList& items)
{
    // An empty list adds no member at all, rather than an empty array.
    if (items.count() == 0)
        return nullptr;
    JsonNode* array = addArrayMember(parent, name);
    // Elements are linked newest first but printed in list order.
    for (int i = 0; i < items.count(); ++i)
        addStringElement(array, items.item(i));
    return array;
}

bool CJsonDocument::print(const JsonNode* root)
{
    output_.clear();
    if (WriteJsonNode(root, output_, 0, false))
        return true;
    // A refused tree leaves partial text in output_, so the output is cleared again.
    output_.clear();
    return false;
}
