#pragma once
// DFilename: a DString that holds a file or folder path. The path operations themselves are
// members of DString (DStringPaths.cpp), because plain strings use them too.

#include "DString.h"

class DFilename : public DString {
public:
    // Empty, with room for 127 bytes.
    DFilename();
    DFilename(const DString& other);
    DFilename(const DFilename& other);
    // UTF-8 text; null gives the empty text.
    DFilename(const char* text);
    ~DFilename() override;

    using DString::operator=;
    DFilename& operator=(const DFilename& other)
    {
        assign(other);
        return *this;
    }
};

namespace Utilities {

// A file name found relative to a loaded module.
class Filename : public DFilename {
public:
    Filename();
    using DFilename::operator=;
};

} // namespace Utilities
