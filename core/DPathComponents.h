#pragma once
// DPathComponents: the components of one path as a string list, the list behind
// DString::normalizePath and DString::makeRelativePath.

#include "DStringList.h"

class DPathComponents : public DStringList {
public:
    // Slashes count as backslashes. A root 'C:' or '\\server\share' becomes the first item
    // (hasRootItem); a lone leading separator sets rooted instead. The rest is split at
    // backslashes by appendTokens: empty pieces are skipped, a blank one joins the next piece.
    // Null counts as the empty path.
    explicit DPathComponents(const char* path);

    bool rooted = false;
    bool hasRootItem = false;
};
