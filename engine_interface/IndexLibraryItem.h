#pragma once
// IndexLibraryItem: one search index of an index library. IndexPath is the index's folder, or for
// an index on a search server ServerUrl + "?index=" + ServerPath; a blank ServerPath means a
// local index.

#include "DWString.h"

struct IndexLibraryItem {
    DWString IndexName; // unique within a library, ignoring case
    DWString IndexPath;
    DWString ServerUrl;
    DWString ServerPath;
    DWString SearchForm;
};

// A path that ends in '/' or '\' loses that character, unless it is one character long or a
// drive root such as "C:\".
void StripTrailingSeparator(DWString& path);
