// Reading and saving index library files.
#include "IndexLibrary.h"
#include "IndexLibraryFileSave.h"
#include "InternalIndexLibrary.h"
#include "OpenFileInThread.h"

#include "DFile.h"
#include "DWString.h"
#include "DebugLog.h"
#include "XmlWriter.h"

#include <windows.h>

namespace {

// Appended to the library path to name the temporary file, so "lib.xml" is first written as
// "lib.xml.new~" in the same folder and then moved over "lib.xml".
const char kTemporarySuffix[] = ".new~";

// The whole file as text; false when it cannot be read.
bool ReadWholeFile(DFile& file, DString& text)
{
    // A negative length, or one over 1 GiB (1 << 30 bytes), is refused before any memory is
    // reserved.
    const int64 length = file.getLength();
    if (length < 0 || length > (int64(1) << 30))
        return false;
    text.clear();
    if (length == 0)
        return true;
    // The bytes are read straight into the reserved buffer. The visible length is set only after a
    // full read, so a short read returns false and text stays logically empty.
    text.reserve(length);
    const int64 got = file.readBlock(text.data(), length);
    if (got != length)
        return false;
    text.setLength(length);
    return true;
}

} // namespace

int SaveIndexLibraryDocument(const CXmlWriter& writer, const char* path)
{
    DString temporary(path);
    temporary.append(kTemporarySuffix);
    // The system error is captured before DeleteFileW, because that call can change the last
    // error. It is then restored so the caller sees the error from the write.
    if (writer.saveToFile(temporary.str()) != 0) {
        const DWORD error = GetLastError();
        DeleteFileW(DWString(temporary.str()).str());
        SetLastError(error);
        return -1;
    }
    // The replace is the only step that touches path. With MOVEFILE_WRITE_THROUGH, the call
    // returns only after the move has reached the disk.
    if (!MoveFileExW(DWString(temporary.str()).str(), DWString(path).str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DebugLog("Unable to replace index library file ", path);
        DeleteFileW(DWString(temporary.str()).str());
        SetLastError(error);
        return -1;
    }
    return 0;
}

// The whole file is tried as XML first. Only if that fails is it read again as lines and parsed in
// the plain-text form.
int CIndexLibrary::read(const char* path)
{
    DebugLog("CIndexLibrary::read ", path);
    clear();
    DString text;
    if (text.loadFromFile(path, 0) != 0 || text.isBlank())
        return -1;
    if (parseXml(text.str(), path) == 0)
        return 0;
    DStringList lines;
    if (lines.loadFromFile(path, true) != 0)
        return -1;
    DString badHeader;
    const int result = ParseIndexLibraryLines(
        lines, path, header, [this](const IndexLibraryItem& item) { return addUnique(item); }, &badHeader);
    if (result != 0 && !badHeader.isEmpty())
        DebugLog("  Read failed, header was not a library id, = ", badHeader.str());
    if (result == 0)
        fileName = path;
    return result;
}

int CIndexLibrary::write(const char* path, bool relativePaths)
{
    DebugLog("CIndexLibrary::write ", path);
    CXmlWriter writer;
    buildDocument(writer, path, relativePaths);
    SaveIndexLibraryDocument(writer, path);
    fileName = path;
    return 0;
}

int CInternalIndexLibrary::read(const char* path)
{
    DebugLog("CInternalIndexLibrary::read ", path);
    clear();
    // readState is set before the open. A timed-out open, or a file that opens but is blank or
    // unreadable, therefore stays ReadAttempted. fileIsMissing is then false, and callers refuse
    // to write over that file.
    readState = ReadAttempted;
    openError = 0;
    openTimedOut = false;

    DFile file;
    COpenFileInThread::Outcome outcome;
    if (!COpenFileInThread::OpenRead(path, file, outcome)) {
        // A timeout keeps readState at ReadAttempted with no error code. Only a clean open failure
        // records OpenFailed and the system error.
        openTimedOut = outcome.timedOut;
        if (!outcome.timedOut) {
            readState = OpenFailed;
            openError = outcome.errorCode;
        }
        return -1;
    }
    DString text;
    const bool readAll = ReadWholeFile(file, text);
    file.close();
    if (!readAll || text.isBlank())
        return -1;
    if (parseXml(text.str(), path) == 0) {
        readState = ReadFromXml;
        return 0;
    }
    DStringList lines;
    if (lines.loadFromFile(path, true) != 0 || lines.count() == 0) {
        DebugLog("  Read failed, last error = ", static_cast<uint32>(GetLastError()));
        return -1;
    }
    // The current header fields seed the parse and are written back afterwards. This way only the
    // fields the text form supplies are replaced.
    IndexLibraryHeader header = headerFields();
    DString badHeader;
    const int result = ParseIndexLibraryLines(
        lines, path, header, [this](const IndexLibraryItem& item) { return addUnique(item); }, &badHeader);
    takeHeader(header);
    if (result != 0 && !badHeader.isEmpty())
        DebugLog("  Read failed, header was not a library id, = ", badHeader.str());
    if (result == 0)
        fileName = path;
    return result;
}

int CInternalIndexLibrary::write(const char* path, bool relativePaths)
{
    DebugLog("CInternalIndexLibrary::write ", path);
    CXmlWriter writer;
    buildDocument(writer, path, relativePaths);
    const int result = SaveIndexLibraryDocument(writer, path);
    fileName = path;
    return result;
}

int CInternalIndexLibrary::setFileNameAndWrite(const wchar_t* path)
{
    // A null path becomes an empty one. Saves through this route always write local index paths
    // relative to the library's folder.
    return write(DString(path ? path : L"").str(), true);
}
