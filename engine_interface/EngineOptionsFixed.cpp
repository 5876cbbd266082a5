/*
 * Holds the same engine settings with every text stored inline in a fixed buffer instead of behind
 * a pointer, giving one 7000-byte layout whatever the pointer width. The constructor copies the
 * default data file names into the buffers. Equality and validate follow EngineOptions setting by
 * setting, and toOptions carries the non-text settings over to an EngineOptions record.
 */
#include "EngineOptionsFixed.h"

#include "EngineStructures.h"

#include <cstddef>

// There is only one layout because no field depends on pointer width.
static_assert(sizeof(EngineOptionsFixed) == 7000, "engine layout");
static_assert(offsetof(EngineOptionsFixed, alphabetFile) == 268 &&
                  offsetof(EngineOptionsFixed, value780) == 780 &&
                  offsetof(EngineOptionsFixed, value1808) == 1808 &&
                  offsetof(EngineOptionsFixed, text1820) == 1820 &&
                  offsetof(EngineOptionsFixed, segmentationRulesFile) == 2336 &&
                  offsetof(EngineOptionsFixed, value3872) == 3872 &&
                  offsetof(EngineOptionsFixed, text3880) == 3880 &&
                  offsetof(EngineOptionsFixed, fileTypeTableFile) == 5416 &&
                  offsetof(EngineOptionsFixed, value5944) == 5944 &&
                  offsetof(EngineOptionsFixed, searchMacrosFile) == 5948 &&
                  offsetof(EngineOptionsFixed, specialCharacters) == 6460 &&
                  offsetof(EngineOptionsFixed, switches) == 6472 &&
                  offsetof(EngineOptionsFixed, value6736) == 6736 &&
                  offsetof(EngineOptionsFixed, value6752) == 6752 &&
                  offsetof(EngineOptionsFixed, text6764) == 6764,
              "engine layout");

namespace {
// strncmp bounded by the buffer length N stops at the buffer's end, so a buffer filled to its last
// byte without a terminator is still compared only within the array.
template <size_t N>
bool SameText(const char (&a)[N], const char (&b)[N])
{
    return std::strncmp(a, b, N) == 0;
}
} // namespace

EngineOptionsFixed::EngineOptionsFixed()
{
    // initRecord runs first and the defaults are then written over it. The numeric defaults match
    // those of the EngineOptions constructor.
    initRecord();
    value4 = 4;
    value264 = 3;
    CopyTextBounded(alphabetFile, kEngineAlphabetFile, kTextSize);
    value780 = 1;
    CopyTextBounded(noiseWordFile, kEngineNoiseWordFile, kTextSize);
    CopyTextBounded(stemmingRulesFile, kEngineStemmingRulesFile, kTextSize);
    value1808 = 65536;
    value1812 = 512;
    value1816 = 80;
    value2332 = 32;
    CopyTextBounded(segmentationRulesFile, kEngineSegmentationRulesFile, kTextSize);
    CopyTextBounded(fieldDefinitionsFile, kEngineFieldDefinitionsFile, kTextSize);
    CopyTextBounded(thesaurusFile, kEngineThesaurusFile, kTextSize);
    CopyTextBounded(fileTypeTableFile, kEngineFileTypeTableFile, kTextSize);
    value5932 = 16;
    CopyTextBounded(searchMacrosFile, kEngineSearchMacrosFile, kTextSize);
    // These are again eight bytes without a terminator, and only seven of them take part in
    // operator==.
    std::memcpy(specialCharacters, "@%#~&:= ", 8);
    switches[0] = switches[1] = switches[2] = 1;
    value6728 = 262144;
    value6744 = 6;
}

bool EngineOptionsFixed::operator==(const EngineOptionsFixed& other) const
{
    if (structSize != other.structSize)
        return false;
    const int32 covered = EffectiveRecordSize(structSize, kDefaultSize, kDefaultSize);
    // Matching covered bytes decide equality at once. Otherwise the settings are compared one by
    // one, so differing padding, or differing bytes after a text's terminator, do not make two
    // records unequal.
    if (std::memcmp(this, &other, static_cast<size_t>(covered)) == 0)
        return true;
    const EngineOptionsFixed& o = other;
    // text6764 is tested between text4392 and text4904; the order changes only which test fails
    // first, not the result. value3872, value5936, value6736 and value6752 take no part.
    return value4 == o.value4 && SameText(text8, o.text8) && value264 == o.value264 &&
           SameText(alphabetFile, o.alphabetFile) && value780 == o.value780 &&
           SameText(noiseWordFile, o.noiseWordFile) &&
           SameText(stemmingRulesFile, o.stemmingRulesFile) && value1808 == o.value1808 &&
           value1812 == o.value1812 && value1816 == o.value1816 && SameText(text1820, o.text1820) &&
           value2332 == o.value2332 && SameText(segmentationRulesFile, o.segmentationRulesFile) &&
           SameText(fieldDefinitionsFile, o.fieldDefinitionsFile) &&
           SameText(thesaurusFile, o.thesaurusFile) && SameText(text3880, o.text3880) &&
           SameText(text4392, o.text4392) && SameText(text6764, o.text6764) &&
           SameText(text4904, o.text4904) && SameText(fileTypeTableFile, o.fileTypeTableFile) &&
           value5928 == o.value5928 && value5944 == o.value5944 && value5932 == o.value5932 &&
           SameText(searchMacrosFile, o.searchMacrosFile) &&
           std::memcmp(specialCharacters, o.specialCharacters, 7) == 0 &&
           value6468 == o.value6468 && std::memcmp(switches, o.switches, sizeof(switches)) == 0 &&
           value6728 == o.value6728 && value6732 == o.value6732 && value6744 == o.value6744 &&
           value6760 == o.value6760;
}

void EngineOptionsFixed::validate()
{
    ClampInt(value1808, 16, 4194304);
    ClampInt(value1812, 4, 8192);
    // These are the same ranges as EngineOptions::validate, and value6744 is likewise clamped only
    // when it is not 0.
    ClampInt(value5932, 1, 32);
    ClampInt(value1816, 4, 2048);
    ClampInt(value2332, 4, 128);
    ClampInt(value6728, 1024, 20971520);
    if (value6744 != 0)
        ClampInt(value6744, 3, 1024);
}

// Copies the numbers, the eight special characters and the switches, but not structSize or any
// text setting. The target's size and text pointers keep whatever they held, and none of them is
// pointed at this record's buffers.
void EngineOptionsFixed::toOptions(EngineOptions& target) const
{
    target.value4 = value4;
    std::memcpy(target.text8, text8, sizeof(text8));
    target.value264 = value264;
    // The numbers map by their place in the record, not by offset: value780 here becomes value280
    // there, value3872 becomes value360, and value6736 goes into the 64-bit value712.
    target.value280 = value780;
    target.value304 = value1808;
    target.value308 = value1812;
    target.value312 = value1816;
    target.value328 = value2332;
    target.value360 = value3872;
    target.value408 = value5928;
    target.value412 = value5932;
    target.value416 = value5936;
    target.value420 = value5944;
    std::memcpy(target.specialCharacters, specialCharacters, sizeof(specialCharacters));
    target.value440 = value6468;
    std::memcpy(target.switches, switches, sizeof(switches));
    target.value700 = value6728;
    target.value704 = value6732;
    target.value720 = value6744;
    target.value728 = value6752;
    target.value736 = value6760;
    target.value712 = value6736;
}
