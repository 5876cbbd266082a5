#pragma once
// The engine's settings with every text held inside the structure (7000 bytes): the same
// settings as EngineOptions, text fields of 512 bytes.

#include "EngineOptions.h"

struct EngineOptionsFixed : SizedRecord<EngineOptionsFixed> {
    static constexpr int32 kDefaultSize = 7000;
    static constexpr int kTextSize = 512;
    // The defaults of EngineOptions, the default file names copied into their fields.
    EngineOptionsFixed();

    // As EngineOptions' equality over the corresponding fields.
    bool operator==(const EngineOptionsFixed& other) const;
    bool operator!=(const EngineOptionsFixed& other) const { return !(*this == other); }
    void validate();
    // Copies the settings that are not texts into target; its text pointers stay as they are.
    void toOptions(EngineOptions& target) const;

    int32 structSize;
    int32 value4;
    char text8[256];
    int32 value264;
    char alphabetFile[kTextSize];
    int32 value780;
    char noiseWordFile[kTextSize];
    char stemmingRulesFile[kTextSize];
    int32 value1808; // 16 .. 4194304
    int32 value1812; // 4 .. 8192
    int32 value1816; // 4 .. 2048
    char text1820[kTextSize];
    int32 value2332; // 4 .. 128
    char segmentationRulesFile[kTextSize];
    char fieldDefinitionsFile[kTextSize];
    char thesaurusFile[kTextSize];
    int32 value3872;
    uint8 pad3876[4];
    char text3880[kTextSize];
    char text4392[kTextSize];
    char text4904[kTextSize];
    char fileTypeTableFile[kTextSize];
    int32 value5928;
    int32 value5932; // 1 .. 32
    int32 value5936;
    uint8 pad5940[4];
    int32 value5944;
    char searchMacrosFile[kTextSize];
    char specialCharacters[8];
    int32 value6468;
    uint8 switches[256];
    int32 value6728; // 1024 .. 20971520
    int32 value6732;
    int64 value6736;
    int32 value6744; // 3 .. 1024 when not 0
    uint8 pad6748[4];
    int64 value6752;
    int32 value6760;
    char text6764[236];
};
