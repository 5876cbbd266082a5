// The file-name string types.
#include "DFilename.h"

DFilename::DFilename() = default;

// Each constructor hands its argument to the matching DString constructor; nothing path-specific
// happens here.
DFilename::DFilename(const DString& other) : DString(other) {}

DFilename::DFilename(const DFilename& other) : DString(other) {}

DFilename::DFilename(const char* text) : DString(text) {}

DFilename::~DFilename() = default;

Utilities::Filename::Filename() = default;
