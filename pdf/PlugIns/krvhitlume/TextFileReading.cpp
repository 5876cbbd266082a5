// ReadTextFile: the library's whole-file text reading, then AppendUtf8.
#include "TextFileReading.h"

#include "DString.h"
#include "Utf8Append.h"

int32 ReadTextFile(const char* fileName, DWString& text)
{
    text.clear();
    DString utf8;
    if (utf8.loadTextFromFile(fileName, -1) != 0)
        return -1;
    AppendUtf8(text, utf8.str(), utf8.length());
    return 0;
}
