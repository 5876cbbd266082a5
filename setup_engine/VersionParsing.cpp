/*
 * Turns version texts into the engine library's record and back. ParseVersionText splits a dotted
 * text into the four numbers. ReadVersionXmlText picks the Version and VersionName tags out of raw
 * text without an XML parser. KorvaneVersionImage formats a record as text.
 */
#include "VersionParsing.h"

#include "DStringList.h"
#include "VersionText.h"

#include <cstdint>
#include <cstring>

namespace {

// The text after "<tag>" up to the next '<', white space skipped; false when there is no tag.
bool TagValue(const char* text, const char* tag, DString& value)
{
    const char* at = std::strstr(text, tag);
    if (!at)
        return false;
    at += std::strlen(tag);
    while (*at == ' ' || (*at >= 9 && *at <= 13))
        ++at;
    const char* end = std::strchr(at, '<');
    value.clear();
    // With no following '<' the value runs to the end of the text.
    value.append(at, end ? end - at : static_cast<int64>(std::strlen(at)));
    return true;
}

} // namespace

void SetVersionName(EngineVersionInfo& record, const char* name)
{
    std::memset(record.versionName, 0, sizeof record.versionName);
    // Copying one byte less than the buffer keeps the last byte zero from the memset, so the name
    // is always terminated.
    if (name)
        std::strncpy(record.versionName, name, sizeof record.versionName - 1);
}

KorvaneVersionImage::KorvaneVersionImage(const EngineVersionInfo& record)
{
    VersionTextFields fields;
    fields.major = record.major;
    fields.minor = record.minor;
    fields.build = record.build;
    fields.revision = record.revision;
    fields.name = record.versionName;
    AppendVersionText(fields, *this, false, nullptr);
}

void ParseVersionText(EngineVersionInfo& record, const char* text)
{
    DStringList pieces;
    pieces.appendTokens(text ? text : "", '.', false);
    record.major = pieces.itemAsInt(0);
    record.minor = pieces.itemAsInt(1);
    // A year-style major becomes 7, with the year's last two digits placed before the month. For
    // "2025.01.8830": major 2025 and minor 1, then minor 1 + 25*100 = 2501 and major 7, giving
    // 7.2501.8830.
    if (record.major > 2000) {
        // A month number beyond the int range (text from outside) saturates instead of wrapping.
        const int64 minor = static_cast<int64>(record.minor) + (record.major % 100) * 100;
        record.minor = minor > INT32_MAX ? INT32_MAX : static_cast<int32>(minor);
        record.major = 7;
    }
    // A missing third or fourth part becomes 0; the first two are read by itemAsInt whatever the
    // count.
    record.build = pieces.count() >= 3 ? pieces.itemAsInt(2) : 0;
    record.revision = pieces.count() >= 4 ? pieces.itemAsInt(3) : 0;
}

bool ReadVersionXmlText(EngineVersionInfo& record, const char* text)
{
    DString version;
    if (!text || !TagValue(text, "<Version>", version) || version.isEmpty())
        return false;
    DString name;
    // VersionName is optional; without it name stays empty and versionName is cleared.
    TagValue(text, "<VersionName>", name);
    ParseVersionText(record, version.str());
    SetVersionName(record, name.str());
    return true;
}

