#pragma once
// CLineReader: text lines from any CReader. The first bytes decide the encoding once: a UTF-8
// byte-order mark (skipped), a UTF-16LE or UTF-16BE mark, UTF-16LE without a mark (a non-zero
// byte followed by a zero byte), else 8-bit text (UTF-8 or ANSI, passed through as it is). Lines
// end at LF, CR, CR LF or LF CR; UTF-16 lines come back as UTF-8.

#include "DString.h"
#include "DWString.h"
#include "Reader.h"

class CLineReader {
public:
    // source is not owned.
    explicit CLineReader(CReader* source);
    virtual ~CLineReader();
    CLineReader(const CLineReader&) = delete;
    CLineReader& operator=(const CLineReader&) = delete;

    // The next line without its end; false only when no data is left.
    bool readLine(DString& line);
    // Six samples (UTF-16LE with and without mark, LF and CR LF, 8-bit, UTF-8 with mark) each
    // give the lines one, two, three and then no data.
    static bool selfCheck();

    int64 lineStart() const { return lineStart_; }
    bool isUtf16LE() const { return utf16LE_; }
    bool isUtf16BE() const { return utf16BE_; }
    bool hasUtf8Bom() const { return utf8Bom_; }

protected:
    void setSource(CReader* source) { source_ = source; }

private:
    void detectEncoding();
    void readNarrowLine(DString& line);
    void readWideLine(DString& line);
    // The next UTF-16 unit (the pending one first); false at the end of data.
    bool nextUnit(uint32& unit);

    int64 lineStart_ = 0;
    DWString wideLine_;
    bool utf16LE_ = false;
    bool utf16BE_ = false;
    bool utf8Bom_ = false;
    bool detectPending_ = true;
    bool hasPendingUnit_ = false;
    uint16 pendingUnit_ = 0;
    CReader* source_;
};
