// Whole files read into strings and lists through the file stream.
#include "DFile.h"
#include "DString.h"
#include "DStringList.h"
#include "DWString.h"
#include "DebugLog.h"

namespace {

const int64 kLargestWholeFile = 0x40000000; // 1 GiB

} // namespace

int32 DString::loadFromFile(const char* fileName, ptrdiff_t maxLength)
{
    clear();
    DFile file;
    // The file's error becomes the thread's last error, so callers can read it with GetLastError
    // after the -1.
    if (file.open(fileName, ModeRead | ModeShareNonConflicting) != 0) {
        SetLastError(file.getLastError());
        DebugLogError("Unable to read file", fileName, "");
        return -1;
    }
    int64 n = file.getLength();
    // A maxLength of zero or below reads the whole file; 100 on a 5000-byte file reads the first
    // 100 bytes.
    if (maxLength > 0 && maxLength < n)
        n = maxLength;
    // The 1 GiB cap applies after trimming, so a larger file still loads when maxLength keeps n
    // within the cap.
    if (n > kLargestWholeFile || !tryReserve(n))
        return -1;
    if (n == 0)
        return 0;
    // A failed or short read (the file shrank or could not be read) is an error, not text.
    const int64 got = file.readBlock(data(), n);
    if (got != n) {
        clear();
        DebugLog("Unable to read the whole file", fileName);
        return -1;
    }
    // The length is set only after the full read, so the string never shows half-filled bytes.
    setLength(n);
    return 0;
}

int32 DString::loadFromFile(const wchar_t* fileName, ptrdiff_t maxLength)
{
    const DString name(fileName ? fileName : L"");
    return loadFromFile(name.str(), maxLength);
}

int32 DString::loadTextFromFile(const char* fileName, ptrdiff_t maxLength)
{
    if (loadFromFile(fileName, maxLength) != 0)
        return -1;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(str());
    // A UTF-8 byte-order mark is dropped. A UTF-16LE mark makes the rest be converted from UTF-16.
    // Any other text stays as raw bytes.
    if (length() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        remove(0, 3);
    } else if (length() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        // An odd trailing byte is dropped: 7 bytes give (7 - 2) / 2 = 2 units.
        const int64 units = (length() - 2) / 2;
        DWString wide;
        wide.reserve(units);
        for (int64 i = 0; i < units; ++i)
            wide.append(static_cast<wchar_t>(bytes[2 + 2 * i] | (bytes[3 + 2 * i] << 8)));
        assignWide(wide.str(), wide.length());
    }
    return 0;
}

int32 DString::loadTextFromFile(const wchar_t* fileName, ptrdiff_t maxLength)
{
    const DString name(fileName ? fileName : L"");
    return loadTextFromFile(name.str(), maxLength);
}

int32 DWString::loadFromFile(const char* fileName, ptrdiff_t maxLength)
{
    clear();
    DString bytes;
    // A negative maxLength halves to 0 or less, which loadFromFile takes as no limit; -1 / 2 is 0.
    if (bytes.loadFromFile(fileName, maxLength / 2) != 0)
        return -1;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.str());
    const int64 units = bytes.length() / 2;
    int64 first = 0;
    // Only a leading FF FE mark is skipped. Without it, every byte pair is read as a little-endian
    // unit; for example, 41 00 gives L'A'.
    if (units > 0 && b[0] == 0xFF && b[1] == 0xFE)
        first = 1;
    reserve(static_cast<ptrdiff_t>(units - first));
    for (int64 i = first; i < units; ++i)
        append(static_cast<wchar_t>(b[2 * i] | (b[2 * i + 1] << 8)));
    return 0;
}

int32 DWString::loadFromFile(const wchar_t* fileName, ptrdiff_t maxLength)
{
    const DString name(fileName ? fileName : L"");
    return loadFromFile(name.str(), maxLength);
}

int32 DStringList::loadFromFile(const char* fileName, bool keepBlankLines)
{
    DString text;
    if (text.loadTextFromFile(fileName, -1) != 0)
        return -1;
    setLines(text, keepBlankLines);
    return 0;
}

int32 DStringList::loadFromFile(const wchar_t* fileName, bool keepBlankLines)
{
    const DString name(fileName ? fileName : L"");
    return loadFromFile(name.str(), keepBlankLines);
}
