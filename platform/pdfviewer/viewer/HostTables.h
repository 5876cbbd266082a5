#pragma once
// The host function tables the viewer serves, by name and version, with the switches that
// remove a table or change what its version query answers.

#include "Viewer.h"

// The version every table is served at.
const ASUns32 kServedTableVersion = 0x80000;

// The Core table (handed to plug-ins in the set-up record).
HostTable CoreHostTable();
// The table of that name when its version is at least version and it is not switched off;
// null otherwise.
HostTable ServeHostTable(const ViewerSettings& settings, const char* name, ASUns32 version);
// The table's own version as the version query answers it (a switch may change it); 0 for a
// table the viewer does not know.
ASUns32 ReportedTableVersion(const ViewerSettings& settings, HostTable table);
// True for the name of a table the viewer serves.
bool IsHostTableName(const std::string& name);
