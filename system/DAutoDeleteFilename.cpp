/*
 * Deletes a kept-off temporary file when asked or on destruction, then empties the name.
 */
#include "DAutoDeleteFilename.h"

#include "DFile.h"

DAutoDeleteFilename::~DAutoDeleteFilename()
{
    deleteIfTemp();
}

void DAutoDeleteFilename::deleteIfTemp()
{
    if (keep || find("_TEMP_") < 0)
        return;
    RemoveFile(str());
    clear();
}
