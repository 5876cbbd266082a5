// CXmlReader::parse: the scanner that turns a document into entries.
#include "XmlReader.h"

#include "TextCompare.h"
#include "TextEncodings.h"
#include "XmlDocumentText.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const int64 kMaxRootNameLength = 119;

// The first occurrence of the NUL-terminated pattern in [from, end); null when none.
const char* FindText(const char* from, const char* end, const char* pattern)
{
    const size_t n = std::strlen(pattern);
    while (from < end && static_cast<size_t>(end - from) >= n) {
        const void* hit = std::memchr(from, pattern[0], static_cast<size_t>(end - from));
        if (!hit)
            return nullptr;
        const char* at = static_cast<const char*>(hit);
        if (static_cast<size_t>(end - at) < n)
            return nullptr;
        if (std::memcmp(at, pattern, n) == 0)
            return at;
        from = at + 1;
    }
    return nullptr;
}

bool StartsWith(const char* p, const char* end, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    return static_cast<size_t>(end - p) >= n && std::memcmp(p, prefix, n) == 0;
}

// A byte that ends an element name in a tag.
bool EndsName(char c)
{
    return IsWhiteSpace(c) || c == '>' || c == '/' || c == '<' || c == '"' || c == '\'' ||
           c == '=' || c == '&' || c == ';';
}

} // namespace

// One pass over the document text: tags, text, references, comments, processing instructions,
// CDATA sections and the document type declaration.
class XmlScanner {
public:
    XmlScanner(CXmlReader& reader, const char* begin, const char* end, const char* rootName)
        : reader_(reader), begin_(begin), end_(end), root_(rootName),
          rootLength_(rootName ? static_cast<int64>(std::strlen(rootName)) : 0)
    {
    }

    // False (error reported) when the document is malformed.
    bool run();

    bool rootFound() const { return rootDepth_ > 0; }
    int64 rootStart() const { return rootStart_; }
    int64 rootEnd() const { return rootEnd_; }

private:
    bool fail(const char* message, const char* at)
    {
        return reader_.reportError(message, at - begin_);
    }
    bool emitting() const { return !root_ || (rootDepth_ > 0 && !rootDone_); }
    int entryDepth(int depth) const { return root_ ? depth - rootDepth_ + 1 : depth; }
    bool isRootName(const char* name, int64 length) const
    {
        return root_ && rootDepth_ == 0 && length == rootLength_ &&
               EqualNoCase(name, root_, length);
    }

    bool scanText();
    // An ampersand that starts none of the references DecodeXmlReference knows: at p, within end.
    // A reference to an entity the document type declares (or may declare outside the document)
    // stays text; any other is an error.
    bool scanUnknownReference(const char* p, const char* end);
    bool isDeclaredEntity(const char* name, int64 length) const;
    // The references and the absence of '<' in an attribute value [p, end).
    bool checkAttributeValue(const char* p, const char* end);
    // The attributes of the start tag at lt from q (just after the element name) to its end: q
    // is left on its '>', *emptyElement set for "/>".
    bool scanAttributes(const char* lt, const char*& q, bool* emptyElement);
    // No attribute name of the tag read last stands twice.
    bool checkDistinctAttributes();
    bool scanMarkup();
    bool scanEndTag(const char* lt);
    bool scanStartTag(const char* lt);
    bool skipDoctype(const char* lt);
    // The comment or processing instruction at lt: *after is set just past its end.
    bool skipComment(const char* lt, const char** after);
    bool skipProcessingInstruction(const char* lt, const char** after);
    // Makes the entry of the pending start tag with the text read since it.
    void flushPending();
    void appendCodePoint(uint32 c);

    CXmlReader& reader_;
    const char* const begin_;
    const char* const end_;
    const char* p_ = nullptr;
    const char* const root_;
    const int64 rootLength_;

    int depth_ = 0;
    int rootDepth_ = 0; // depth of the root element once found
    bool rootDone_ = false;
    int64 rootStart_ = 0;
    int64 rootEnd_ = 0;
    bool sawElement_ = false;
    bool sawDoctype_ = false;

    // Per open depth: the entry made for its element (-1 while none) and its name in the text.
    int slot_[CXmlReader::kMaxDepth + 2] = {};
    const char* openName_[CXmlReader::kMaxDepth + 2] = {};
    int64 openNameLength_[CXmlReader::kMaxDepth + 2] = {};

    bool pending_ = false;
    DString elementText_;

    // Entities the internal subset of the document type declares (names in the text), and whether
    // the declaration may declare more elsewhere (an external subset or parameter entities).
    struct Name {
        const char* text;
        int64 length;
    };
    std::vector<Name> declaredEntities_;
    bool entitiesDeclaredElsewhere_ = false;
    // The attribute names of the start tag being read.
    std::vector<Name> attributeNames_;
};

bool XmlScanner::run()
{
    p_ = begin_;
    while (p_ < end_) {
        if (*p_ == '<') {
            if (!scanMarkup())
                return false;
        } else if (!scanText()) {
            return false;
        }
    }
    if (depth_ > 0)
        return fail("Unexpected end of document, element not closed at offset ", end_);
    if (!sawElement_)
        return fail("No element in the document at offset ", end_);
    return true;
}

void XmlScanner::appendCodePoint(uint32 c)
{
    char utf8[4];
    elementText_.append(utf8, EncodeUtf8(c, utf8));
}

bool XmlScanner::scanText()
{
    const void* lt = std::memchr(p_, '<', static_cast<size_t>(end_ - p_));
    const char* runEnd = lt ? static_cast<const char*>(lt) : end_;
    if (depth_ == 0) {
        // Outside the root element only white space may stand.
        for (; p_ < runEnd; ++p_) {
            if (!IsWhiteSpace(*p_))
                return fail(sawElement_ ? "Text after the root element at offset "
                                        : "Text before the root element at offset ",
                            p_);
        }
        return true;
    }
    if (const char* marker = FindText(p_, runEnd, "]]>"))
        return fail("\"]]>\" outside a CDATA section at offset ", marker);
    while (p_ < runEnd) {
        const void* amp = std::memchr(p_, '&', static_cast<size_t>(runEnd - p_));
        const char* textEnd = amp ? static_cast<const char*>(amp) : runEnd;
        if (pending_)
            elementText_.append(p_, textEnd - p_);
        p_ = textEnd;
        if (!amp)
            break;
        uint32 c = 0;
        const int taken = DecodeXmlReference(p_, runEnd, &c);
        if (taken == 0) {
            if (!scanUnknownReference(p_, runEnd))
                return false;
            // A declared entity is not expanded: the ampersand stays text.
            if (pending_)
                elementText_.append('&');
            ++p_;
            continue;
        }
        if (!IsXmlReferenceChar(c))
            return fail("Reference to a character XML does not allow at offset ", p_);
        if (pending_)
            appendCodePoint(c);
        p_ += taken;
    }
    return true;
}

bool XmlScanner::isDeclaredEntity(const char* name, int64 length) const
{
    for (const Name& declared : declaredEntities_) {
        if (declared.length == length &&
            std::memcmp(declared.text, name, static_cast<size_t>(length)) == 0)
            return true;
    }
    return false;
}

bool XmlScanner::scanUnknownReference(const char* p, const char* end)
{
    const char* name = p + 1;
    const char* q = name;
    while (q < end && !EndsName(*q))
        ++q;
    const bool named = q > name && *name != '#' && !(*name >= '0' && *name <= '9') &&
                       *name != '-' && *name != '.';
    if (!named || q >= end || *q != ';')
        return fail("Invalid reference at offset ", p);
    if (!entitiesDeclaredElsewhere_ && !isDeclaredEntity(name, q - name))
        return fail("Undefined entity at offset ", p);
    return true;
}

bool XmlScanner::checkAttributeValue(const char* p, const char* end)
{
    for (; p < end; ++p) {
        if (*p == '<')
            return fail("Invalid tag at offset ", p);
        if (*p != '&')
            continue;
        uint32 c = 0;
        if (DecodeXmlReference(p, end, &c) == 0) {
            if (!scanUnknownReference(p, end))
                return false;
        } else if (!IsXmlReferenceChar(c)) {
            return fail("Reference to a character XML does not allow at offset ", p);
        }
    }
    return true;
}

bool XmlScanner::scanMarkup()
{
    const char* lt = p_;
    if (StartsWith(lt, end_, "<!--"))
        return skipComment(lt, &p_);
    if (StartsWith(lt, end_, "<?"))
        return skipProcessingInstruction(lt, &p_);
    if (StartsWith(lt, end_, "<![CDATA[")) {
        if (depth_ == 0)
            return fail(sawElement_ ? "Text after the root element at offset " : "Text before the root element at offset ",
                        lt + 1);
        const char* close = FindText(lt + 9, end_, "]]>");
        if (!close)
            return fail("Unterminated CDATA section at offset ", lt + 1);
        if (pending_)
            elementText_.append(lt + 9, close - (lt + 9));
        p_ = close + 3;
        return true;
    }
    if (StartsWith(lt, end_, "<!DOCTYPE"))
        return skipDoctype(lt);
    if (StartsWith(lt, end_, "<!"))
        return fail("Unknown markup declaration at offset ", lt + 1);
    if (StartsWith(lt, end_, "</"))
        return scanEndTag(lt);
    return scanStartTag(lt);
}

bool XmlScanner::skipComment(const char* lt, const char** after)
{
    // The first "--" must be the one that ends the comment.
    const char* hyphens = FindText(lt + 4, end_, "--");
    if (!hyphens || hyphens + 2 >= end_)
        return fail("Unterminated comment at offset ", lt + 1);
    if (hyphens[2] != '>')
        return fail("\"--\" inside a comment at offset ", hyphens);
    *after = hyphens + 3;
    return true;
}

bool XmlScanner::skipProcessingInstruction(const char* lt, const char** after)
{
    const char* target = lt + 2;
    const char* q = target;
    while (q < end_ && !IsWhiteSpace(*q) && !StartsWith(q, end_, "?>"))
        ++q;
    const char* close = FindText(q, end_, "?>");
    if (!close)
        return fail("Unterminated processing instruction at offset ", lt + 1);
    if (q == target)
        return fail("Processing instruction without a target at offset ", lt + 1);
    // "xml" in any case is reserved: only the XML declaration, at the very start, uses it.
    if (q - target == 3 && EqualNoCase(target, "xml", 3)) {
        if (std::memcmp(target, "xml", 3) != 0)
            return fail("Reserved processing instruction target at offset ", lt + 1);
        if (lt != begin_)
            return fail("XML declaration not at the start of the document at offset ", lt + 1);
    }
    *after = close + 2;
    return true;
}

bool XmlScanner::skipDoctype(const char* lt)
{
    if (depth_ > 0 || sawElement_)
        return fail("Document type declaration inside the document at offset ", lt + 1);
    if (sawDoctype_)
        return fail("Second document type declaration at offset ", lt + 1);
    sawDoctype_ = true;
    // Skipped as a whole, internal subset included: its entities are never expanded, only
    // their names are kept.
    const char* q = lt + 9;
    int brackets = 0;
    while (q < end_) {
        const char c = *q;
        // An external identifier, as a keyword of its own: not a part of the root element's name.
        if (brackets == 0 && IsWhiteSpace(q[-1]) && (StartsWith(q, end_, "SYSTEM") || StartsWith(q, end_, "PUBLIC")) &&
            (q + 6 == end_ || IsWhiteSpace(q[6]) || q[6] == '"' || q[6] == '\''))
            entitiesDeclaredElsewhere_ = true;
        if (brackets > 0 && c == '%' && q + 1 < end_ && !IsWhiteSpace(q[1]))
            entitiesDeclaredElsewhere_ = true;
        if (brackets > 0 && StartsWith(q, end_, "<!ENTITY")) {
            const char* name = q + 8;
            while (name < end_ && IsWhiteSpace(*name))
                ++name;
            const char* nameEnd = name;
            while (nameEnd < end_ && !EndsName(*nameEnd))
                ++nameEnd;
            if (name < end_ && *name != '%' && nameEnd > name)
                declaredEntities_.push_back({name, nameEnd - name});
            q = nameEnd;
            continue;
        }
        if (c == '"' || c == '\'') {
            const void* close = std::memchr(q + 1, c, static_cast<size_t>(end_ - q - 1));
            if (!close)
                break;
            q = static_cast<const char*>(close) + 1;
            continue;
        }
        if (brackets > 0 && StartsWith(q, end_, "<!--")) {
            if (!skipComment(q, &q))
                return false;
            continue;
        }
        if (brackets > 0 && StartsWith(q, end_, "<?")) {
            if (!skipProcessingInstruction(q, &q))
                return false;
            continue;
        }
        if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            --brackets;
        } else if (c == '>' && brackets <= 0) {
            p_ = q + 1;
            return true;
        }
        ++q;
    }
    return fail("Unterminated document type declaration at offset ", lt + 1);
}

bool XmlScanner::scanEndTag(const char* lt)
{
    const char* name = lt + 2;
    const char* q = name;
    while (q < end_ && !EndsName(*q))
        ++q;
    const int64 nameLength = q - name;
    while (q < end_ && IsWhiteSpace(*q))
        ++q;
    if (q >= end_)
        return fail("Unterminated tag at offset ", lt + 1);
    if (*q != '>' || nameLength == 0)
        return fail("Invalid closing tag at offset ", name);
    if (depth_ == 0)
        return fail("Unbalanced tags at offset ", name);
    if (nameLength != openNameLength_[depth_] ||
        std::memcmp(name, openName_[depth_], static_cast<size_t>(nameLength)) != 0)
        return fail("Closing tag does not match the open element at offset ", name);

    flushPending();
    const int entry = slot_[depth_];
    if (entry >= 0)
        reader_.entryCounts_[entry] = reader_.count() - entry;
    if (rootDepth_ > 0 && !rootDone_ && depth_ == rootDepth_) {
        rootDone_ = true;
        rootEnd_ = (q + 1) - begin_;
    }
    --depth_;
    elementText_.clear();
    p_ = q + 1;
    return true;
}

bool XmlScanner::scanAttributes(const char* lt, const char*& q, bool* emptyElement)
{
    // Each attribute is white space, a name, '=' and a quoted value (which may hold '>' and
    // '/'); the values are checked and read over.
    const char* name = lt + 1;
    attributeNames_.clear();
    for (;;) {
        const char* blank = q;
        while (q < end_ && IsWhiteSpace(*q))
            ++q;
        if (q >= end_)
            return fail("Unterminated tag at offset ", name);
        if (*q == '>')
            break;
        if (*q == '/') {
            if (q + 1 < end_ && q[1] == '>') {
                *emptyElement = true;
                ++q;
                break;
            }
            if (q + 1 >= end_)
                return fail("Unterminated tag at offset ", name);
            return fail("Invalid tag at offset ", name);
        }
        if (*q == '<')
            return fail("Invalid tag at offset ", name);
        const char* attribute = q;
        while (q < end_ && !EndsName(*q))
            ++q;
        const int64 attributeLength = q - attribute;
        while (q < end_ && IsWhiteSpace(*q))
            ++q;
        if (q >= end_)
            return fail("Unterminated tag at offset ", name);
        if (blank == attribute || attributeLength == 0 || *q != '=')
            return fail("Invalid attribute at offset ", attribute);
        ++q;
        while (q < end_ && IsWhiteSpace(*q))
            ++q;
        if (q >= end_)
            return fail("Unterminated tag at offset ", name);
        if (*q != '"' && *q != '\'')
            return fail("Invalid attribute at offset ", attribute);
        const void* close = std::memchr(q + 1, *q, static_cast<size_t>(end_ - q - 1));
        if (!close)
            return fail("Unterminated tag at offset ", name);
        if (!checkAttributeValue(q + 1, static_cast<const char*>(close)))
            return false;
        attributeNames_.push_back({attribute, attributeLength});
        q = static_cast<const char*>(close) + 1;
    }
    return checkDistinctAttributes();
}

bool XmlScanner::checkDistinctAttributes()
{
    if (attributeNames_.size() < 2)
        return true;
    // Sorted by name, then by place: a repeated name follows its first use.
    std::sort(attributeNames_.begin(), attributeNames_.end(), [](const Name& a, const Name& b) {
        if (a.length != b.length)
            return a.length < b.length;
        const int order = std::memcmp(a.text, b.text, static_cast<size_t>(a.length));
        return order != 0 ? order < 0 : a.text < b.text;
    });
    const char* repeated = nullptr;
    for (size_t i = 1; i < attributeNames_.size(); ++i) {
        const Name& a = attributeNames_[i - 1];
        const Name& b = attributeNames_[i];
        if (a.length == b.length && std::memcmp(a.text, b.text, static_cast<size_t>(a.length)) == 0 &&
            (!repeated || b.text < repeated))
            repeated = b.text;
    }
    return repeated ? fail("Duplicate attribute at offset ", repeated) : true;
}

bool XmlScanner::scanStartTag(const char* lt)
{
    const char* name = lt + 1;
    const char* q = name;
    while (q < end_ && !EndsName(*q))
        ++q;
    const int64 nameLength = q - name;
    if (q >= end_)
        return fail("Unterminated tag at offset ", name);
    if (nameLength == 0 || !(IsWhiteSpace(*q) || *q == '>' || *q == '/'))
        return fail("Invalid tag at offset ", name);
    bool emptyElement = false;
    if (!scanAttributes(lt, q, &emptyElement))
        return false;
    p_ = q + 1;

    if (depth_ == 0 && sawElement_)
        return fail("Second root element at offset ", name);
    flushPending();
    elementText_.clear();
    const int depth = depth_ + 1;
    if (depth > CXmlReader::kMaxDepth)
        return fail("Nesting level exceeds maximum allowed at offset ", name);
    sawElement_ = true;
    if (isRootName(name, nameLength) && !rootDone_) {
        rootDepth_ = depth;
        rootStart_ = lt - begin_;
    }
    if (emptyElement) {
        if (emitting())
            reader_.addEntry(name, nameLength, "", 0, entryDepth(depth));
        if (rootDepth_ == depth && !rootDone_) {
            rootDone_ = true;
            rootEnd_ = p_ - begin_;
        }
        return true;
    }
    depth_ = depth;
    slot_[depth] = -1;
    openName_[depth] = name;
    openNameLength_[depth] = nameLength;
    pending_ = emitting();
    return true;
}

void XmlScanner::flushPending()
{
    if (!pending_)
        return;
    pending_ = false;
    slot_[depth_] = reader_.count();
    reader_.addEntry(openName_[depth_], openNameLength_[depth_], elementText_.str(),
                     elementText_.length(), entryDepth(depth_));
}

bool CXmlReader::parse(const char* text, const char* rootName)
{
    return parse(text, text ? static_cast<int64>(std::strlen(text)) : 0, rootName);
}

void CXmlReader::reserveEntries(const char* document, int64 length)
{
    // At most one entry per start tag: room for that many saves the tables' repeated growth.
    // Large documents grow as they are read.
    if (length > kLargestReservedDocument)
        return;
    int64 tags = 0;
    for (const char* p = document; p < document + length; ++p) {
        p = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(document + length - p)));
        if (!p)
            break;
        ++tags;
    }
    const int entries = static_cast<int>(tags / 2 + 1);
    depths_.reserve(entries);
    entryCounts_.reserve(entries);
    names_.reserve(std::min<int64>(16 * static_cast<int64>(entries), length) + 2, entries);
    values_.reserve(std::min<int64>(32 * static_cast<int64>(entries), length) + 2, entries);
}

bool CXmlReader::parse(const char* text, int64 length, const char* rootName)
{
    clear();
    DString converted;
    const char* document = nullptr;
    int64 documentLength = 0;
    int64 offset = 0;
    const char* problem = DecodeXmlDocumentBytes(text, length, converted, &document,
                                                 &documentLength, &offset);
    if (!problem)
        problem = FindNonXmlCharacter(document, documentLength, &offset);
    if (problem)
        return reportError(problem, offset);
    return parseEntries(document, documentLength, rootName);
}

bool CXmlReader::parseEntries(const char* document, int64 documentLength, const char* rootName)
{
    reserveEntries(document, documentLength);
    const bool filtered = !IsBlank(rootName) && std::strlen(rootName) <= kMaxRootNameLength;
    XmlScanner scanner(*this, document, document + documentLength, filtered ? rootName : nullptr);
    if (!scanner.run()) {
        // A malformed document has no entries; its text stays for dump().
        depths_.clear();
        entryCounts_.clear();
        names_.clear();
        values_.clear();
        text_.append(document, documentLength);
        return false;
    }
    int64 keptStart = 0;
    int64 keptEnd = documentLength;
    if (filtered) {
        keptStart = scanner.rootStart();
        keptEnd = scanner.rootFound() ? scanner.rootEnd() : keptStart;
    }
    text_.reserve(keptEnd - keptStart);
    text_.append(document + keptStart, keptEnd - keptStart);
    return true;
}
