// The XML reader's files: whole documents read from disk.
#include "XmlReader.h"

#include "DString.h"
#include "DebugLog.h"
#include "TextCompare.h"

int CXmlReader::loadFile(const char* fileName, const char* rootName)
{
    clear();
    if (IsBlank(fileName))
        return -1;
    DString bytes;
    // The whole file or nothing: a file above 1 GiB is refused, never read in part.
    if (bytes.loadFromFile(fileName, -1) != 0)
        return -1;
    if (bytes.isBlank()) {
        DebugLog("XML file is empty:", fileName);
        return -1;
    }
    if (!parse(bytes.str(), bytes.length(), rootName)) {
        DebugLog(errorText_.str(), fileName);
        return -1;
    }
    fileName_ = fileName;
    return 0;
}
