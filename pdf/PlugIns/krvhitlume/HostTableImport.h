#pragma once
// Importing one of the viewer's host function tables, with the version fallback for viewers that
// cannot tell a table's version. Free of Windows calls: the viewer is reached through
// HostTableSource.

#include "Types.h"

// The version a viewer answers for a table whose version it does not know.
const uint32 kUnknownTableVersion = 0xFFFFFFFF;

class HostTableSource {
public:
    virtual ~HostTableSource();
    // The table of that name at that version; null when the viewer has none.
    virtual void* getTable(const char* name, uint32 version) = 0;
    // The version the viewer reports for table (kUnknownTableVersion when it cannot tell).
    virtual uint32 tableVersion(void* table) = 0;
};

// Imports the table name at versionRequested. When the viewer's support table (at
// supportVersion) is 0x60000 or later, the table is asked for at that version and its version
// read back; an answer of 0 fails the import. Otherwise, or when the version is unknown, the
// fallback versions 0x50001 ... 0x20001 not below the request are tried in descending order.
// On failure table is null and version 0.
bool ImportHostTable(HostTableSource& source, uint32 supportVersion, const char* name, uint32 versionRequested,
                     uint32& versionObtained, void*& table);
