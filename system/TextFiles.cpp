// Strings and lists saved as text files through the file stream.
#include "DFile.h"
#include "DString.h"
#include "DStringList.h"
#include "DWString.h"

#include <vector>

namespace {

const int32 kReplaceMode = ModeRead | ModeWrite | ModeCreate | ModeTruncate;
const int32 kAppendMode = ModeRead | ModeWrite | ModeCreate;
const int32 kReplaceWriteOnlyMode = ModeWrite | ModeCreate | ModeTruncate;

// Opens fileName, writes size bytes (after the file's last byte when appending) and closes it.
// The file keeps the first failure and reports it to the debug log; a short write or a failed
// close counts as a failure. The names written here are fixed names in folders the user may
// write (reports, viewer settings, diagnostics), possibly by an elevated program: a link or a
// second hard link in their place is refused instead of followed.
uint32 WriteWholeFile(DFile& file, const char* fileName, int32 mode, const void* data, int64 size, bool append)
{
    file.setRefuseLinks(true);
    if (file.open(fileName, mode) != 0) {
        file.reportError("open", 0, false);
        return file.getLastError();
    }
    if (append && file.seek(file.getLength()) != 0)
        file.reportError("seek", file.getLength(), false);
    else if (file.write(data, size) != size && file.getLastError() == 0) {
        SetLastError(ERROR_WRITE_FAULT);
        file.reportError("write", size, false);
    }
    file.close();
    return file.getLastError();
}

} // namespace

uint32 DString::saveToFile(const char* fileName, bool append) const
{
    DFile file;
    return WriteWholeFile(file, fileName, append ? kAppendMode : kReplaceMode, str(), length(), append);
}

uint32 DString::saveToFile(const wchar_t* fileName, bool append) const
{
    const DString name(fileName ? fileName : L"");
    return saveToFile(name.str(), append);
}

void DString::saveToFileOrThrow(const char* fileName, bool append) const
{
    DFile file;
    WriteWholeFile(file, fileName, append ? kAppendMode : kReplaceMode, str(), length(), append);
    file.throwIfError("writing text file");
}

uint32 DStringList::saveToFile(const char* fileName) const
{
    DString text;
    joinQuoted(text, "\r\n", 0, 0);
    return text.saveToFile(fileName, false);
}

int32 DWString::saveToFileUtf16(const char* fileName) const
{
    std::vector<unsigned char> bytes;
    bytes.reserve(2 + 2 * static_cast<size_t>(length()));
    bytes.push_back(0xFF);
    bytes.push_back(0xFE);
    for (ptrdiff_t i = 0; i < length(); ++i) {
        const unsigned unit = static_cast<uint16_t>(str()[i]);
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    DFile file;
    const uint32 error = WriteWholeFile(file, fileName, kReplaceWriteOnlyMode, bytes.data(),
                                        static_cast<int64>(bytes.size()), false);
    return error == 0 ? 0 : -1;
}

int32 DWString::saveToFileUtf16(const wchar_t* fileName) const
{
    const DString name(fileName ? fileName : L"");
    return saveToFileUtf16(name.str());
}
