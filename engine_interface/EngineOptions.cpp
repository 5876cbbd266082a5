/*
 * Builds the engine's pointer-based settings record. The constructor fills in the engine defaults,
 * equality compares two records, and validate clamps the bounded numbers into their ranges. The
 * static asserts pin the layout to fixed byte offsets for both pointer widths, so adding, removing
 * or resizing a field breaks the build instead of silently shifting offsets.
 */
#include "EngineOptions.h"

#include "EngineStructures.h"

#include <cstddef>

#if KRV_POINTERS_64
// With 8-byte pointers the record is 1000 bytes, and every checked offset equals the number in the
// field's name.
static_assert(sizeof(EngineOptions) == 1000, "engine layout");
static_assert(offsetof(EngineOptions, alphabetFile) == 272 && offsetof(EngineOptions, value304) == 304 &&
                  offsetof(EngineOptions, text320) == 320 &&
                  offsetof(EngineOptions, texts368) == 368 &&
                  offsetof(EngineOptions, fileTypeTableFile) == 400 &&
                  offsetof(EngineOptions, searchMacrosFile) == 424 &&
                  offsetof(EngineOptions, specialCharacters) == 432 &&
                  offsetof(EngineOptions, switches) == 444 &&
                  offsetof(EngineOptions, value700) == 700 &&
                  offsetof(EngineOptions, value712) == 712 &&
                  offsetof(EngineOptions, value720) == 720 &&
                  offsetof(EngineOptions, value736) == 736,
              "engine layout");
#else
// With 4-byte pointers each pointer field shrinks, so offsets after alphabetFile drift lower
// (value304 sits at 292) and the record is 952 bytes. The field names keep their 64-bit offsets.
static_assert(sizeof(EngineOptions) == 952, "engine layout");
static_assert(offsetof(EngineOptions, alphabetFile) == 272 && offsetof(EngineOptions, value304) == 292 &&
                  offsetof(EngineOptions, text320) == 308 &&
                  offsetof(EngineOptions, texts368) == 340 &&
                  offsetof(EngineOptions, fileTypeTableFile) == 356 &&
                  offsetof(EngineOptions, searchMacrosFile) == 376 &&
                  offsetof(EngineOptions, specialCharacters) == 380 &&
                  offsetof(EngineOptions, switches) == 392 &&
                  offsetof(EngineOptions, value700) == 648 &&
                  offsetof(EngineOptions, value712) == 664 &&
                  offsetof(EngineOptions, value720) == 672 &&
                  offsetof(EngineOptions, value736) == 688,
              "engine layout");
#endif

const char* const kEngineAlphabetFile = "krvalphabet.dat";
const char* const kEngineNoiseWordFile = "krvnoise.dat";
const char* const kEngineStemmingRulesFile = "krvstemming.dat";
const char* const kEngineSegmentationRulesFile = "krvsegmentation.xml";
const char* const kEngineFieldDefinitionsFile = "krvfields.xml";
const char* const kEngineThesaurusFile = "krvthesaurus.xml";
const char* const kEngineFileTypeTableFile = "krvfiletypes.xml";
const char* const kEngineSearchMacrosFile = "krvmacros.xml";

// initRecord runs first, so each assignment below replaces what it set. Settings not assigned here
// keep that initial state.
EngineOptions::EngineOptions()
{
    initRecord();
    value4 = 4;
    value264 = 3;
    alphabetFile = kEngineAlphabetFile;
    value280 = 1;
    noiseWordFile = kEngineNoiseWordFile;
    stemmingRulesFile = kEngineStemmingRulesFile;
    value304 = 65536;
    value308 = 512;
    value312 = 80;
    value328 = 32;
    segmentationRulesFile = kEngineSegmentationRulesFile;
    fieldDefinitionsFile = kEngineFieldDefinitionsFile;
    thesaurusFile = kEngineThesaurusFile;
    fileTypeTableFile = kEngineFileTypeTableFile;
    value412 = 16;
    searchMacrosFile = kEngineSearchMacrosFile;
    // Copies exactly eight bytes and no terminator. The eighth byte is a blank, which operator==
    // leaves out because it compares only seven.
    std::memcpy(specialCharacters, "@%#~&:= ", 8);
    // Only the first three of the 256 switches start set to 1.
    switches[0] = switches[1] = switches[2] = 1;
    value700 = 262144;
    value720 = 6;
}

bool EngineOptions::operator==(const EngineOptions& other) const
{
    if (structSize != other.structSize)
        return false;
    // When the covered bytes match, the records are equal without further checks. Otherwise
    // padding bytes or text pointers may differ while the settings still agree, and the
    // field-by-field test below settles that.
    const int32 covered = EffectiveRecordSize(structSize, kDefaultSize, kDefaultSize);
    if (std::memcmp(this, &other, static_cast<size_t>(covered)) == 0)
        return true;
    const EngineOptions& o = other;
    // Two text settings are equal when CompareTextOrNull returns 0, so distinct pointers to the
    // same text count as equal.
    auto sameText = [](const char* a, const char* b) { return CompareTextOrNull(a, b) == 0; };
    return value4 == o.value4 && std::strncmp(text8, o.text8, sizeof(text8)) == 0 && value264 == o.value264 &&
           sameText(alphabetFile, o.alphabetFile) && value280 == o.value280 &&
           sameText(noiseWordFile, o.noiseWordFile) &&
           sameText(stemmingRulesFile, o.stemmingRulesFile) && value304 == o.value304 &&
           value308 == o.value308 && value312 == o.value312 && sameText(text320, o.text320) &&
           value328 == o.value328 && sameText(segmentationRulesFile, o.segmentationRulesFile) &&
           sameText(fieldDefinitionsFile, o.fieldDefinitionsFile) &&
           sameText(thesaurusFile, o.thesaurusFile) && sameText(texts368[0], o.texts368[0]) &&
           sameText(texts368[1], o.texts368[1]) && sameText(texts368[2], o.texts368[2]) &&
           sameText(texts368[3], o.texts368[3]) &&
           sameText(fileTypeTableFile, o.fileTypeTableFile) && value408 == o.value408 &&
           value420 == o.value420 && value412 == o.value412 &&
           sameText(searchMacrosFile, o.searchMacrosFile) &&
           std::memcmp(specialCharacters, o.specialCharacters, 7) == 0 && value440 == o.value440 &&
           std::memcmp(switches, o.switches, sizeof(switches)) == 0 && value700 == o.value700 &&
           value704 == o.value704 && value720 == o.value720 && value736 == o.value736;
}

void EngineOptions::validate()
{
    // An out-of-range value is moved to the nearer bound; for example, a value304 of 8 becomes 16,
    // and one of 5000000 becomes 4194304.
    ClampInt(value304, 16, 4194304);
    ClampInt(value308, 4, 8192);
    ClampInt(value412, 1, 32);
    ClampInt(value312, 4, 2048);
    ClampInt(value328, 4, 128);
    ClampInt(value700, 1024, 20971520);
    // 0 is left as it is; any other value is clamped, so 1 becomes 3.
    if (value720 != 0)
        ClampInt(value720, 3, 1024);
}
