#include "HitDataText.h"

#include "DStringList.h"
#include "TagAttributes.h"
#include "TextCompare.h"

#include <cstring>

namespace {

const char* const kBadValue[] = {"bad pg value", "bad pos value", "bad len value"};
const char kLengthNotAboveZero[] = "length not above 0";

// The hit of one hit line; false, with the hit reported as dropped, when a number is missing or
// bad or the length is not above 0.
bool ReadHitLine(const char* line, CTagAttributes& tag, HitLocation& hit, DroppedHitReport& dropped)
{
    tag.assign(line);
    const char* const names[] = {"pg", "pos", "len"};
    int32* const values[] = {&hit.page, &hit.pos, &hit.len};
    for (int i = 0; i < 3; ++i) {
        if (tag.getInt(names[i], *values[i]))
            continue;
        DString detail("\"");
        detail << tag.getText(names[i]) << "\" in " << line;
        dropped.drop(kBadValue[i], detail.str());
        return false;
    }
    if (hit.len <= 0) {
        dropped.drop(kLengthNotAboveZero, line);
        return false;
    }
    return true;
}

} // namespace

int ReadHighlightData(CHighlightData& data, const char* text, HitDataReport report, void* user)
{
    const char* start = text ? std::strstr(text, "<XML>") : nullptr;
    if (!start)
        return -1;
    DStringList lines;
    lines.appendTokens(start, "\r\n", false);
    if (lines.count() < 6 || CompareNoCase(lines.item(0), "<XML>") != 0)
        return -1;

    CTagAttributes tag;
    tag.assign(lines.item(1));
    data.unitsAreWords = CompareNoCase(tag.getText("units"), "words") == 0;
    data.color = tag.getText("color");
    data.debug = CompareNoCase(tag.getText("debug"), "yes") == 0;

    DroppedHitReport dropped(report, user);
    for (int32 i = 3; i < lines.count() - 3; ++i) {
        HitLocation hit;
        if (ReadHitLine(lines.item(i), tag, hit, dropped))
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
