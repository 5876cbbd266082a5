#pragma once
// DAutoDeleteFilename: a file name that deletes its temporary file when it goes out of scope.
// Only names that contain "_TEMP_" (case-sensitive) are ever deleted, and only while keep is
// false.

#include "DFilename.h"

class DAutoDeleteFilename : public DFilename {
public:
    using DFilename::DFilename;
    using DFilename::operator=;
    ~DAutoDeleteFilename() override;

    // Deletes the file and empties the name now when keep is false and the name holds "_TEMP_".
    void deleteIfTemp();

    bool keep = false;
};
