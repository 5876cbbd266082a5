#pragma once
// Diagnostic blocks for status reports and the log: file searches, registry dumps in the shape of
// a registry export file, single registry values as bracketed lines, and the log's banner.

#include "DString.h"
#include "DStringList.h"

// Appends the full paths of the regular files below folder whose names match pattern ('*', '?',
// case ignored), depth first. Folders reached through a junction or link are never entered.
void FindFilesRecursive(const char* folder, const char* pattern, DStringList& out);
