#pragma once
// The engine's settings (1000 bytes): numbers, switches and the names of its data files. Text
// settings are pointers to texts the caller owns; construction points them at the engine's
// default data file names.

#include "SizedRecord.h"

// The engine's default data files, bare names looked up beside the engine.
extern const char* const kEngineAlphabetFile;
extern const char* const kEngineNoiseWordFile;
extern const char* const kEngineStemmingRulesFile;
extern const char* const kEngineSegmentationRulesFile;
extern const char* const kEngineFieldDefinitionsFile;
extern const char* const kEngineThesaurusFile;
extern const char* const kEngineFileTypeTableFile;
extern const char* const kEngineSearchMacrosFile;

struct EngineOptions : SizedRecord<EngineOptions> {
    static constexpr int32 kDefaultSize = 1000;
    EngineOptions();

    // Same size field; then equal when the bytes it covers are equal, else setting by setting
    // (texts with CompareTextOrNull; the eighth special character, 360, 416, 712 and 728 take
    // no part).
    bool operator==(const EngineOptions& other) const;
    bool operator!=(const EngineOptions& other) const { return !(*this == other); }
    // Clamps the bounded settings into their ranges (720 only when it is not 0).
    void validate();

    int32 structSize;
    int32 value4;
    char text8[256];
    int32 value264;
    uint8 pad268[4];
    const char* alphabetFile;
    int32 value280;
    uint8 pad284[4];
    const char* noiseWordFile;
    const char* stemmingRulesFile;
    int32 value304; // 16 .. 4194304
    int32 value308; // 4 .. 8192
    int32 value312; // 4 .. 2048
    uint8 pad316[4];
    const char* text320;
    int32 value328; // 4 .. 128
    uint8 pad332[4];
    const char* segmentationRulesFile;
    const char* fieldDefinitionsFile;
    const char* thesaurusFile;
    int32 value360;
    uint8 pad364[4];
    const char* texts368[4];
    const char* fileTypeTableFile;
    int32 value408;
    int32 value412; // 1 .. 32
    int32 value416;
    int32 value420;
    const char* searchMacrosFile;
    char specialCharacters[8];
    int32 value440;
    uint8 switches[256];
    int32 value700; // 1024 .. 20971520
    int32 value704;
    uint8 pad708[4];
    int64 value712;
    int32 value720; // 3 .. 1024 when not 0
    uint8 pad724[4];
    int64 value728;
    int32 value736;
    uint8 tail[260];
};
