/*
 * Splits a CReader's bytes into lines. The first readLine runs detectEncoding once. That call
 * consumes a byte-order mark, or for unmarked UTF-16LE keeps the first unit pending, and otherwise
 * seeks back to the start. Narrow text goes to the source's appendLine. UTF-16 is read unit by
 * unit through nextUnit, which returns the single look-ahead unit first, and is converted to
 * UTF-8. selfCheck runs this whole path over fixed samples.
 */
#include "LineReader.h"

#include "TextEncodings.h"

#include <cstring>

CLineReader::CLineReader(CReader* source) : source_(source) {}

CLineReader::~CLineReader() = default;

bool CLineReader::readLine(DString& line)
{
    line.clear();
    // A pending unit keeps a line alive after the source is exhausted, such as the unit read while
    // checking for a two-unit line end.
    if (!source_ || (source_->isAtEnd() && !hasPendingUnit_))
        return false;
    // Taken before detection so detectEncoding can seek back here when no mark is found.
    lineStart_ = source_->getPosition();
    if (detectPending_) {
        detectPending_ = false;
        detectEncoding();
    }
    if (utf16LE_ || utf16BE_)
        readWideLine(line);
    else
        readNarrowLine(line);
    return true;
}

void CLineReader::detectEncoding()
{
    const int a = source_->readByte();
    // A one-byte source cannot hold a mark and falls through to the seek back.
    if (!source_->isAtEnd()) {
        const int b = source_->readByte();
        // The third byte is read only after EF BB matched; if it is not BF, the later checks fail
        // and the source is rewound.
        if (a == 0xEF && b == 0xBB && source_->readByte() == 0xBF) {
            utf8Bom_ = true;
            return;
        }
        if ((a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF)) {
            utf16LE_ = a == 0xFF;
            utf16BE_ = a == 0xFE;
            return;
        }
        // Both bytes are consumed and not rewound, so the first byte becomes the pending first
        // unit; 'o', 0 starts a line with 'o'.
        if (a != 0 && b == 0) {
            utf16LE_ = true;
            hasPendingUnit_ = true;
            pendingUnit_ = static_cast<uint16>(a);
            return;
        }
    }
    source_->seek(lineStart_);
}

void CLineReader::readNarrowLine(DString& line)
{
    source_->appendLine(line);
}

bool CLineReader::nextUnit(uint32& unit)
{
    if (hasPendingUnit_) {
        hasPendingUnit_ = false;
        unit = pendingUnit_;
        return true;
    }
    if (source_->isAtEnd())
        return false;
    const uint32 first = static_cast<uint32>(source_->readByte());
    const uint32 second = static_cast<uint32>(source_->readByte());
    // The same bytes 0x41 0x00 give 0x0041 as little-endian; a big-endian source needs 0x00 0x41.
    unit = utf16BE_ ? (first << 8) | second : first | (second << 8);
    return true;
}

void CLineReader::readWideLine(DString& line)
{
    wideLine_.clear();
    uint32 c = 0;
    while (nextUnit(c)) {
        if (c != 10 && c != 13) {
            wideLine_.append(static_cast<wchar_t>(c));
            continue;
        }
        uint32 d = 0;
        // The unit after a line end is consumed when it is a different end character (CR LF or LF
        // CR) or a zero. Any other unit is kept for the next line. So LF LF keeps the second LF
        // and yields an empty line next.
        if (nextUnit(d) && !((d == 0 || d == 10 || d == 13) && d != c)) {
            hasPendingUnit_ = true;
            pendingUnit_ = static_cast<uint16>(d);
        }
        break;
    }
    // Surrogate pairs become one 4-byte sequence; an unpaired surrogate is encoded on its own.
    const wchar_t* units = wideLine_.str();
    const ptrdiff_t n = wideLine_.length();
    char bytes[4];
    for (ptrdiff_t i = 0; i < n; ++i) {
        // Masked to 16 bits because wchar_t can be wider than a UTF-16 unit.
        uint32 codePoint = static_cast<uint32>(units[i]) & 0xFFFF;
        if (IsHighSurrogate(codePoint) && i + 1 < n && IsLowSurrogate(static_cast<uint32>(units[i + 1]) & 0xFFFF))
            codePoint = CombineSurrogates(codePoint, static_cast<uint32>(units[++i]) & 0xFFFF);
        line.append(bytes, EncodeUtf8(codePoint, bytes));
    }
}

bool CLineReader::selfCheck()
{
    static const unsigned char utf16WithMark[] = {0xFF, 0xFE, 'o', 0, 'n', 0, 'e', 0, '\n', 0, 't', 0, 'w', 0, 'o', 0,
                                                  '\n', 0, 't', 0, 'h', 0, 'r', 0, 'e', 0, 'e', 0, '\n', 0};
    static const unsigned char utf16Lf[] = {'o', 0, 'n', 0, 'e', 0, '\n', 0, 't', 0, 'w', 0, 'o', 0, '\n', 0,
                                            't', 0, 'h', 0, 'r', 0, 'e', 0, 'e', 0};
    static const unsigned char utf16CrLf[] = {'o', 0, 'n', 0, 'e', 0, '\r', 0, '\n', 0, 't', 0, 'w', 0, 'o', 0,
                                              '\r', 0, '\n', 0, 't', 0, 'h', 0, 'r', 0, 'e', 0, 'e', 0, '\r', 0, '\n', 0};
    static const char narrowLf[] = "one\ntwo\nthree";
    static const char narrowCrLf[] = "one\r\ntwo\r\nthree\r\n";
    static const char utf8WithMark[] = "\xEF\xBB\xBFone\ntwo\nthree\n";
    struct Sample {
        const void* bytes;
        int64 length;
    };
    const Sample samples[] = {
        {utf16WithMark, sizeof(utf16WithMark)}, {utf16Lf, sizeof(utf16Lf)},
        {utf16CrLf, sizeof(utf16CrLf)},         {narrowLf, static_cast<int64>(std::strlen(narrowLf))},
        {narrowCrLf, static_cast<int64>(std::strlen(narrowCrLf))},
        {utf8WithMark, static_cast<int64>(std::strlen(utf8WithMark))},
    };
    static const char* const expected[] = {"one", "two", "three"};
    for (const Sample& sample : samples) {
        // Each sample gets a fresh reader, so encoding detection runs anew.
        CReader reader(sample.bytes, sample.length);
        CLineReader lines(&reader);
        DString line;
        for (const char* want : expected) {
            if (!lines.readLine(line) || std::strcmp(line.str(), want) != 0)
                return false;
        }
        // After the three lines, a further readLine must report no data.
        if (lines.readLine(line))
            return false;
    }
    return true;
}
