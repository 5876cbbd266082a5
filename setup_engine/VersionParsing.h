#pragma once
// The engine library's version record and the text forms of a version: "2025.01.8830" or
// "7.2501.8830", a Version.xml text, and the version's text image.

#include "DString.h"
#include "Types.h"

// The record the engine library's version entry fills (its layout is the library's).
struct EngineVersionInfo {
    int32 minor;
    int32 major;
    int32 build;
    int32 bits;
    int32 platform;
    int32 processor;
    char engineOwned[28];
    int32 revision;
    char versionName[64];
};
static_assert(sizeof(EngineVersionInfo) == 120, "engine record layout");

// One version text in an 80-byte inline buffer.
class KorvaneVersionImage : public DStringFixedBuffer<80> {
public:
    explicit KorvaneVersionImage(const EngineVersionInfo& record);
};

void ParseVersionText(EngineVersionInfo& record, const char* text);
bool ReadVersionXmlText(EngineVersionInfo& record, const char* text);
// versionName = name cut to 63 bytes (empty for null).
void SetVersionName(EngineVersionInfo& record, const char* name);
