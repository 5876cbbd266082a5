/*
 * Builds an XML document in memory: bytes gather in pending_, and each full 1000-byte run is moved
 * into a block taken from the arena, so the document is the blocks in order followed by the
 * pending tail. Element writers indent by level_, pass names through makeXmlName and text through
 * writeText, which escapes it or wraps it in CDATA and hands each code point to writeChar.
 * ForEachCodePoint decodes UTF-8 for both writeText and cleanText, so both treat bad bytes alike.
 * Most writeElement overloads format their value into a work string and route it through
 * writeElement(const char*), which skips blank text.
 */
#include "XmlWriter.h"

#include "DPagedArray.h"
#include "DWStringList.h"
#include "MemoryExceptions.h"
#include "TextCompare.h"
#include "TextEncodings.h"
#include "TextHider.h"
#include "XmlCharacters.h"

#include <cstring>

// Ends in CR LF, so the first beginElement finds a line feed last and starts its tag without an
// extra blank line.
const char CXmlWriter::kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n";

CXmlWriter::CXmlWriter(IAllocator* allocator)
    : textHider_(LibraryTextHider()), blocks_(allocator, 128, 128),
      arena_(allocator, kArenaBlockSize)
{
    // If storing the declaration throws, whatever memory was taken is given back before the
    // exception goes on.
    try {
        appendText(kDeclaration);
    } catch (...) {
        releaseTextBuffer();
        throw;
    }
}

CXmlWriter::~CXmlWriter() = default;

// ---- The text buffer ----

const char* CXmlWriter::blockAt(int index) const
{
    // The block list's reads are not const; reading changes nothing.
    return *const_cast<DSegmentedArray<char*>&>(blocks_).itemOrDefault(index);
}

char* CXmlWriter::newBlock()
{
    // A null block becomes allocator_bad_alloc, so a failed append throws instead of silently
    // losing text.
    char* block = arena_.allocateUnaligned(kBlockSize);
    if (!block)
        throw allocator_bad_alloc(kBlockSize);
    blocks_.append(block);
    return block;
}

bool CXmlWriter::flush()
{
    // After this loop pending_ is shorter than kBlockSize: with 1003 pending bytes, one block is
    // filled and 3 bytes stay pending.
    while (pending_.length() >= kBlockSize) {
        std::memcpy(newBlock(), pending_.str(), kBlockSize);
        pending_.remove(0, kBlockSize);
    }
    return true;
}

void CXmlWriter::appendBytes(const char* data, int64 length)
{
    if (length <= 0)
        return;
    // Pieces of a block or more go through appendLarge, which copies whole blocks straight from
    // data.
    if (length >= kBlockSize) {
        appendLarge(data, length);
        return;
    }
    pending_.append(data, length);
    flush();
}

void CXmlWriter::appendText(const char* text)
{
    if (text)
        appendBytes(text, static_cast<int64>(std::strlen(text)));
}

bool CXmlWriter::appendLarge(const char* data, int64 length)
{
    flush();
    // Worked case: 300 bytes pending, length 2500. 700 bytes fill the pending text and flush moves
    // it; 1000 are copied straight into a block; the last 800 stay pending. That gives 2 blocks
    // plus 800 bytes, the 2800 bytes in all.
    while (length >= kBlockSize) {
        if (pending_.isEmpty()) {
            std::memcpy(newBlock(), data, kBlockSize);
            data += kBlockSize;
            length -= kBlockSize;
        } else {
            const int64 room = kBlockSize - pending_.length();
            pending_.append(data, room);
            data += room;
            length -= room;
            flush();
        }
    }
    pending_.append(data, length);
    return flush();
}

char CXmlWriter::lastByte() const
{
    if (!pending_.isEmpty())
        return pending_.lastChar();
    // Pending is empty here, and every block is full, so the last byte is the final byte of the
    // last block.
    const int n = blocks_.count();
    return n > 0 ? blockAt(n - 1)[kBlockSize - 1] : 0;
}

void CXmlWriter::ensureLineStart()
{
    if (lastByte() != '\n')
        appendBytes("\r\n", 2);
}

void CXmlWriter::indent()
{
    ensureLineStart();
    for (int i = 0; i < level_; ++i)
        appendChar('\t');
}

int64 CXmlWriter::documentLength() const
{
    // Exact because every block holds exactly kBlockSize bytes.
    return static_cast<int64>(blocks_.count()) * kBlockSize + pending_.length();
}

void CXmlWriter::getDocument(DString& out) const
{
    out.clear();
    out.reserve(documentLength());
    for (int i = 0; i < blocks_.count(); ++i)
        out.append(blockAt(i), kBlockSize);
    out.append(pending_);
}

void CXmlWriter::reset()
{
    // rootName_ and fileName_ are kept; only the text and the level start over.
    blocks_.clear();
    arena_.reset();
    pending_.clear();
    level_ = 0;
}

void CXmlWriter::releaseTextBuffer()
{
    pending_.freeStorage();
    arena_.clear();
    blocks_.freeAll();
    level_ = 0;
}

void CXmlWriter::startDocument()
{
    reset();
    appendText(kDeclaration);
}

// ---- Names ----

bool IsXmlNameStartChar(uint16 c)
{
    // ASCII letters, ':' and '_' pass first; other units pass only inside one of the listed
    // ranges.
    if (c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    static const uint16 kRanges[][2] = {
        {0xC0, 0xD6},     {0xD8, 0xF6},     {0xF8, 0x2FF},    {0x370, 0x37D},
        {0x37F, 0x1FFF},  {0x200C, 0x200D}, {0x2070, 0x218F}, {0x2C00, 0x2FEF},
        {0x3001, 0xD7FF}, {0xF900, 0xFDCF},
    };
    for (const auto& range : kRanges) {
        if (c >= range[0] && c <= range[1])
            return true;
    }
    return false;
}

bool IsXmlNameChar(uint16 c)
{
    // Beyond the start characters, a name may also hold digits, '-', '.', 0xB7 and the two listed
    // ranges, but not as its first unit.
    return IsXmlNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') ||
           c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool ReplaceNonXmlChars(DWString& text)
{
    bool replaced = false;
    wchar_t* units = text.data();
    // The units check skips a string that has no storage.
    for (int64 i = 0; units && i < text.length(); ++i) {
        const uint32 unit = static_cast<uint32>(units[i]);
        if (!IsXmlCharBmp(unit)) {
            units[i] = L'?';
            replaced = true;
        }
    }
    return replaced;
}

const char* CXmlWriter::makeXmlName(const char* name)
{
    wideText_.assignUtf8(name ? name : "", -1);
    DWString valid;
    const wchar_t* units = wideText_.str();
    const int64 n = wideText_.length();
    // A '_' is put in front when the name is empty, begins with a unit that cannot start a name,
    // or begins with "xml" in any case. For example "2nd/part" becomes "_2nd.part" and "XmlData"
    // becomes "_XmlData".
    if (n == 0 || !IsXmlNameStartChar(static_cast<uint16>(units[0])) ||
        static_cast<uint32>(units[0]) > 0xFFFF || (name && EqualNoCase(name, "xml", 3)))
        valid.append(L'_');
    for (int64 i = 0; i < n; ++i) {
        const uint32 unit = static_cast<uint32>(units[i]);
        // Surrogate halves and other invalid units become '_', and '/' becomes '.'.
        if (unit <= 0xFFFF && !IsSurrogate(unit) && IsXmlNameChar(static_cast<uint16>(unit)))
            valid.append(static_cast<wchar_t>(unit));
        else if (unit == '/')
            valid.append(L'.');
        else
            valid.append(L'_');
    }
    nameText_.assignWide(valid.str(), valid.length());
    char* bytes = nameText_.data();
    // Colons are removed after conversion, so a name never carries a prefix: "a:b" becomes "a_b".
    for (int64 i = 0; bytes && i < nameText_.length(); ++i) {
        if (bytes[i] == ':')
            bytes[i] = '_';
    }
    return nameText_.str();
}

// ---- Elements ----

void CXmlWriter::beginElement(const char* name)
{
    indent();
    appendChar('<');
    appendText(makeXmlName(name));
    appendChar('>');
    ++level_;
    // The raw name given is kept, not its valid form.
    if (rootName_.isBlank())
        rootName_ = name ? name : "";
}

void CXmlWriter::endElement(const char* name)
{
    --level_;
    // Clamping means an unmatched endElement cannot make later begin tags lose a level of
    // indentation.
    if (level_ < 0)
        level_ = 0;
    // After a start tag the last byte is '>', so a short element stays on one line. After a child
    // end tag or a CDATA section, both ending in CR LF, the end tag gets its own indented line.
    if (lastByte() == '\n')
        indent();
    appendBytes("</", 2);
    appendText(makeXmlName(name));
    appendBytes(">\r\n", 3);
}

template <typename Visit>
void CXmlWriter::ForEachCodePoint(const char* text, Visit visit)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    ptrdiff_t left = static_cast<ptrdiff_t>(std::strlen(text));
    // The loop counts remaining bytes from strlen, so a multi-byte sequence never reads past the
    // terminator.
    while (left > 0) {
        if (*p < 0x80) {
            visit(static_cast<int>(*p));
            ++p;
            --left;
            continue;
        }
        uint32 c = 0;
        int length = 0;
        // A bad byte reports -1 and advances one byte, so decoding picks up again at the next
        // byte.
        if (!DecodeUtf8Sequence(p, left, &c, &length)) {
            visit(-1); // not UTF-8: the caller writes a blank
            ++p;
            --left;
            continue;
        }
        p += length;
        left -= length;
        // A high surrogate stored as its own 3-byte sequence is joined with a following low half
        // into one code point. Without a low half, it is passed on alone.
        if (IsHighSurrogate(c) && left > 0 && *p >= 0x80) {
            uint32 low = 0;
            int lowLength = 0;
            if (DecodeUtf8Sequence(p, left, &low, &lowLength) && IsLowSurrogate(low)) {
                c = CombineSurrogates(c, low);
                p += lowLength;
                left -= lowLength;
            }
        }
        visit(static_cast<int>(c));
    }
}

void CXmlWriter::writeChar(int codePoint)
{
    // In escaped text these never arrive here, because writeText has already turned control
    // characters into blanks. Inside CDATA they are written as they are.
    if (codePoint == 9 || codePoint == 10 || codePoint == 13) {
        appendChar(static_cast<char>(codePoint));
        return;
    }
    if (codePoint < 0 || !IsXmlChar(static_cast<uint32>(codePoint))) {
        appendChar(' ');
        return;
    }
    if (codePoint < 128) {
        appendChar(static_cast<char>(codePoint));
        return;
    }
    char buffer[16];
    if (writeUtf8_) {
        appendBytes(buffer, EncodeUtf8(static_cast<uint32>(codePoint), buffer));
        return;
    }
    // With UTF-8 off, for example 233 is written as "&#233;" rather than two UTF-8 bytes.
    numberText_.clear();
    numberText_ << "&#" << codePoint << ';';
    appendBytes(numberText_.str(), numberText_.length());
}

void CXmlWriter::writeText(const char* text)
{
    if (!text)
        return;
    const bool spansLines = std::strpbrk(text, "\r\n") != nullptr;
    if (!spansLines) {
        ForEachCodePoint(text, [this](int c) {
            switch (c) {
            case '&':
                appendBytes("&amp;", 5);
                break;
            case '<':
                appendBytes("&lt;", 4);
                break;
            case '>':
                appendBytes("&gt;", 4);
                break;
            default:
                // Control characters below 32, tab included, become blanks.
                writeChar(c >= 0 && c < 32 ? ' ' : c);
            }
        });
        return;
    }
    // References are not read inside CDATA: characters above 127 go in as UTF-8 there, and a
    // "]]>" in the text ends one section and opens the next between "]]" and ">".
    const bool savedUtf8 = writeUtf8_;
    writeUtf8_ = true;
    appendBytes("<![CDATA[\r\n", 11);
    int closeBrackets = 0;
    ForEachCodePoint(text, [this, &closeBrackets](int c) {
        // closeBrackets counts consecutive ']'. For "a]]>b" the writer emits "a]]", then
        // "]]><![CDATA[", then ">b", and the reader joins the two sections back into "a]]>b".
        if (c == '>' && closeBrackets >= 2)
            appendBytes("]]><![CDATA[", 12);
        closeBrackets = c == ']' ? closeBrackets + 1 : 0;
        writeChar(c);
    });
    appendBytes("]]>\r\n", 5);
    writeUtf8_ = savedUtf8;
}

const char* CXmlWriter::cleanText(const char* text)
{
    // Decoded as writeText decodes: a byte that starts no UTF-8 sequence becomes a blank too.
    codePoints_.clear();
    // The returned pointer points into cleanedText_ and holds only until the next cleanText call.
    ForEachCodePoint(text, [this](int c) {
        codePoints_.append(c < 0 || !IsXmlChar(static_cast<uint32>(c)) ? U' ' : static_cast<char32_t>(c));
    });
    codePoints_.toUtf8(cleanedText_);
    return cleanedText_.str();
}

void CXmlWriter::writeCleanElement(const char* name, const char* text)
{
    // Plain 7-bit text skips the decode and re-encode pass.
    const char* value = IsPlain7BitText(text) ? text : cleanText(text);
    beginElement(name);
    writeText(value);
    endElement(name);
}

void CXmlWriter::writeElement(const char* name, const char* text)
{
    // Blank text writes no element at all.
    if (IsBlank(text))
        return;
    writeCleanElement(name, text);
}

void CXmlWriter::writeRawElement(const char* name, const char* text)
{
    beginElement(name);
    writeText(text);
    endElement(name);
}

void CXmlWriter::writeElement(const char* name, const DStringList& list)
{
    joinedText_.clear();
    list.join(joinedText_, ' ', '"');
    writeElement(name, joinedText_.str());
}

void CXmlWriter::writeElement(const char* name, const DWStringList& list)
{
    DWString joined;
    list.join(joined, L' ', L'"');
    joinedText_.assignWide(joined.str(), joined.length());
    writeElement(name, joinedText_.str());
}

void CXmlWriter::writeHiddenElement(const char* name, const DStringList& list)
{
    joinedText_.clear();
    list.join(joinedText_, ' ', '"');
    // Without a hider, the joined text is written as it is.
    if (textHider_)
        textHider_->hide(joinedText_);
    writeElement(name, joinedText_.str());
}

void CXmlWriter::writeElement(const char* name, int value)
{
    numberText_.clear();
    numberText_.append(value);
    // Goes straight to writeCleanElement, so the blank check of the text overload is bypassed.
    writeCleanElement(name, numberText_.str());
}

void CXmlWriter::writeElement(const char* name, int64 value)
{
    numberText_.clear();
    numberText_.append(static_cast<long long>(value));
    writeElement(name, numberText_.str());
}

void CXmlWriter::writeElement(const char* name, const int* values, int count)
{
    numberText_.clear();
    // A null array or a count of 0 or less leaves the text empty, so nothing is written.
    for (int i = 0; values && i < count; ++i) {
        numberText_.append(values[i]);
        numberText_.append(' ');
    }
    if (numberText_.isBlank())
        return;
    writeCleanElement(name, numberText_.str());
}

void CXmlWriter::writeElement(const char* name, const DPagedArray<int>& values)
{
    // Reads through a non-const reference because the paged array's reads are not const.
    auto& items = const_cast<DPagedArray<int>&>(values); // its reads are not const
    joinedText_.clear();
    for (int i = 0; i < items.count(); ++i) {
        joinedText_.append(items.get(i));
        joinedText_.append(' ');
    }
    writeElement(name, joinedText_.str());
}

void CXmlWriter::writeElement(const char* name, const DArray<int>& values)
{
    joinedText_.clear();
    for (int i = 0; i < values.count(); ++i) {
        joinedText_.append(values[i]);
        joinedText_.append(' ');
    }
    writeElement(name, joinedText_.str());
}

void CXmlWriter::writeHexElement(const char* name, const DArray<int>& values)
{
    joinedText_.clear();
    for (int i = 0; i < values.count(); ++i) {
        joinedText_.append("0x");
        joinedText_.appendHex(values[i]);
        joinedText_.append(' ');
    }
    writeElement(name, joinedText_.str());
}

void CXmlWriter::writeFilenameElement(const char* name, const char* path)
{
    // Without a document file name or a path, the path is written as given.
    if (IsBlank(path) || fileName_.isBlank()) {
        writeElement(name, path);
        return;
    }
    DString folder(fileName_);
    folder.removeLastComponent();
    joinedText_ = path;
    joinedText_.makeRelativePath(folder.str());
    writeElement(name, joinedText_.str());
}

int CXmlWriter::writePairs(const DStringList& pairs)
{
    // A trailing name without a value is ignored: with 5 items, only pairs (0,1) and (2,3) are
    // written, and 5 is returned.
    for (int i = 0; i + 1 < pairs.count(); i += 2) {
        const char* value = pairs.item(i + 1);
        if (!IsBlank(value))
            writeCleanElement(pairs.item(i), value);
    }
    return pairs.count();
}

void CXmlWriter::writeBanner(const char* text, const char* text2, const char* text3)
{
    DString message(text ? text : "");
    for (const char* more : {text2, text3}) {
        if (!IsBlank(more))
            message << ' ' << more;
    }
    message = cleanText(message.str());
    message.padTo(75, ' ');
    char* bytes = message.data();
    for (int64 i = 0; bytes && i < message.length(); ++i) {
        // '-' becomes '=' so the message can never hold "--", which may not appear inside an XML
        // comment.
        if (bytes[i] == '-' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')
            bytes[i] = bytes[i] == '-' ? '=' : ' ';
    }
    DString rule("<!-- ");
    // Padding "<!-- " to 80 characters adds 75 '=', the same width as the padded message.
    rule.padTo(5 + 75, '=');
    rule << " -->";
    appendBytes("\r\n", 2);
    appendText(rule.str());
    appendBytes("\r\n<!-- ", 7);
    appendText(message.str());
    appendBytes(" -->\r\n", 6);
    appendText(rule.str());
    appendBytes("\r\n", 2);
}
