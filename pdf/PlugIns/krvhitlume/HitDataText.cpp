#include "HitDataText.h"

#include "DStringList.h"
#include "TagAttributes.h"
#include "TextCompare.h"

#include <climits>
#include <cstring>
#include <vector>

namespace {

const char* const kBadValue[] = {"bad pg value", "bad pos value", "bad len value"};
const char* const kHitNames[] = {"pg", "pos", "len"};
const char kLengthNotAboveZero[] = "length not above 0";
const int64 kHitsReservedAtOnce = 1 << 20;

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

bool IsTagDelimiter(char c)
{
    return c == '<' || c == ' ' || c == '=' || c == '>' || c == '\r' || c == '\n';
}

// Walks the lines of text as DStringList::appendTokens(text, "\r\n", false) splits them, without
// copying: empty lines are dropped and a blank line is kept as the start of the next one.
class LineWalker {
public:
    explicit LineWalker(const char* text) : p_(text) {}

    // The next line; false after the last.
    bool next(Span& line)
    {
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

private:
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

bool EqualsNoCase(const Span& token, const char* lowerName)
{
    const char* p = token.begin;
    for (; p < token.end && *lowerName; ++p, ++lowerName) {
        if (ToLowerAscii(*p) != *lowerName)
            return false;
    }
    return p == token.end && *lowerName == 0;
}

// Reads hit lines with CTagAttributes' rules. Lines made only of its tokens (no tab, vertical tab
// or form feed, whose blank pieces join the next token) are split in place into spans kept from
// line to line, so a hit costs no allocation; other lines go through CTagAttributes.
class HitLineReader {
public:
    explicit HitLineReader(DroppedHitReport& dropped) : dropped_(dropped) { tokens_.reserve(16); }

    // The hit of the line; false, with the hit reported as dropped, when a number is missing or
    // bad or the length is not above 0.
    bool read(const Span& line, HitLocation& hit)
    {
        if (line.joined || !tokenize(line))
            return readWithTagAttributes(line, hit);
        int32* const values[] = {&hit.page, &hit.pos, &hit.len};
        for (int i = 0; i < 3; ++i) {
            const Span* value = find(kHitNames[i]);
            if (value && ParseDecimalInt32(value->begin, value->end, *values[i]))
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
    // False when the line holds a tab, vertical tab or form feed.
    bool tokenize(const Span& line)
    {
        tokens_.clear();
        const char* p = line.begin;
        while (p < line.end) {
            while (p < line.end && IsTagDelimiter(*p))
                ++p;
            if (p == line.end)
                break;
            const char* const start = p;
            for (; p < line.end && !IsTagDelimiter(*p); ++p) {
                if (*p == '\t' || *p == '\v' || *p == '\f')
                    return false;
            }
            Span token{start, p, false};
            const size_t index = tokens_.size();
            if (index >= 2 && index % 2 == 0 && p - start >= 2 && (*start == '"' || *start == '\'') &&
                p[-1] == *start) {
                ++token.begin;
                --token.end;
                if (token.begin == token.end)
                    token = kBlankToken; // a DStringList keeps an empty item as a blank
            }
            tokens_.push_back(token);
        }
        return true;
    }

    // The value after the first attribute name equal to lowerName ignoring ASCII case; an empty
    // value when the name is the last token; null when the name is absent.
    const Span* find(const char* lowerName) const
    {
        static const Span kEmpty{"", "", false};
        for (size_t i = 1; i < tokens_.size(); i += 2) {
            if (EqualsNoCase(tokens_[i], lowerName))
                return i + 1 < tokens_.size() ? &tokens_[i + 1] : &kEmpty;
        }
        return nullptr;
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
    std::vector<Span> tokens_;
    CTagAttributes tag_;
    DString text_;
};

} // namespace

int ReadHighlightData(CHighlightData& data, const char* text, HitDataReport report, void* user)
{
    const char* start = text ? std::strstr(text, "<XML>") : nullptr;
    if (!start)
        return -1;
    // Two walks instead of a list of lines: under wine new memory costs more than walking twice.
    int64 lineCount = 0;
    Span line;
    for (LineWalker counter(start); counter.next(line);)
        ++lineCount;
    if (lineCount < 6)
        return -1;
    LineWalker lines(start);
    DString lineText;
    lines.next(line);
    CopyLine(line, lineText);
    if (CompareNoCase(lineText.str(), "<XML>") != 0)
        return -1;

    CTagAttributes tag;
    lines.next(line);
    CopyLine(line, lineText);
    tag.assign(lineText.str());
    data.unitsAreWords = CompareNoCase(tag.getText("units"), "words") == 0;
    data.color = tag.getText("color");
    data.debug = CompareNoCase(tag.getText("debug"), "yes") == 0;
    lines.next(line); // line 2 is not examined

    // Room for every hit line at once (a bounded number: the rest grows as usual).
    const int64 hitLines = lineCount - 6;
    const int64 room = hitLines < kHitsReservedAtOnce ? hitLines : kHitsReservedAtOnce;
    data.hits.reserve(static_cast<int>(data.hits.count() + room < INT_MAX ? data.hits.count() + room : INT_MAX));

    DroppedHitReport dropped(report, user);
    HitLineReader reader(dropped);
    for (int64 i = 0; i < hitLines && lines.next(line); ++i) {
        HitLocation hit;
        if (reader.read(line, hit))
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
