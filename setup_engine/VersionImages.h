#pragma once
// The installed family product's version: from a Version.xml beside the program or in the
// installation, or from the search engine library's version entry; and its text image.

#include "CString.h"
#include "VersionParsing.h"

bool ReadVersionXmlFile(EngineVersionInfo& record, const char* fileName);
bool GetProductVersion(EngineVersionInfo& record);
void GetDefaultInstallFolder(CString& out, bool brelvin);
bool GetEngineVersionInfo(EngineVersionInfo& record, CString& libraryPath);
// Loads library (a full path, or a name taken from the program's and the system's folders only)
// and calls its version entry "krvsVersionEx".
bool CallEngineVersionEntry(const char* library, EngineVersionInfo& record, CString& libraryPath);
extern const wchar_t kEngineClassId[];
