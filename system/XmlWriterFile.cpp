// The XML writer's files and its date elements.
#include "XmlWriter.h"

#include "DDateTime.h"
#include "DFile.h"
#include "DString.h"
#include "DebugLog.h"

int CXmlWriter::saveToFile(const char* fileName) const
{
    DFile file;
    // ModeTruncate drops older, longer content so the file holds only this document.
    if (file.open(fileName, ModeRead | ModeWrite | ModeCreate | ModeTruncate) != 0) {
        // Hands the file's error on as the thread's last error.
        SetLastError(file.getLastError());
        DebugLogError("Unable to create XML file", fileName, "");
        return -1;
    }
    bool ok = true;
    // Full kBlockSize blocks go first, then the partly filled pending_ tail; the first short write
    // stops every later write.
    for (int i = 0; ok && i < blocks_.count(); ++i)
        ok = file.writeBlock(blockAt(i), kBlockSize) == kBlockSize;
    if (ok && !pending_.isEmpty())
        ok = file.writeBlock(pending_.str(), pending_.length()) == pending_.length();
    file.close();
    if (!ok)
        DebugLog("Unable to write XML file", fileName);
    return ok ? 0 : -1;
}

void CXmlWriter::writeElement(const char* name, const DDateTime& time)
{
    joinedText_.clear();
    time.appendUtcText(joinedText_);
    writeElement(name, joinedText_.str());
}
