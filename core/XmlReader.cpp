/*
 * Keeps the reader's entry tables and the small helpers the scanner shares. Each addEntry call
 * appends to four parallel tables (names, values, depths, entry counts), so they stay the same
 * length and count(), read from names, stands for all four. The index guards in value, depth and
 * entryCount make lookups past the tables read null or 0. reportError puts every parse error into
 * errorText and returns false, so a caller can return its result directly. DecodeXmlReference
 * reads a reference's code point, and IsXmlReferenceChar then decides whether XML allows it.
 */
#include "XmlReader.h"

#include "TextCompare.h"
#include "TextHider.h"

#include <cstring>

CXmlReader::CXmlReader() : depths_(32), entryCounts_(32), textHider_(LibraryTextHider()) {}

CXmlReader::CXmlReader(const char* text) : CXmlReader()
{
    parse(text, nullptr);
}

CXmlReader::~CXmlReader() = default;

// errorText_ is not reset, and parse starts with clear(), so the message of an earlier failed
// parse stays until the next error replaces it.
void CXmlReader::clear()
{
    text_.clear();
    depths_.clear();
    entryCounts_.clear();
    names_.clear();
    values_.clear();
}

const char* CXmlReader::value(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    const char* v = values_.item(index);
    // A value trimmed to nothing reads as null, so <A/>, <A></A> and <A> </A> all look like an
    // element without a value.
    return IsBlank(v) ? nullptr : v;
}

int CXmlReader::depth(int index) const
{
    return index >= 0 && index < depths_.count() ? depths_[index] : 0;
}

int CXmlReader::entryCount(int index) const
{
    return index >= 0 && index < entryCounts_.count() ? entryCounts_[index] : 0;
}

bool CXmlReader::reportError(const char* message, const char* detail, const char* more)
{
    errorText_.setSpaceSeparated("XML Parsing Error: ", message, detail, more, nullptr, nullptr);
    return false;
}

bool CXmlReader::reportError(const char* message, int64 offset)
{
    DString digits;
    digits.append(static_cast<long long>(offset));
    return reportError(message, digits.str(), nullptr);
}

void CXmlReader::addEntry(const char* name, int64 nameLength, const char* value,
                          int64 valueLength, int depth)
{
    // Trimming both ends: " 12 \n" (5 bytes) is stored as "12" (2 bytes).
    while (valueLength > 0 && IsWhiteSpace(*value)) {
        ++value;
        --valueLength;
    }
    while (valueLength > 0 && IsWhiteSpace(value[valueLength - 1]))
        --valueLength;
    names_.append(name, nameLength);
    values_.append(value, valueLength);
    depths_.append(depth);
    // An element starts as spanning only itself; its end tag later sets the count to the entries
    // made since, and an empty-element tag keeps 1.
    entryCounts_.append(1);
}

bool HasPrefix(const char* prefix, const char* text)
{
    // A null prefix, or a null text checked against an empty prefix, counts as a match; a null
    // text with a non-empty prefix does not.
    if (!prefix || !text)
        return prefix == nullptr || *prefix == 0;
    while (*prefix) {
        // A text shorter than the prefix stops at its NUL, which differs from the prefix's next
        // byte, so nothing past the text is read.
        if (*text++ != *prefix++)
            return false;
    }
    return true;
}

bool IsXmlReferenceChar(uint32 c)
{
    if (c < 0x20)
        return c == 9 || c == 10 || c == 13;
    if (c <= 0xD7FF)
        return true;
    if (c < 0xE000)
        return false;
    if (c <= 0xFFFD)
        return true;
    // This rejects the surrogates D800-DFFF, FFFE, FFFF and anything from 0x110000 up, which is
    // what DecodeXmlReference reports for numbers that are too large.
    return c >= 0x10000 && c <= 0x10FFFF;
}

namespace {

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

struct NamedEntity {
    const char* name; // with its ';'
    int length;
    uint32 codePoint;
};

// Each length includes the ';', so a match also checks the terminator: "&amp" without ';' is not
// recognised.
const NamedEntity kPredefinedEntities[] = {
    {"amp;", 4, '&'}, {"lt;", 3, '<'}, {"gt;", 3, '>'}, {"quot;", 5, '"'}, {"apos;", 5, '\''},
};

const uint32 kBeyondUnicode = 0x110000;

} // namespace

int DecodeXmlReference(const char* p, const char* end, uint32* codePoint)
{
    if (p >= end || *p != '&')
        return 0;
    const char* q = p + 1;
    if (q < end && *q == '#') {
        ++q;
        const bool hex = q < end && *q == 'x';
        if (hex)
            ++q;
        const int radix = hex ? 16 : 10;
        uint32 value = 0;
        const char* digits = q;
        while (q < end) {
            const int d = hex ? HexDigitValue(*q) : (*q >= '0' && *q <= '9' ? *q - '0' : -1);
            if (d < 0)
                break;
            // Past the last code point the value only has to stay recognisably too large.
            value = value >= kBeyondUnicode ? kBeyondUnicode : value * radix + d;
            ++q;
        }
        // With no digits ("&#;" or "&#x;"), or with a non-digit before ';' ("&#12a;"), the
        // reference is not recognised.
        if (q == digits || q >= end || *q != ';')
            return 0;
        *codePoint = value >= kBeyondUnicode ? kBeyondUnicode : value;
        // "&#x41;": q stops on ';' at p+5 with value 0x41, so 6 bytes are taken.
        return static_cast<int>(q + 1 - p);
    }
    for (const NamedEntity& entity : kPredefinedEntities) {
        // Checking the remaining length first keeps memcmp inside [q, end).
        if (end - q >= entity.length && std::memcmp(q, entity.name, entity.length) == 0) {
            *codePoint = entity.codePoint;
            return 1 + entity.length;
        }
    }
    return 0;
}
