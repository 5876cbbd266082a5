#pragma once
// The installed family product's version: from a Version.xml beside the program or in the
// installation, or from the search engine library's version entry; and its text image.

#include "CString.h"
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
bool ReadVersionXmlFile(EngineVersionInfo& record, const char* fileName);
bool GetProductVersion(EngineVersionInfo& record);
void GetDefaultInstallFolder(CString& out, bool brelvin);
bool GetEngineVersionInfo(EngineVersionInfo& record, CString& libraryPath);
// Loads library (a full path, or a name taken from the program's and the system's folders only)
// and calls its version entry "krvsVersionEx".
bool CallEngineVersionEntry(const char* library, EngineVersionInfo& record, CString& libraryPath);
extern const wchar_t kEngineClassId[];
