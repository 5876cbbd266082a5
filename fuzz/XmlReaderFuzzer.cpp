// The XML reader over downloaded documents, and the writer's text of what it read.
//
// Input: the document's bytes (a byte-order mark and UTF-16 included).
// Properties: a document the reader refuses leaves no entries and an error text; an accepted
// one has entries that form a tree (depth 1 at the top, each entry's count spanning its
// descendants). When every name is one the writer keeps and every value is clean UTF-8 of XML characters,
// writing the entries through CXmlWriter and reading that back gives the same names and values
// (a single-line value's tabs are written as blanks).
#include "FuzzCheck.h"
#include "TextEncodings.h"
#include "XmlCharacters.h"
#include "XmlReader.h"
#include "XmlWriter.h"

#include <string>
#include <vector>

namespace {

std::string ValueOf(const CXmlReader& reader, int index)
{
    const char* value = reader.value(index);
    return value ? value : "";
}

void CheckTree(const CXmlReader& reader)
{
    for (int i = 0; i < reader.count(); ++i) {
        const int depth = reader.depth(i);
        const int span = reader.entryCount(i);
        FUZZ_CHECK(depth >= 1 && depth <= CXmlReader::kMaxDepth, "depths lie in 1..kMaxDepth");
        FUZZ_CHECK(i > 0 ? depth <= reader.depth(i - 1) + 1 : depth == 1, "an entry is at most one level below the one before");
        FUZZ_CHECK(span >= 1 && i + span <= reader.count(), "an entry spans itself and entries of the table");
        for (int k = i + 1; k < i + span; ++k)
            FUZZ_CHECK(reader.depth(k) > depth, "the entries an entry spans lie below it");
        FUZZ_CHECK(i + span == reader.count() || reader.depth(i + span) <= depth, "an entry spans all its descendants");
    }
}

// True when the text is valid UTF-8 holding only characters XML allows.
bool IsCleanText(const std::string& text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end) {
        uint32 codePoint = 0;
        int consumed = 0;
        if (DecodeUtf8(p, end, &codePoint, &consumed) != Utf8Status::Ok || IsSurrogate(codePoint) || !IsXmlChar(codePoint))
            return false;
        p += consumed;
    }
    return true;
}

bool WriterCanExpress(const CXmlReader& reader)
{
    CXmlWriter names;
    for (int i = 0; i < reader.count(); ++i) {
        if (std::string(names.makeXmlName(reader.name(i))) != reader.name(i) || !IsCleanText(ValueOf(reader, i)))
            return false;
    }
    return true;
}

void CheckWriterRoundTrip(const CXmlReader& reader, bool utf8)
{
    CXmlWriter writer;
    writer.setWriteUtf8(utf8);
    std::vector<int> open;
    for (int i = 0; i < reader.count(); ++i) {
        while (!open.empty() && reader.depth(open.back()) >= reader.depth(i)) {
            writer.endElement(reader.name(open.back()));
            open.pop_back();
        }
        writer.beginElement(reader.name(i));
        writer.writeText(ValueOf(reader, i).c_str());
        open.push_back(i);
    }
    while (!open.empty()) {
        writer.endElement(reader.name(open.back()));
        open.pop_back();
    }
    DString written;
    writer.getDocument(written);

    CXmlReader again;
    FUZZ_CHECK(again.parse(written.str(), nullptr), std::string(again.errorText().str()) + "\n" + written.str());
    FUZZ_CHECK(again.count() == reader.count(), written.str());
    for (int i = 0; i < reader.count(); ++i) {
        std::string expected = ValueOf(reader, i);
        if (expected.find_first_of("\r\n") == std::string::npos) {
            for (char& c : expected)
                c = c == '\t' ? ' ' : c;
        }
        FUZZ_CHECK(std::string(again.name(i)) == reader.name(i), written.str());
        FUZZ_CHECK(ValueOf(again, i) == expected, written.str());
        FUZZ_CHECK(again.depth(i) == reader.depth(i) && again.entryCount(i) == reader.entryCount(i), written.str());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    CXmlReader reader;
    if (!reader.parse(text, static_cast<int64>(size), nullptr)) {
        FUZZ_CHECK(reader.count() == 0 && !reader.errorText().isBlank(), "a refused document leaves no entries and an error");
        return 0;
    }
    FUZZ_CHECK(reader.count() > 0, "an accepted document has an element");
    CheckTree(reader);

    // The lookups callers make on a downloaded table.
    CXmlReader table;
    table.parse(text, static_cast<int64>(size), "Item");
    int range[2];
    table.getDocumentRange(range);
    DString value;
    table.getField(range, "Version", value);
    DStringList list;
    table.readDownloadFromField(range, list);
    table.getNonBlankPairs(range, list);

    if (WriterCanExpress(reader)) {
        CheckWriterRoundTrip(reader, false);
        CheckWriterRoundTrip(reader, true);
    }
    return 0;
}
