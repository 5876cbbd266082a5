#pragma once
// The lines the hit highlighter keeps in a viewer's protected-mode whitelist file: a header and
// the files the plug-in must reach (hit files, its log, the URL hand-off table, the temporary hit
// file). Free of Windows calls.

#include "DStringList.h"

extern const char* const kWhitelistLines[5];

// Appends each of the lines, in order, that the list does not hold yet (exact comparison); the
// number appended.
int AddWhitelistLines(DStringList& lines);
// Removes the first occurrence of each of the lines, compared ignoring ASCII case; the number
// removed.
int RemoveWhitelistLines(DStringList& lines);
