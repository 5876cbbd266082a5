#include "HitDataText.h"

#include "DStringList.h"
#include "TagAttributes.h"
#include "TextCompare.h"

#include <climits>
#include <cstdint>
#include <cstring>

#if defined(_WIN32) && defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const char* const kBadValue[] = {"bad pg value", "bad pos value", "bad len value"};
const char* const kHitNames[] = {"pg", "pos", "len"};
const char kLengthNotAboveZero[] = "length not above 0";
const int64 kHitsReservedAtOnce = 1 << 20;
// The shortest line that can hold a hit: seven tokens ("x pg 1 pos 1 len 1") and a line end.
const int64 kShortestHitLine = 14;

// A stretch of the text, without its own terminating zero.
struct Span {
    const char* begin;
    const char* end;
    // Blank pieces joined the line that follows them, so line ends stand inside the stretch; they
    // are not part of the line.
    bool joined;
};

const Span kBlankToken{" ", " " + 1, false};

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Classes of the bytes the reader tells apart, looked up once per byte.
enum : unsigned char {
    kLineEndClass = 1,     // CR, LF
    kEndOfTextClass = 2,   // NUL
    kWhiteClass = 4,       // 9 to 13 and the blank
    kDelimiterClass = 8,   // what separates tag tokens: < blank = > CR LF
    kJoiningBlankClass = 16, // tab, vertical tab, form feed: their blank pieces join the next token
};

struct ByteClasses {
    unsigned char of[256] = {};
    constexpr ByteClasses()
    {
        of[0] = kEndOfTextClass;
        for (int c = 9; c <= 13; ++c)
            of[c] = kWhiteClass;
        of[' '] = kWhiteClass;
        of['\r'] |= kLineEndClass | kDelimiterClass;
        of['\n'] |= kLineEndClass | kDelimiterClass;
        of['<'] |= kDelimiterClass;
        of[' '] |= kDelimiterClass;
        of['='] |= kDelimiterClass;
        of['>'] |= kDelimiterClass;
        of['\t'] |= kJoiningBlankClass;
        of['\v'] |= kJoiningBlankClass;
        of['\f'] |= kJoiningBlankClass;
    }
};

constexpr ByteClasses kByteClasses;

// The length of a NUL-terminated text. On Windows sixteen bytes a step: an aligned block never
// crosses a page, so the block that holds the NUL can be read whole. (The host build, which
// checks every read, takes the C library's count.)
size_t TextLength(const char* text)
{
#if defined(_WIN32) && defined(__SSE2__)
    const size_t misalignment = reinterpret_cast<uintptr_t>(text) & 15;
    const char* block = text - misalignment;
    const __m128i zero = _mm_setzero_si128();
    unsigned nulls = static_cast<unsigned>(
                         _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(block)), zero))) >>
                     misalignment;
    if (nulls != 0)
        return static_cast<size_t>(__builtin_ctz(nulls));
    for (;;) {
        block += 16;
        nulls = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(block)), zero)));
        if (nulls != 0)
            return static_cast<size_t>(block - text) + static_cast<size_t>(__builtin_ctz(nulls));
    }
#else
    return std::strlen(text);
#endif
}

inline unsigned ClassOf(char c)
{
    return kByteClasses.of[static_cast<unsigned char>(c)];
}

// The values of a hit line's names, gathered token by token with CTagAttributes' rules: names
// stand at odd places, each followed by its value; quotes around a value are dropped. The value
// of a name is that after its first occurrence (ignoring ASCII case); an empty value when the
// name is the last token.
class HitValueFinder {
public:
    // The value of kHitNames[i]; null when the name is absent.
    const Span* value(int i) const { return found_ & (1u << i) ? &values_[i] : nullptr; }

    // Back to a line without tokens.
    void reset()
    {
        found_ = 0;
        pendingName_ = -1;
        index_ = 0;
    }

#if defined(__GNUC__)
    __attribute__((always_inline))
#endif
    inline void token(const char* start, const char* end)
    {
        if (pendingName_ >= 0) {
            Span& value = values_[pendingName_];
            value = Span{start, end, false};
            if (end - start >= 2 && (*start == '"' || *start == '\'') && end[-1] == *start) {
                ++value.begin;
                --value.end;
                if (value.begin == value.end)
                    value = kBlankToken; // a DStringList keeps an empty item as a blank
            }
            found_ |= 1u << pendingName_;
            pendingName_ = -1;
        } else if (index_ % 2 == 1) {
            pendingName_ = nameIndex(start, end);
        }
        ++index_;
    }

    // After the last token.
    void finish()
    {
        if (pendingName_ >= 0) {
            values_[pendingName_] = Span{"", "", false};
            found_ |= 1u << pendingName_;
        }
    }

private:
    // The index in kHitNames of the name that is not found yet; -1 for any other token. (A
    // lower-case letter equals c | 0x20 exactly for c the letter in either case.)
    int nameIndex(const char* start, const char* end) const
    {
        const ptrdiff_t length = end - start;
        if (length == 2 && (start[0] | 0x20) == 'p' && (start[1] | 0x20) == 'g')
            return found_ & 1u ? -1 : 0;
        if (length != 3)
            return -1;
        const int first = start[0] | 0x20, second = start[1] | 0x20, third = start[2] | 0x20;
        if (first == 'p' && second == 'o' && third == 's')
            return found_ & 2u ? -1 : 1;
        if (first == 'l' && second == 'e' && third == 'n')
            return found_ & 4u ? -1 : 2;
        return -1;
    }

    Span values_[3];
    unsigned found_ = 0;
    int pendingName_ = -1;
    int index_ = 0;
};

// One line of the walk: its stretch and, when the walk could split it into tokens itself (a line
// that starts with a character other than white space and holds no tab, vertical tab or form
// feed), the values of its hit's names.
struct WalkedLine {
    Span line;
    bool split;
    HitValueFinder values;
};

// Walks the lines of text as DStringList::appendTokens(text, "\r\n", false) splits them, without
// copying: empty lines are dropped and a blank line is kept as the start of the next one.
class LineWalker {
public:
    explicit LineWalker(const char* text) : p_(text) {}

    // The next line; false after the last.
    bool next(WalkedLine& walked)
    {
        while (ClassOf(*p_) & kLineEndClass)
            ++p_; // empty pieces
        if (!(ClassOf(*p_) & (kEndOfTextClass | kWhiteClass))) {
            splitLine(walked);
            return true;
        }
        walked.split = false;
        Span& line = walked.line;
        const char* lineStart = p_;
        bool pieceHasNonWhite = false;
        bool joined = false;
        for (; *p_; ++p_) {
            if (!IsLineEnd(*p_)) {
                pieceHasNonWhite = pieceHasNonWhite || !IsWhiteSpace(*p_);
                continue;
            }
            if (pieceHasNonWhite) {
                line = Span{lineStart, p_, joined};
                ++p_;
                return true;
            }
            if (lineStart == p_)
                lineStart = p_ + 1; // nothing gathered: an empty piece
            else
                joined = true;
        }
        if (!pieceHasNonWhite)
            return false;
        line = Span{lineStart, p_, joined};
        return true;
    }

    // Where the walk stands.
    const char* position() const { return p_; }

private:
    // The common line, which starts with a character that is not white space: it ends at its
    // first line end, and its tokens are found on the way there.
    void splitLine(WalkedLine& walked)
    {
        const char* p = p_;
        walked.split = true;
        walked.values.reset();
        // byteClass is always the class of *p: each byte is looked up once.
        unsigned byteClass = ClassOf(*p);
        for (;;) {
            while ((byteClass & (kDelimiterClass | kLineEndClass)) == kDelimiterClass)
                byteClass = ClassOf(*++p);
            if (byteClass & (kLineEndClass | kEndOfTextClass))
                break;
            const char* const start = p;
            while (!(byteClass & (kDelimiterClass | kEndOfTextClass | kJoiningBlankClass)))
                byteClass = ClassOf(*++p);
            if (byteClass & kJoiningBlankClass) {
                walked.split = false; // read through CTagAttributes
                while (!(ClassOf(*p) & (kLineEndClass | kEndOfTextClass)))
                    ++p;
                break;
            }
            walked.values.token(start, p);
        }
        walked.values.finish();
        walked.line = Span{p_, p, false};
        p_ = *p ? p + 1 : p;
    }

    const char* p_;
};

// The line's own text (line ends inside a joined stretch left out) into out.
void CopyLine(const Span& line, DString& out)
{
    out.clear();
    if (!line.joined) {
        out.append(line.begin, line.end - line.begin);
        return;
    }
    for (const char* p = line.begin; p < line.end; ++p) {
        if (!IsLineEnd(*p))
            out.append(*p);
    }
}

// A decimal int32 as ParseDecimalInt32 reads it; up to nine digits without a sign at once.
inline bool ReadDecimal(const Span& value, int32& out)
{
    const ptrdiff_t length = value.end - value.begin;
    if (length >= 1 && length <= 9) {
        int32 number = 0;
        const char* p = value.begin;
        for (; p < value.end; ++p) {
            const unsigned digit = static_cast<unsigned>(*p) - '0';
            if (digit > 9)
                break;
            number = number * 10 + static_cast<int32>(digit);
        }
        if (p == value.end) {
            out = number;
            return true;
        }
    }
    return ParseDecimalInt32(value.begin, value.end, out);
}

// Reads hit lines with CTagAttributes' rules. Lines made only of its tokens (no tab, vertical tab
// or form feed, whose blank pieces join the next token) are read in place, so a hit costs no
// allocation; other lines go through CTagAttributes.
class HitLineReader {
public:
    explicit HitLineReader(DroppedHitReport& dropped) : dropped_(dropped) {}

    // The hit of the line; false, with the hit reported as dropped, when a number is missing or
    // bad or the length is not above 0.
    bool read(const WalkedLine& walked, HitLocation& hit)
    {
        const Span& line = walked.line;
        const HitValueFinder* values = &walked.values;
        HitValueFinder found;
        if (!walked.split) {
            if (line.joined || !findValues(line, found))
                return readWithTagAttributes(line, hit);
            values = &found;
        }
        int32* const targets[] = {&hit.page, &hit.pos, &hit.len};
        for (int i = 0; i < 3; ++i) {
            const Span* value = values->value(i);
            if (value && ReadDecimal(*value, *targets[i]))
                continue;
            DString detail("\"");
            if (value)
                detail.append(value->begin, value->end - value->begin);
            detail << "\" in ";
            detail.append(line.begin, line.end - line.begin);
            dropped_.drop(kBadValue[i], detail.str());
            return false;
        }
        return checkLength(hit, line);
    }

private:
    // The values of a line the walk did not split; false when it holds a tab, vertical tab or
    // form feed.
    static bool findValues(const Span& line, HitValueFinder& values)
    {
        const char* p = line.begin;
        for (;;) {
            while (p < line.end && (ClassOf(*p) & kDelimiterClass))
                ++p;
            if (p == line.end)
                break;
            const char* const start = p;
            for (; p < line.end && !(ClassOf(*p) & kDelimiterClass); ++p) {
                if (ClassOf(*p) & kJoiningBlankClass)
                    return false;
            }
            values.token(start, p);
        }
        values.finish();
        return true;
    }

    bool readWithTagAttributes(const Span& line, HitLocation& hit)
    {
        CopyLine(line, text_);
        tag_.assign(text_.str());
        int32* const values[] = {&hit.page, &hit.pos, &hit.len};
        for (int i = 0; i < 3; ++i) {
            if (tag_.getInt(kHitNames[i], *values[i]))
                continue;
            DString detail("\"");
            detail << tag_.getText(kHitNames[i]) << "\" in " << text_;
            dropped_.drop(kBadValue[i], detail.str());
            return false;
        }
        return checkLength(hit, line);
    }

    bool checkLength(const HitLocation& hit, const Span& line)
    {
        if (hit.len > 0)
            return true;
        CopyLine(line, text_);
        dropped_.drop(kLengthNotAboveZero, text_.str());
        return false;
    }

    DroppedHitReport& dropped_;
    CTagAttributes tag_;
    DString text_;
};

} // namespace

int ReadHighlightData(CHighlightData& data, const char* text, HitDataReport report, void* user)
{
    const char* start = text ? std::strstr(text, "<XML>") : nullptr;
    if (!start)
        return -1;
    // The lines before the hit lines, then the first three lines after them. A line is a hit
    // line once three more lines follow it (the last three are not examined), so the text is
    // walked once, three lines ahead of the reading.
    LineWalker lines(start);
    // The head, then a ring of four lines: the three after the one read, and the one read.
    WalkedLine head[3];
    WalkedLine ring[4];
    for (WalkedLine& line : head) {
        if (!lines.next(line))
            return -1;
    }
    for (int i = 0; i < 3; ++i) {
        if (!lines.next(ring[i]))
            return -1;
    }
    DString lineText;
    CopyLine(head[0].line, lineText);
    if (CompareNoCase(lineText.str(), "<XML>") != 0)
        return -1;

    CTagAttributes tag;
    CopyLine(head[1].line, lineText);
    tag.assign(lineText.str());
    data.unitsAreWords = CompareNoCase(tag.getText("units"), "words") == 0;
    data.color = tag.getText("color");
    data.debug = CompareNoCase(tag.getText("debug"), "yes") == 0;
    // Line 2 is not examined.

    // Room for the hits at once, estimated from the length of the first three lines after the
    // head and bounded by the shortest line that holds a hit (and by a fixed number: the rest
    // grows as usual). Every slot is built, so a far larger estimate would cost its memory.
    const int64 rest = static_cast<int64>(TextLength(ring[0].line.begin));
    const int64 aheadBytes = lines.position() - ring[0].line.begin;
    int64 room = rest * 3 / (aheadBytes > 0 ? aheadBytes : 1);
    if (room > rest / kShortestHitLine)
        room = rest / kShortestHitLine;
    if (room > kHitsReservedAtOnce)
        room = kHitsReservedAtOnce;
    data.hits.reserve(static_cast<int>(data.hits.count() + room < INT_MAX ? data.hits.count() + room : INT_MAX));

    DroppedHitReport dropped(report, user);
    HitLineReader reader(dropped);
    for (int next = 0; lines.next(ring[(next + 3) & 3]); next = (next + 1) & 3) {
        HitLocation hit;
        if (reader.read(ring[next], hit))
            data.addHit(hit.page, hit.pos, hit.len);
    }
    dropped.finish();
    return 0;
}

void WriteHighlightData(const CHighlightData& data, DString& out)
{
    out.clear();
    out << "<XML>\r\n<Body units=" << (data.unitsAreWords ? "words" : "characters");
    if (!data.color.isBlank())
        out << " color=" << data.color;
    out << " mode=active version=2>\r\n<Highlight>\r\n";
    for (int i = 0; i < data.hits.count(); ++i) {
        const HitLocation& hit = data.hits[i];
        out << "<loc pg=" << hit.page << " pos=" << hit.pos << " len=" << hit.len << ">\r\n";
    }
    out << "</Highlight>\r\n</Body>\r\n</XML>\r\n";
}

void WriteHighlightSpans(const CHighlightData& data, DString& out)
{
    out.clear();
    out << "<root>\r\n<version number=\"1.2\"/>\r\n";
    for (int i = 0; i < data.hits.count(); ++i) {
        const HitLocation& hit = data.hits[i];
        out << "<HighlightSpan";
        out.appendAttribute("type", "highlightSpan");
        out.appendAttribute("pageNumber", static_cast<int64>(hit.page) + 1);
        out.appendAttribute("startIndex", static_cast<int64>(hit.pos));
        out.appendAttribute("length", static_cast<int64>(hit.len) - 1);
        out.appendAttribute("color", static_cast<int64>(0xFF0000));
        out.appendAttribute("alpha", "0.25");
        out.appendAttribute("annotationType", "highlight");
        out << "/>\r\n";
    }
    out << "</root>\r\n";
}
