/*
 * Adds the plug-in's fixed whitelist lines to a list, or removes them from it, and counts each
 * change.
 */
#include "WhitelistLines.h"

const char* const kWhitelistLines[5] = {
    "; Added for Korvane Lumivex",
    "FILES_ALLOW_ANY = *KorvanePdfHits*.xml",
    "FILES_ALLOW_ANY = *Korvane_HitlumePlugin*.log",
    "FILES_ALLOW_ANY = *Korvane_pxtbl*.log",
    "FILES_ALLOW_ANY = *kvpdf.tmp",
};

int AddWhitelistLines(DStringList& lines)
{
    int added = 0;
    for (const char* line : kWhitelistLines) {
        // An exact match means a line is never added twice when the call repeats.
        if (lines.find(line) < 0) {
            lines.append(line);
            ++added;
        }
    }
    return added;
}

int RemoveWhitelistLines(DStringList& lines)
{
    int removed = 0;
    for (const char* line : kWhitelistLines) {
        // Only the first case-insensitive match of each line is removed.
        const int index = lines.findNoCase(line);
        if (index >= 0) {
            lines.removeAt(index);
            ++removed;
        }
    }
    return removed;
}
